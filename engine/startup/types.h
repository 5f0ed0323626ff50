#pragma once

namespace engine {

// Registers the classes of every engine library that content names by type; start-up calls
// it, and so may tools and tests. Safe to call more than once. An engine library with such
// classes adds its own Register<Name>Types() call here.
void RegisterEngineTypes();

}  // namespace engine

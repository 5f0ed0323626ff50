#pragma once

namespace app {

// Registers the classes of the foundation's and the game's libraries that content names by
// type (the engine's come with engine::RegisterEngineTypes). The game and its tools call it
// at start-up; safe to call more than once. A library with such classes adds its own
// Register<Name>Types() call here.
void RegisterGameTypes();

}  // namespace app

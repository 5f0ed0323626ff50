#pragma once

namespace tools::content_gen {

// Registers every class the generated content names, for the generator and its tests.
void RegisterContentTypes();

}  // namespace tools::content_gen

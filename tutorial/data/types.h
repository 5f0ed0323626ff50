#pragma once

namespace tutorial::data {

// Registers the tutorial data assets with the type registry. Safe to call more than once.
void RegisterTutorialDataTypes();

}  // namespace tutorial::data

#pragma once
// The classes content can name, registered as the game registers them at start-up.
#include "app/types/types.h"
#include "engine/startup/types.h"

namespace fuzzing {

inline void RegisterGameTypes() {
  static const bool done = [] {
    engine::RegisterEngineTypes();
    app::RegisterGameTypes();
    return true;
  }();
  (void)done;
}

}  // namespace fuzzing

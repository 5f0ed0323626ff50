#pragma once
#include "engine/core/event.h"

namespace race::wiring {

// Passes the race's level-loaded and race-unloaded moments on to the game cameras, which
// register and unregister on them. Held by the level scope for as long as it races.
class RaceEventBridge {
 public:
  RaceEventBridge();

 private:
  engine::Subscription _levelLoaded;
  engine::Subscription _raceUnloaded;
};

}  // namespace race::wiring

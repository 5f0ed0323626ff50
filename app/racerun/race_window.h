#pragma once

#include "engine/core/event.h"

namespace app::racerun {

// What a window prints as a level starts: the keys it has besides the screens' own buttons.
inline constexpr const char* kRaceKeysLine =
    "keys: arrows or WASD drive; Esc is the pause button (resume on the pause screen); the screens' buttons do "
    "the rest";

// The window's keyboard shortcuts of visible buttons: Esc presses the race's pause button, or on
// the pause screen its resume button. Everything else is played with the screens' buttons (the
// game scene's touch controls take the driving keys). One per world.
class RaceWindowView {
 public:
  RaceWindowView();
  ~RaceWindowView();
  RaceWindowView(const RaceWindowView&) = delete;
  RaceWindowView& operator=(const RaceWindowView&) = delete;

 private:
  void OnKeys();

  engine::Subscription _states;
  int _keysHook = -1;
};

}  // namespace app::racerun

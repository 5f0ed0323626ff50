#pragma once
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/tasks/task.h"

namespace app::racerun {

// The keys that stand in for the screens' buttons until the screens exist.
inline constexpr const char* kRaceKeysLine =
    "keys: arrows or WASD drive; Esc pauses and resumes; after the end Enter plays the next race (won) or "
    "restarts (lost); Backspace goes back to the menu";
inline constexpr const char* kMenuKeysLine = "keys: Enter plays your current level";

// What a window answers while the menu, pause and result screens are not built: keys that make
// the calls those screens' buttons would make (the game scene's touch controls take the driving
// keys). What a level shows comes from its map scene, the same in a window and headless. One per
// world.
class RaceWindowView {
 public:
  RaceWindowView();
  ~RaceWindowView();
  RaceWindowView(const RaceWindowView&) = delete;
  RaceWindowView& operator=(const RaceWindowView&) = delete;

 private:
  void OnGamePlay();
  void OnKeys();

  engine::Subscription _states;
  engine::Subscription _menuState;
  int _keysHook = -1;
  bool _inMenu = false;
  // A load asked for by a key is under way. Shared with that load, which may end after the view
  // (the world's end cancels it).
  std::shared_ptr<bool> _busy = std::make_shared<bool>(false);
};

}  // namespace app::racerun

#pragma once
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/tasks/task.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace app::racerun {

// The keys that stand in for the screens' buttons until the screens exist.
inline constexpr const char* kRaceKeysLine =
    "keys: arrows or WASD drive; Esc pauses and resumes; after the end Enter plays the next race (won) or "
    "restarts (lost); Backspace goes back to the menu";
inline constexpr const char* kMenuKeysLine = "keys: Enter plays your current level";

// What a level shows and answers in a window while its scene content and screens are not built:
// the main camera with the race's vehicle camera (the camera service picks it), the road and the
// ground, and keys that make the calls the menu, pause and result screens would make (the game
// scene's touch controls take the driving keys). One per world; each level it sees played gets its own set, gone with its scope.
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
  engine::Subscription _levelLoaded;
  engine::Subscription _menuState;
  int _keysHook = -1;
  bool _inMenu = false;
  // A load asked for by a key is under way. Shared with that load, which may end after the view
  // (the world's end cancels it).
  std::shared_ptr<bool> _busy = std::make_shared<bool>(false);
};

}  // namespace app::racerun

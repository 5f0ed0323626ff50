#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"

namespace race::level {
class RaceCar;
}

namespace app::racerun {
class ScriptedDriver;
}

namespace app::newplayer {

// A new player without a person: while the start tutorials run it taps what each popup asks for
// once the player would have read it (the character popups' continue when the text is typed,
// a controller and its select button), and drives the car between the popups as the scripted
// racer does, so traffic comes near for the overtake tutorial. Each tutorial step shown and
// completed goes to `say`, one line each.
class ScriptedTutorialPlayer {
 public:
  // The controller it picks: 0 the manual arrows, 1 the auto-gas arrows.
  explicit ScriptedTutorialPlayer(std::function<void(const std::string&)> say, int controllerOption = 1);
  ~ScriptedTutorialPlayer();
  ScriptedTutorialPlayer(const ScriptedTutorialPlayer&) = delete;
  ScriptedTutorialPlayer& operator=(const ScriptedTutorialPlayer&) = delete;

  // Once a frame, after the world's step.
  void Step();
  // The three start tutorials are saved completed.
  [[nodiscard]] static bool StartTutorialsDone();
  [[nodiscard]] int Taps() const { return _taps; }

  static constexpr int kSelectAfterFrames = 30;  // the controller choice is looked at first

 private:
  void Tap();
  void Drive();

  std::function<void(const std::string&)> _say;
  int _controllerOption;
  int _taps = 0;
  int _selectShownFrames = 0;
  engine::Subscription _started;
  engine::Subscription _completed;
  std::unique_ptr<racerun::ScriptedDriver> _driver;
  const race::level::RaceCar* _drivenCar = nullptr;
};

}  // namespace app::newplayer

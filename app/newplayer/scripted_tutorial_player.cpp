/*
 * Plays the start tutorials by polling: a step first presses the popup button that is due, then
 * drives the player's car. Popups and the race are looked up afresh on each step, so either may
 * come or go between frames. What carries over is the wait before the controller choice, the tap
 * count and a driver tied to one car. Step lines come from the tutorial events, tap lines from the
 * taps themselves.
 */
#include "app/newplayer/scripted_tutorial_player.h"

#include <utility>

#include "app/racerun/scripted_driver.h"
#include "core/level/runtime/level_start_context.h"
#include "engine/core/world.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "game/startup/core_service.h"
#include "race/contracts/race_state_type.h"
#include "race/contracts/race_tutorial_pause.h"
#include "race/level/level_race.h"
#include "traffic/roads/road_data.h"
#include "tutorial/data/tutorial_local_data.h"
#include "tutorial/runtime/tutorial_service.h"
#include "ui/tutorial_popups/tutorial_popup_references.h"
#include "ui/tutorial_popups/tutorial_popups.h"

namespace app::newplayer {

using foundation::injection::ServiceLocator;

ScriptedTutorialPlayer::ScriptedTutorialPlayer(std::function<void(const std::string&)> say, int controllerOption)
    : _say(std::move(say)), _controllerOption(controllerOption) {
  using tutorial::runtime::TutorialStep;
  // The handler captures `this`, so the subscription is a member and ends with the player.
  _started = TutorialStep::OnAnyStepStarted.SubscribeScoped([this](const TutorialStep& step) {
    if (_say) _say("tutorial step shown: " + step.StepData()->UniqueId());
  });
  _completed = TutorialStep::OnAnyStepCompleted.SubscribeScoped([this](const TutorialStep& step) {
    if (_say) _say("tutorial step completed: " + step.StepData()->UniqueId());
  });
}

// Defined here, where ScriptedDriver is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
ScriptedTutorialPlayer::~ScriptedTutorialPlayer() = default;

bool ScriptedTutorialPlayer::StartTutorialsDone() {
  return foundation::localdata::Storage::GetData<tutorial::data::TutorialLocalData>().AreAllCompleted(
      {"NewUserOpening", "ControllerSelection", "OvertakeExplanation"});
}

void ScriptedTutorialPlayer::Step() {
  Tap();
  Drive();
}

void ScriptedTutorialPlayer::Tap() {
  using namespace ui::tutorial_popups;
  auto* references = engine::World::Current().FindObjectOfType<TutorialPopupReferences>();
  if (!references) return;
  bool selectShown = false;
  for (ui::popups::BasePopup* popup : references->Popups()) {
    if (!popup->IsShown()) continue;
    if (auto* select = dynamic_cast<ControllerSelectPopup*>(popup)) {
      selectShown = true;
      // Counts frames, not seconds: with the limit at 30, the first 29 frames are passed over and
      // the 30th taps. A tap does not reset the count, so a popup still shown on the next frame is
      // tapped again.
      if (++_selectShownFrames < kSelectAfterFrames) continue;
      engine::ui::Button* option =
          _controllerOption == 0 ? select->manualArrowButton.Get() : select->autoGasArrows2.Get();
      if (option && select->SelectedOption() != _controllerOption) option->onClick.Invoke();
      if (engine::ui::Button* confirm = select->SelectButton.Get()) {
        ++_taps;
        if (_say) _say(std::string("tutorial tap: ") + (_controllerOption == 0 ? "manual arrows" : "auto-gas arrows"));
        confirm->onClick.Invoke();
      }
    } else if (auto* character = dynamic_cast<TutorialCharacterBasePopup*>(popup)) {
      if (!character->IsTyped()) continue;
      if (engine::ui::Button* next = character->PopupGeneralButton.Get()) {
        ++_taps;
        if (_say) _say("tutorial tap: continue");
        next->onClick.Invoke();
      }
    }
  }
  // Once the choice is gone, the next one shown waits its full time again.
  if (!selectShown) _selectShownFrames = 0;
}

void ScriptedTutorialPlayer::Drive() {
  std::shared_ptr<race::level::LevelRaceStateManager> race;
  if (!ServiceLocator::TryResolve(race)) {
    _driver.reset();
    _drivenCar = nullptr;
    return;
  }
  race::level::RaceCar* car = race->PlayerCar();
  if (!car || race->IsInState(race::contracts::RaceStateType::UnloadState)) {
    _driver.reset();
    _drivenCar = nullptr;
    return;
  }
  if (!_driver || car != _drivenCar) {
    // Looked up only when a driver is made: without a core service, state machine or level context
    // the road stays null, and that driver keeps it until the car changes.
    const traffic::roads::RoadData* road = nullptr;
    std::shared_ptr<game::startup::ICoreService> core;
    if (ServiceLocator::TryResolve(core) && core->GameFSM())
      if (const auto& context = core->GameFSM()->CurrentLevelContext) road = context->mainRoadData.Result();
    _driver = std::make_unique<racerun::ScriptedDriver>(*car, 0, road);
    _drivenCar = car;
  }
  _driver->Drive();
}

}  // namespace app::newplayer

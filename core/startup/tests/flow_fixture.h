#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "core/level/types.h"
#include "core/level_audio/types.h"
#include "core/mainfsm/game_state.h"
#include "core/mainfsm/main_game_fsm.h"
#include "core/scenes/scene_loader.h"
#include "core/startup/core_service.h"
#include "core/startup/game_bootstrapper.h"
#include "core/startup/game_starter_behaviour.h"
#include "core/startup/plain_game_screens.h"
#include "core/startup/types.h"
#include "core/vehicles/types.h"
#include "devtools/economy/types.h"
#include "engine/testing/world_fixture.h"
#include "foundation/behaviours/types.h"
#include "foundation/fsm/base_fsm.h"
#include "foundation/injection/service_locator.h"
#include "foundation/loader/types.h"
#include "foundation/localdata/storage.h"
#include "foundation/pooling/types.h"
#include "foundation/presets/types.h"
#include "foundation/scriptable/types.h"
#include "foundation/sheets/types.h"
#include "services/analytics/types.h"
#include "services/fps/types.h"
#include "services/native/types.h"
#include "services/quality/types.h"
#include "traffic/roads/types.h"
#include "tutorial/data/types.h"
#include "ui/common/types.h"
#include "vehicle/behaviours/types.h"
#include "vehicle/cameras/types.h"
#include "vehicle/detection/types.h"
#include "vehicle/input/types.h"
#include "vehicle/lights/types.h"
#include "ui/runtime/types.h"
#include "ui/screens/types.h"
#include "ui/widgets/types.h"

namespace flow_test {

// A fresh world with the game's content and types: the start scene can be loaded and run.
class FlowFixture : public engine::testing::WorldFixture {
 protected:
  FlowFixture() {
    foundation::behaviours::RegisterBehavioursTypes();
    foundation::loader::RegisterLoaderTypes();
    foundation::pooling::RegisterPoolingTypes();
    foundation::presets::RegisterPresetsTypes();
    foundation::scriptable::RegisterScriptableTypes();
    foundation::sheets::RegisterSheetsTypes();
    traffic::roads::RegisterRoadsTypes();
    core::vehicles::RegisterVehiclesTypes();
    core::level_audio::RegisterLevelAudioTypes();
    services::quality::RegisterQualityTypes();
    services::fps::RegisterFpsTypes();
    services::analytics::RegisterAnalyticsTypes();
    services::native::RegisterNativeTypes();
    core::level::RegisterLevelTypes();
    devtools::economy::RegisterEconomyTypes();
    tutorial::data::RegisterTutorialDataTypes();
    ui::common::RegisterCommonTypes();
    ui::screens::RegisterScreensTypes();
    ui::runtime::RegisterRuntimeTypes();
    ui::widgets::RegisterWidgetsTypes();
    vehicle::behaviours::RegisterBehavioursTypes();
    vehicle::input::RegisterInputTypes();
    vehicle::detection::RegisterDetectionTypes();
    vehicle::cameras::RegisterCamerasTypes();
    vehicle::lights::RegisterLightsTypes();
    core::startup::RegisterStartupTypes();
    core::scenes::SceneLoader::RegisterMainScenesFromContent();
    screens = std::make_shared<core::startup::PlainGameScreens>();
    screens->onProgress = [this](float p) { progress.push_back(p); };
    screens->onScreen = [this](const std::string& s) { screenLog.push_back(s); };
    core::startup::GameBootstrapper::SetScreens(screens);
    states = foundation::fsm::BaseFSM<core::mainfsm::GameState>::OnAnyStateEntered.SubscribeScoped(
        [this](const core::mainfsm::GameState& s) { stateLog.push_back(s.EnumName()); });
  }

  // Runs the start scene until the starter has arrived somewhere.
  bool StartGame(int maxFrames = 3000) {
    world->Scenes().LoadSceneAsync("Starter");
    return FramesUntilArrived(maxFrames);
  }
  // The feature flags read their cache on a worker thread: each frame leaves it a moment of
  // real time, or a fast game clock would outrun it.
  bool FramesUntilArrived(int maxFrames) {
    return FramesUntilWithWorkers(
        [] { return core::startup::GameStarterBehaviour::RunOutcome() != core::startup::GameStarterBehaviour::Outcome::Running; },
        maxFrames);
  }
  bool FramesUntilWithWorkers(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  static core::mainfsm::MainGameFSM* Machine() {
    std::shared_ptr<core::startup::ICoreService> core;
    if (!foundation::injection::ServiceLocator::TryResolve(core)) return nullptr;
    return core->GameFSM();
  }

  std::shared_ptr<core::startup::PlainGameScreens> screens;
  std::vector<float> progress;
  std::vector<std::string> screenLog;
  std::vector<std::string> stateLog;
  engine::Subscription states;
};

}  // namespace flow_test

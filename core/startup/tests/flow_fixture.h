#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "app/types/types.h"
#include "core/mainfsm/game_state.h"
#include "core/mainfsm/main_game_fsm.h"
#include "core/scenes/scene_loader.h"
#include "core/startup/core_service.h"
#include "core/startup/game_bootstrapper.h"
#include "core/startup/game_starter_behaviour.h"
#include "core/startup/plain_game_screens.h"
#include "engine/testing/world_fixture.h"
#include "foundation/fsm/base_fsm.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"

namespace flow_test {

// A fresh world with the game's content and types: the start scene can be loaded and run.
class FlowFixture : public engine::testing::WorldFixture {
 protected:
  FlowFixture() {
    app::RegisterGameTypes();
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

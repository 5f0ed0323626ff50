#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "app/types/types.h"
#include "game/mainfsm/game_state.h"
#include "game/mainfsm/main_game_fsm.h"
#include "core/scenes/scene_loader.h"
#include "game/startup/core_service.h"
#include "game/startup/game_bootstrapper.h"
#include "game/startup/game_starter_behaviour.h"
#include "game/startup/plain_game_screens.h"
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
    screens = std::make_shared<game::startup::PlainGameScreens>();
    screens->onProgress = [this](float p) { progress.push_back(p); };
    screens->onScreen = [this](const std::string& s) { screenLog.push_back(s); };
    game::startup::GameBootstrapper::SetScreens(screens);
    states = foundation::fsm::BaseFSM<game::mainfsm::GameState>::OnAnyStateEntered.SubscribeScoped(
        [this](const game::mainfsm::GameState& s) { stateLog.push_back(s.EnumName()); });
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
        [] {
          return game::startup::GameStarterBehaviour::RunOutcome() !=
                 game::startup::GameStarterBehaviour::Outcome::Running;
        },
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

  static game::mainfsm::MainGameFSM* Machine() {
    std::shared_ptr<game::startup::ICoreService> core;
    if (!foundation::injection::ServiceLocator::TryResolve(core)) return nullptr;
    return core->GameFSM();
  }

  std::shared_ptr<game::startup::PlainGameScreens> screens;
  std::vector<float> progress;
  std::vector<std::string> screenLog;
  std::vector<std::string> stateLog;
  engine::Subscription states;
};

}  // namespace flow_test

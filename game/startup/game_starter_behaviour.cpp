#include "game/startup/game_starter_behaviour.h"

#include "race/contracts/race_events.h"

#include <exception>
#include <random>

#include "core/level/runtime/level_creation_service.h"
#include "core/level/runtime/level_start_context.h"
#include "core/records/level_local_data.h"
#include "core/scenes/scene_loader.h"
#include "game/startup/core_service.h"
#include "game/startup/game_bootstrapper.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/tasks/awaiters.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "services/analytics/i_analytics_hub.h"
#include "tutorial/data/tutorial_local_data.h"
#include "tutorial/runtime/tutorial_service.h"
#include "race/contracts/race_tutorial_pause.h"
#include "ui/common/resource_prefab.h"
#include "engine/core/layers.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "race/level/level_race.h"
#include "race/level/level_race_car.h"
#include "vehicle/behaviours/vehicle_traffic_detector_behaviour.h"
#include "vehicle/detection/detection.h"
#include "ui/tutorial_popups/tutorial_popup_references.h"

namespace game::startup {

namespace {

using foundation::injection::ServiceLocator;

struct StarterState {
  GameStarterBehaviour::Outcome outcome = GameStarterBehaviour::Outcome::Running;
  bool started = false;
  engine::Subscription raceStarted;
};
StarterState& Starter() { return engine::World::Current().GetExtension<StarterState>(); }

const std::vector<std::string> kStartTutorials = {"ControllerSelection", "NewUserOpening", "OvertakeExplanation"};

// The template of the tutorial popups, over the race.
constexpr const char* kTutorialPopups = "Screens/TutorialPopups";

// The overtake tutorial waits for the player's car to come up to traffic: the car gets the
// traffic detector that serves its first step, when its template has none.
void GiveThePlayersCarATrafficDetector() {
  std::shared_ptr<race::level::LevelRaceStateManager> race;
  if (!ServiceLocator::TryResolve(race)) return;
  race::level::RaceCar* car = race->PlayerCar();
  engine::vehiclekit::VehicleController* controller = car ? car->Controller() : nullptr;
  if (!controller) return;
  engine::GameObject* body = controller->GetGameObject();
  if (body->GetComponentInChildren<vehicle::behaviours::VehicleTrafficDetectorBehaviour>(true)) return;
  auto* detector = body->AddComponent<vehicle::detection::VehicleDetector>();
  detector->detectionLayer = engine::LayerMask::GetMask({"TrafficVehicle"});
  detector->detectionInterval = 0.1f;
  detector->targetTypes = vehicle::detection::VehicleDetectableType::TrafficVehicle;
  detector->detectionSize = engine::Vector3(6, 3, 30);
  detector->detectionCenter = engine::Vector3(0, 0, 12);
  auto* holder = engine::GameObject::Create("VehicleTrafficDetectorBehaviour", body->GetTransform());
  holder->SetActive(false);
  auto* behaviour = holder->AddComponent<vehicle::behaviours::VehicleTrafficDetectorBehaviour>();
  behaviour->trafficVehicleDetector = detector;
  holder->SetActive(true);
}

engine::Task<> RunTutorialChain() {
  std::shared_ptr<tutorial::runtime::TutorialService> tutorials;
  if (!ServiceLocator::TryResolve(tutorials)) {
    engine::Debug::LogError("GameStarterBehaviour:: no tutorial service");
    co_return;
  }
  GiveThePlayersCarATrafficDetector();
  // The popups come before the first step runs: their steps' logics are attached as they come.
  if (engine::GameObject* popups = ui::common::ResourcePrefabs::Instantiate(kTutorialPopups))
    if (auto* references = popups->GetComponent<ui::tutorial_popups::TutorialPopupReferences>())
      references->InitializeReferences();
  bool cancelled = false;
  try {
    for (const char* id : {"NewUserOpening", "ControllerSelection", "OvertakeExplanation"}) {
      auto run = tutorials->StartTutorialAsync(id);
      co_await run;
    }
  } catch (const engine::OperationCanceledError&) {
    // The game ended (or the level went) under a step: the tutorial resumes at the next start,
    // and there is no race left to let go.
    cancelled = true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("GameStarterBehaviour:: the start tutorials stopped: ") + e.what());
  }
  if (cancelled) co_return;
  // However the chain ended, the race is not left frozen in its tutorial pause.
  std::shared_ptr<race::contracts::IRaceTutorialPause> race;
  if (ServiceLocator::TryResolve(race) && race->IsInTutorialPause()) race->ResumeFromTutorialPause();
}

}  // namespace

GameStarterBehaviour::Outcome GameStarterBehaviour::RunOutcome() { return Starter().outcome; }

void GameStarterBehaviour::OnRaceStarted() {
  Starter().raceStarted = engine::Subscription();
  RunTutorialChain().Forget();
}

void GameStarterBehaviour::Start() {
  // Only the start scene as the game's own scene starts the game (not one loaded beside others,
  // as content checks do). One run per world; the run must not touch this component, which the
  // game scene's load destroys.
  if (GetGameObject()->GetScene() != engine::SceneManager::Instance().GetActiveScene()) return;
  if (Starter().started) return;
  Starter().started = true;
  RunStarter().Forget();
}

engine::Task<> GameStarterBehaviour::RunStarter() {
  try {
    GameBootstrapper::StartupLog("GameStarterBehaviour:: Game Starter started");
    co_await GameBootstrapper::InitializeAsync();
    co_await GameBootstrapper::WaitForInitialize();
    GameBootstrapper::StartupLog("GameStarterBehaviour:: InitializeAsync finished");
    GameBootstrapper::StartupLog("GameStarterBehaviour:: Random wait started");
    std::uniform_real_distribution<double> wait(2.0, 3.0);
    co_await engine::Delay(wait(engine::World::Current().Random()));
    GameBootstrapper::StartupLog("GameStarterBehaviour:: Random wait finished");
    GameBootstrapper::StartupLog("GameStarterBehaviour:: Load game scene started");
    std::shared_ptr<ICoreService> core;
    if (!ServiceLocator::TryResolve(core) || !core->GameFSM()) {
      // Said out loud: without the core service the game stays in the start scene.
      engine::Debug::LogError("GameStarterBehaviour:: no core service; the game cannot leave the start scene");
      Starter().outcome = Outcome::Failed;
      co_return;
    }
    mainfsm::MainGameFSM* machine = core->GameFSM();
    auto& tutorials = foundation::localdata::Storage::GetData<tutorial::data::TutorialLocalData>();
    auto& levels = foundation::localdata::Storage::GetData<core::records::LevelLocalData>();
    const bool isNew = levels.currentSeriesIndex == 0 && levels.currentLevelIndex == 0;
    if (isNew && !tutorials.AreAllCompleted(kStartTutorials)) {
      LevelScreenSettings::SetButtonTutorialDelay(1.75f);
      if (core::scenes::SceneLoader::CurrentMainScene() == core::scenes::MainSceneType::Game) {
        core::scenes::SceneLoader::ActivateMainScene();
      } else {
        co_await engine::Delay(0.1, engine::DelayType::Unscaled);
        co_await core::scenes::SceneLoader::LoadMainScene(core::scenes::MainSceneType::Game, machine->Progress);
      }
      machine->Screens().ShowMenuLoadingScreen();
      auto creation = ServiceLocator::Resolve<core::level::LevelCreationService>();
      if (!creation) throw engine::InvalidOperationError("no level creation service");
      std::shared_ptr<core::level::LevelStartContext> context;
      try {
        context = co_await creation->CreateTutorialLevel(0);
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GameStarterBehaviour:: the first tutorial level could not be made (") +
                                e.what() + "); going to the main menu");
      }
      if (context) {
        machine->SetCurrentLevelData(context);
        Starter().raceStarted =
            race::contracts::RaceEvents::OnRaceStarted.SubscribeScoped([] { GameStarterBehaviour::OnRaceStarted(); });
        const bool playing = co_await machine->LoadLevel(context, core::level::LevelStartType::Main);
        Starter().outcome = playing ? Outcome::TutorialLevel : Outcome::Failed;
      } else {
        // Not left behind the loading screen: the menu, as a returning player gets it. The
        // tutorials stay to do, so the next start tries the level again.
        machine->Screens().HideMenuLoadingScreen();
        co_await machine->ChangeStateAsync(mainfsm::GameState::LoadMainMenuScene);
        const bool inMenu = machine->CurrentStateId() == mainfsm::GameState::MainMenu;
        Starter().outcome = inMenu ? Outcome::MainMenu : Outcome::Failed;
      }
    } else {
      LevelScreenSettings::SetButtonTutorialDelay(0);
      co_await machine->ChangeStateAsync(mainfsm::GameState::LoadMainMenuScene);
      Starter().outcome =
          machine->CurrentStateId() == mainfsm::GameState::MainMenu ? Outcome::MainMenu : Outcome::Failed;
    }
    GameBootstrapper::StartupLog("GameStarterBehaviour:: Load game scene finished");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("GameStarterBehaviour:: start-up failed: ") + e.what());
    if (auto* s = engine::World::Current().FindExtension<StarterState>()) s->outcome = Outcome::Failed;
  }
}

void ApplicationPauseStatusChecker::Start() {
  GetTransform()->SetParent(nullptr, true);
  engine::SceneManager::Instance().DontDestroyOnLoad(GetGameObject());
  struct PauseState {
    engine::Subscription pause;
  };
  auto& s = engine::World::Current().GetExtension<PauseState>();
  s.pause = engine::Application::OnApplicationPause().SubscribeScoped([](bool paused) {
    std::shared_ptr<services::analytics::IAnalyticsHub> hub;
    if (!ServiceLocator::TryResolve(hub)) return;
    hub->ReportEvent(paused ? "on_app_background" : "on_app_foreground");
  });
}

}  // namespace game::startup

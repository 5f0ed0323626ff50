/*
 * Runs the game's start-up from the Starter scene to the menu or the first tutorial level and
 * checks what was recorded on the way. Most tests prepare the stored data, call StartGame, which
 * steps frames until the starter reports an outcome, and then compare the state, progress and
 * screen logs and the services found through the locator. Preparation has to come first: whether
 * the tutorials are marked completed decides which way the run goes. Other tests drive
 * GameBootstrapper directly, without the scene, to reach its failure, waiting and timeout paths.
 */
#include <gtest/gtest.h>

#include "core/level/race_series_data.h"
#include "core/level/runtime/level_start_context.h"
#include "foundation/loader/asset_load_params.h"
#include "core/records/level_local_data.h"
#include "core/records/currency_data.h"
#include "core/records/user_data.h"
#include "ui/garage/garage_vehicle_selector_screen.h"
#include "game/startup/game_scopes.h"
#include "ui/screens/loading_progress.h"
#include "ui/screens/main_menu_screens.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"
#include "engine/prefs/prefs.h"
#include "engine/audio/audio_source.h"  // the listener the engine sound refers to
#include "engine/audio/engine_sound.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "services/audio/i_audio_service.h"
#include "vehicle/contracts/vehicle_contracts.h"
#include "vehicle/spawners/vehicle_spawner.h"
#include "engine/tasks/completion_source.h"
#include "game/startup/tests/flow_fixture.h"
#include "tutorial/data/tutorial_local_data.h"

namespace {

using foundation::localdata::Storage;
using game::mainfsm::GameState;
using game::startup::GameBootstrapper;
using game::startup::GameStarterBehaviour;
using Outcome = GameStarterBehaviour::Outcome;

class StartupFlow : public flow_test::FlowFixture {
 protected:
  // Call it before StartGame. Without these three marks the run ends in the tutorial level, not in
  // the menu.
  void MakeReturningPlayer() {
    auto& tutorials = Storage::GetData<tutorial::data::TutorialLocalData>();
    for (const char* id : {"ControllerSelection", "NewUserOpening", "OvertakeExplanation"}) tutorials.MarkCompleted(id);
  }
};

TEST_F(StartupFlow, AReturningPlayerArrivesInTheMenuWithTheLoadProgressInOrder) {
  MakeReturningPlayer();
  ASSERT_TRUE(StartGame());
  // StartGame only tells that the run has ended; the outcome tells where.
  EXPECT_EQ(GameStarterBehaviour::RunOutcome(), Outcome::MainMenu);
  // Every state is announced, the first one too (headless runs print each).
  EXPECT_EQ(stateLog, (std::vector<std::string>{"Initialize", "LoadMainMenuScene", "MainMenu"}));
  // Exact comparison works here because all these fractions are exact in binary floating point.
  // The order counts as well: a step reported twice or late fails the test.
  EXPECT_EQ(progress, (std::vector<float>{0, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 1}));
  EXPECT_TRUE(log.Contains("\"scene_to_load\": \"Starter_Garage_Factory_\""));
  EXPECT_TRUE(GameBootstrapper::IsInitialized());
  EXPECT_FALSE(GameBootstrapper::IsInitializing());
  EXPECT_FLOAT_EQ(game::startup::LevelScreenSettings::ButtonTutorialDelay(), 0.0f);
  auto* machine = Machine();
  ASSERT_NE(machine, nullptr);
  EXPECT_TRUE(machine->IsMenuReady);
  // The garage shows the selected car on its spot.
  EXPECT_TRUE(log.Contains("Garage:: showing Hatchback"));
  std::shared_ptr<vehicle::contracts::IVehicleService> vehicles;
  ASSERT_TRUE(
      (foundation::injection::ServiceLocator::TryResolveFromScopeType<game::startup::MainMenuLifetimeScope>(vehicles)));
  ASSERT_NE(vehicles->GetActiveLocalVehicle(), nullptr);
  // A result of 0 from rfind with start 0 means "begins with", so the object's name may carry a
  // suffix.
  EXPECT_EQ(vehicles->GetActiveLocalVehicle()->GetGameObject()->Name().rfind("Hatchback", 0), 0u);
  std::shared_ptr<vehicle::contracts::IGamePhaseSource> phase;
  ASSERT_TRUE(foundation::injection::ServiceLocator::TryResolve(phase));
  EXPECT_EQ(phase->CurrentGamePhase(), vehicle::contracts::GamePhase::MainMenu);
  EXPECT_EQ(screenLog.back(), "MenuLoadingScreen hidden");
  // The interface's menu loading screen installed itself as the machine's progress sink.
  std::shared_ptr<ui::screens::ILoadingProgressHost> host;
  ASSERT_TRUE(foundation::injection::ServiceLocator::TryResolve(host));
  EXPECT_NE(host->LoadingProgress(), nullptr);

  // From the menu the game cannot jump into play.
  auto change = machine->ChangeStateAsync(GameState::GamePlay);
  // The two frames give a wrongly accepted change time to show itself before the state is checked.
  Frames(2);
  EXPECT_EQ(machine->CurrentStateId(), GameState::MainMenu);
}

TEST_F(StartupFlow, ASavedSoundVolumeReachesTheSpawnedCars) {
  MakeReturningPlayer();
  ASSERT_TRUE(StartGame());
  // The garage's car, listed as the spawners list the cars they spawn.
  std::shared_ptr<vehicle::contracts::IVehicleService> vehicles;
  ASSERT_TRUE(foundation::injection::ServiceLocator::TryResolve(vehicles));
  engine::vehiclekit::VehicleController* car = vehicles->GetActiveLocalVehicle();
  ASSERT_NE(car, nullptr);
  auto& spawned = vehicle::spawners::VehicleSpawner::SpawnedVehicles();
  // The volume is passed to the cars in this list, so the garage's car is entered by hand.
  spawned.push_back(car);
  std::shared_ptr<services::audio::IAudioService> audio;
  ASSERT_TRUE(foundation::injection::ServiceLocator::TryResolve(audio));
  // The second argument marks the volume as saved, and only then do the cars take it over.
  audio->SetSoundVolume(0.3f, true);
  EXPECT_FLOAT_EQ(car->SoundManager().MasterVolume(), 0.3f);
  // The outside and the cockpit sound alike, the one switched off too.
  std::vector<engine::audio::EngineSound*> sounds;
  // The true includes inactive objects; without it the sound that is switched off would be missed
  // and the count of 2 would not hold.
  car->GetComponentsInChildren(sounds, true);
  ASSERT_EQ(sounds.size(), 2u);
  for (auto* s : sounds) EXPECT_FLOAT_EQ(s->WindMasterVolume(), 0.3f) << s->GetGameObject()->Name();
  // A volume that is not saved is the slider moving: the cars wait for the saved one.
  audio->SetSoundVolume(0.8f, false);
  EXPECT_FLOAT_EQ(car->SoundManager().MasterVolume(), 0.3f);
  // The list is reached through a static accessor, so a pointer left in it would outlast this
  // test's car.
  std::erase(spawned, car);
}

TEST_F(StartupFlow, ANewPlayerGoesStraightIntoTheFirstTutorialLevel) {
  // MakeReturningPlayer is left out on purpose: a store without completed tutorials is what makes
  // the player new.
  ASSERT_TRUE(StartGame());
  EXPECT_EQ(GameStarterBehaviour::RunOutcome(), Outcome::TutorialLevel);
  EXPECT_EQ(stateLog, (std::vector<std::string>{"Initialize", "LoadGameScene", "GamePlay"}));
  // The menu's run reports 0.625 between 0.5 and 0.75; the way into a level has no such step.
  EXPECT_EQ(progress, (std::vector<float>{0, 0.25f, 0.375f, 0.5f, 0.75f, 1}));
  // The delay depends on the path taken: 1.75 here, 0 for a player who arrives in the menu.
  EXPECT_FLOAT_EQ(game::startup::LevelScreenSettings::ButtonTutorialDelay(), 1.75f);
  auto* machine = Machine();
  ASSERT_NE(machine, nullptr);
  ASSERT_TRUE(machine->CurrentLevelContext);
  EXPECT_EQ(machine->CurrentLevelContext->seriesIndex, 0);
  EXPECT_EQ(machine->CurrentLevelContext->levelIndex, 0);
  EXPECT_FALSE(machine->CurrentLevelContext->IsProgressionLevel());
  // A tutorial level keeps the player's progress record as it was and its pending context.
  EXPECT_EQ(machine->PendingLevelContext, machine->CurrentLevelContext);
  std::shared_ptr<core::level::ILevelService> levelService;
  // The level's services are looked up from the scope carried by the level context, so the answer
  // belongs to this very level.
  ASSERT_TRUE(foundation::injection::ServiceLocator::TryResolveFromScope(machine->CurrentLevelContext->levelScope,
                                                                         levelService));
  EXPECT_EQ(levelService->CurrentLevelStartContext(), machine->CurrentLevelContext);
  // The car behaviours find the level's spawner, vehicle service and level through their contracts.
  std::shared_ptr<vehicle::contracts::IVehicleSpawner> spawner;
  std::shared_ptr<vehicle::contracts::ILevelVehicleContext> levelContext;
  EXPECT_TRUE(
      foundation::injection::ServiceLocator::TryResolveFromScope(machine->CurrentLevelContext->levelScope, spawner));
  ASSERT_TRUE(foundation::injection::ServiceLocator::TryResolveFromScope(machine->CurrentLevelContext->levelScope,
                                                                         levelContext));
  // Arriving in GamePlay does not mean that the cars are there yet.
  EXPECT_FALSE(levelContext->AreVehiclesSpawned());
  // The addresses are compared, not the contents: the adapter must hand out the level's own data
  // and not a copy.
  EXPECT_EQ(levelContext->TrafficSystemLevelData(), &machine->CurrentLevelContext->levelData->trafficSystemLevelData);
  EXPECT_EQ(core::scenes::SceneLoader::LoadedSubScenes().size(), 1u);
  EXPECT_TRUE(log.Contains("\"level_name\": \"tutorial\""));
  // The first run leaves every record in the store, the coins too, though nothing showed them.
  for (const char* key : {"UserData", "LevelLocalData", "VehicleControlData", "CurrencyData", "LocalSettingsData"})
    EXPECT_TRUE(engine::prefs::ProtectedPlayerPrefs::Shared().HasKey(key)) << key;
  // Either line proves that the coins were reported: the property is set at once or cached for
  // later.
  EXPECT_TRUE(log.Contains("Set firebase user property. current_currency") ||
              log.Contains("Caching user property: current_currency"));
}

TEST_F(StartupFlow, TheStartSceneUnloadingUnderTheStarterDoesNotEndItsRun) {
  // The starter's component goes with the start scene when the game scene loads; the run
  // carries on to the menu all the same.
  MakeReturningPlayer();
  ASSERT_TRUE(StartGame());
  // The object is gone, yet the outcome can still be read, because RunOutcome is static and does
  // not need the component.
  EXPECT_EQ(engine::GameObject::Find("GameStarter"), nullptr);
  EXPECT_EQ(GameStarterBehaviour::RunOutcome(), Outcome::MainMenu);
}

TEST_F(StartupFlow, StepsAreCountedAndLoggedWhenTheSwitchIsOn) {
  // The switch has to be on before the start, since the steps are logged while the sequence runs.
  GameBootstrapper::SetLogEnabled(true);
  MakeReturningPlayer();
  ASSERT_TRUE(StartGame());
  for (int step = 1; step <= 13; ++step)
    EXPECT_TRUE(log.Contains("GameStarter:: InitializeAsync Step " + std::to_string(step))) << step;
  // The final step is logged as LAST and not by a number, so the loop above does not cover it.
  EXPECT_TRUE(log.Contains("GameStarter:: InitializeAsync Step LAST"));
  EXPECT_TRUE(log.Contains("GameStarterBehaviour:: Load game scene finished"));
  // First run: the quality level was chosen for the device and saved.
  EXPECT_TRUE(log.Contains("Setting graphics quality level"));
  EXPECT_TRUE(log.Contains("QualityLevel: "));
}

TEST_F(StartupFlow, AFailingStepEndsTheSequenceAndWaitersHearOfIt) {
  // The interface's set-up is replaced by one that throws, which makes a step in the middle of the
  // sequence fail.
  GameBootstrapper::SetRuntimeUiInit([] { throw std::runtime_error("no interface"); });
  auto init = GameBootstrapper::InitializeAsync();
  auto wait = GameBootstrapper::WaitForInitialize();
  Frames(3);
  EXPECT_TRUE(init.IsFaulted());
  EXPECT_FALSE(GameBootstrapper::IsInitializing());
  // After a failure neither flag is set, so the sequence counts as neither running nor done.
  EXPECT_FALSE(GameBootstrapper::IsInitialized());
  // The waiter gets the failure as well; left pending, it would hold up its caller for good.
  EXPECT_TRUE(wait.IsFaulted());
}

TEST_F(StartupFlow, RunAfterInitializeWaitsForTheRunningSequence) {
  // The sequence waits for the main scope, which does not exist yet.
  auto first = GameBootstrapper::InitializeAsync();
  Frames(2);
  ASSERT_TRUE(GameBootstrapper::IsInitializing());
  bool ran = false;
  GameBootstrapper::RunAfterInitialize([&ran] { ran = true; });
  Frames(5);
  // Five frames change nothing as long as the main scope is missing, so the callback is tied to
  // the end of the sequence and not to a number of frames.
  EXPECT_FALSE(ran);
  // Creating the scope is what lets the waiting sequence go on.
  game::startup::MainLifetimeScope::CreateScope();
  ASSERT_TRUE(FramesUntilWithWorkers([&ran] { return ran; }, 3000));
  EXPECT_TRUE(GameBootstrapper::IsInitialized());
}

TEST_F(StartupFlow, ALevelThatCannotLoadReturnsToTheMenu) {
  MakeReturningPlayer();
  ASSERT_TRUE(StartGame());
  auto* machine = Machine();
  auto broken = std::make_shared<core::level::LevelStartContext>();  // no level data
  auto load = machine->LoadLevel(broken, core::level::LevelStartType::Debug);
  ASSERT_TRUE(FramesUntilWithWorkers([&load] { return load.IsCompleted(); }, 3000));
  // The failure comes back as false in a task that completed; a faulted task would throw here.
  EXPECT_FALSE(load.Result());
  EXPECT_EQ(machine->CurrentStateId(), GameState::MainMenu);
  EXPECT_TRUE(log.Contains("MainGameFSM:: Level load failed"));
  // A race that never began must not be counted as started.
  EXPECT_FALSE(log.Contains("level_start"));
  EXPECT_EQ(screenLog.back(), "MenuLoadingScreen hidden");
}

// A GUID no content has.
constexpr const char* kNoSuchLevel = "0123456789abcdef0123456789abcdef";

TEST_F(StartupFlow, ANewPlayerWhoseFirstLevelDoesNotLoadGetsTheMenuWithALine) {
  // The tutorial series, held loaded, points its first level at nothing; the start-up reads the
  // same series.
  auto* container = core::level::RaceSeriesDataContainer::Instance();
  ASSERT_NE(container, nullptr);
  auto params = std::make_shared<foundation::loader::AssetLoadParams>();
  params->methodType = foundation::loader::AssetReleaseMethodType::ByReferenceCount;
  auto load = container->DataList()[0].LoadAssetAsync(params);
  ASSERT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }, 600));
  // The outer Result belongs to the task, the inner one to the load, and the inner one can be null
  // when the asset did not load.
  core::level::RaceSeriesData* tutorial = load.Result().Result();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_FALSE(tutorial->levels.empty());
  // Only the reference is changed. The series itself still loads, so the failure appears when its
  // first level is made.
  tutorial->levels[0].SetAssetGUID(kNoSuchLevel);

  ASSERT_TRUE(StartGame());
  EXPECT_EQ(GameStarterBehaviour::RunOutcome(), Outcome::MainMenu);
  EXPECT_EQ(log.CountContaining("GameStarterBehaviour:: the first tutorial level could not be made"), 1);
  // The starter notices the missing level before it asks the machine to load one, so the machine's
  // own failure line must not appear.
  EXPECT_FALSE(log.Contains("MainGameFSM:: Level load failed"));
  EXPECT_EQ(stateLog.back(), "MainMenu");
  EXPECT_EQ(screenLog.back(), "MenuLoadingScreen hidden");
  EXPECT_FALSE(log.Contains("level_start"));
}

TEST_F(StartupFlow, ANextLevelThatCannotBeMadeLeavesThePlayerWhereTheRaceEnded) {
  ASSERT_TRUE(StartGame());
  ASSERT_EQ(GameStarterBehaviour::RunOutcome(), Outcome::TutorialLevel);
  auto* machine = Machine();
  auto current = machine->CurrentLevelContext;
  ASSERT_TRUE(current && current->raceSeriesData);
  // The tutorial series gains a second level that is not there.
  auto& levels = current->raceSeriesData->levels;
  // A run that starts in level 0 needs an entry at index 1, or there would be no next level to
  // try.
  levels.emplace_back();
  levels.back().SetAssetGUID(kNoSuchLevel);
  // Counted before the attempt, to show afterwards that the race's scene was neither unloaded nor
  // joined by another.
  const std::size_t scenes = core::scenes::SceneLoader::LoadedSubScenes().size();
  auto next = machine->LoadNextLevel();
  ASSERT_TRUE(FramesUntilWithWorkers([&next] { return next.IsCompleted(); }, 600));
  // The extra entry is taken out before the checks, so the series is whole again whatever they
  // find.
  levels.pop_back();
  EXPECT_FALSE(next.Result());
  EXPECT_EQ(log.CountContaining("MainGameFSM:: the next level could not be made"), 1);
  EXPECT_EQ(machine->CurrentStateId(), GameState::GamePlay);
  // The same context object, not an equal one: the failed attempt leaves the race that was running
  // untouched.
  EXPECT_EQ(machine->CurrentLevelContext, current);
  EXPECT_EQ(core::scenes::SceneLoader::LoadedSubScenes().size(), scenes);
  EXPECT_EQ(stateLog.back(), "GamePlay");
}

TEST_F(StartupFlow, ALevelAskedForWhileTheMenuLoadsIsRefusedWithoutAnEvent) {
  MakeReturningPlayer();
  world->Scenes().LoadSceneAsync("Starter");
  ASSERT_TRUE(FramesUntilWithWorkers(
      [] {
        auto* m = Machine();
        // The machine is null until the core service is registered, which is the case in the first
        // frames.
        return m && m->CurrentStateId() == GameState::LoadMainMenuScene;
      },
      3000));
  auto context = std::make_shared<core::level::LevelStartContext>();
  auto load = Machine()->LoadLevel(context, core::level::LevelStartType::Main);
  // No frame runs between the request and this check: the refusal is immediate, unlike the broken
  // level asked for from the menu, which takes frames to fail.
  EXPECT_TRUE(load.IsCompleted());
  EXPECT_FALSE(load.Result());
  // The menu load that was under way must still arrive after the refusal.
  ASSERT_TRUE(FramesUntilArrived(3000));
  EXPECT_FALSE(log.Contains("level_start"));
}

// A garage that never reports the car on show.
class SilentGarage final : public game::mainfsm::IGameScreens {
 public:
  void ShowMenuLoadingScreen() override {}
  // Counted so that the test can tell one hiding from none or several.
  void HideMenuLoadingScreen() override { ++hidden; }
  void ShowRaceLoadingScreen(const std::shared_ptr<core::level::LevelStartContext>&) override {}
  // Doing nothing here leaves the menu-ready flag unset, so the machine has to wait until its own
  // limit runs out.
  void ShowMainMenuScreen(game::mainfsm::MainGameFSM&) override {}
  void HideMainMenuScreen() override {}
  int hidden = 0;
};

TEST_F(StartupFlow, TheMenuIsShownWhenTheGarageNeverReportsReady) {
  auto garage = std::make_shared<SilentGarage>();
  // Replaces the screens the fixture installed in its constructor, and must do so before the
  // start.
  GameBootstrapper::SetScreens(garage);
  MakeReturningPlayer();
  // More frames than the default 3000, because this run contains the full 10 second wait.
  ASSERT_TRUE(StartGame(4000));
  EXPECT_EQ(GameStarterBehaviour::RunOutcome(), Outcome::MainMenu);
  EXPECT_TRUE(log.Contains("the garage did not report the menu ready in 10 seconds"));
  EXPECT_EQ(garage->hidden, 1);
}

// A plain TEST: the conversion of valid text needs neither a world nor the captured log.
TEST(VersionToInteger, PartsAreThousands) {
  struct Case {
    const char* text;
    int expected;
  };
  // Each further part multiplies the sum so far by 1000: "1.2.3" goes 1, 1002, 1002003. Missing
  // parts are not filled up, so "2.10" gives 2010, less than "1.2.3", and the numbers only compare
  // between versions with equally many parts.
  for (const Case& c : {Case{"1.2.3", 1002003}, Case{"2.10", 2010}, Case{"1.0.12", 1000012}, Case{"7", 7}})
    EXPECT_EQ(GameBootstrapper::VersionToInteger(c.text), c.expected) << c.text;
}

TEST_F(StartupFlow, AVersionPartThatIsNoNumberGivesMinusOne) {
  EXPECT_EQ(GameBootstrapper::VersionToInteger("1.0.a"), -1);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Error converting part to integer: a"));
  // An empty part between two dots counts as no number too.
  EXPECT_EQ(GameBootstrapper::VersionToInteger("1..2"), -1);
  // Every part is a valid number here, but the sum would be 9999999001001, too large for a 32-bit
  // int; the answer is -1 and not a wrapped value.
  EXPECT_EQ(GameBootstrapper::VersionToInteger("9999999.1.1"), -1);
}

}  // namespace

namespace {

// The source is taken by value, so the coroutine's frame keeps it alive while the task is
// suspended.
engine::Task<> Never(std::shared_ptr<engine::TaskCompletionSource<void>> source) { co_await source->GetTask(); }
engine::Task<> Fails() {
  // Waiting a frame makes the error arrive while the task is being awaited, not during the call
  // that creates it.
  co_await engine::NextFrame();
  throw std::runtime_error("no analytics");
}

TEST_F(StartupFlow, AnAnalyticsStartThatNeverSucceedsCostsSixSecondsOnce) {
  // Kind 0 never finishes and kind 1 throws after a frame.
  for (int kind = 0; kind < 2; ++kind) {
    // Cleared for each kind, so that the count of 1 below refers to this round alone.
    log.Clear();
    auto source = std::make_shared<engine::TaskCompletionSource<void>>();
    const float start = engine::Time::UnscaledTime();
    auto wait = GameBootstrapper::AwaitAnalyticsStart(kind == 0 ? Never(source) : Fails());
    ASSERT_TRUE(FramesUntil([&wait] { return wait.IsCompleted(); }, 1000));
    // An early failure does not shorten the wait: both kinds take the full 6 seconds of unscaled
    // time.
    EXPECT_NEAR(engine::Time::UnscaledTime() - start, 6.0, 0.05) << kind;
    EXPECT_EQ(log.CountContaining("Firebase check dependencies could not complete in 6 seconds"), 1) << kind;
    // Lets the task that was left hanging in round 0 run to its end; in round 1 nothing waits for
    // the source.
    source->TrySetResult();
  }
}

TEST_F(StartupFlow, AnAnalyticsStartThatSucceedsEndsTheWait) {
  auto wait = GameBootstrapper::AwaitAnalyticsStart(engine::CompletedTask());
  Frames(1);
  // A task that is already complete must end the wait within a single frame, with no timeout line.
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_FALSE(log.Contains("Firebase check dependencies"));
}

}  // namespace

namespace {

// A returning player with coins buys the second car in the garage, selects it and starts the
// next race from there.
TEST_F(StartupFlow, InTheGarageAPlayerBuysACarSelectsItAndStartsARace) {
  MakeReturningPlayer();
  auto& coins = Storage::GetData<core::records::CurrencyData>();
  // Enough for the second car, which costs 15,000: 20,000 before the purchase, 5,000 after it.
  coins.CoinCurrencyAmount = 20000;
  coins.SaveData(false);
  std::vector<std::string> menuShown;
  // Subscribed before the start, to catch the first showing. The list is declared ahead of the
  // subscription and so outlives it.
  auto shownSub =
      ui::screens::ScreenBase::OnAnyScreenShown.SubscribeScoped([&](const ui::screens::ScreenBase& s, bool shown) {
        if (s.GetScreenType() == ui::screens::GarageScreenType::MainMenuScreen)
          menuShown.push_back(shown ? "shown" : "hidden");
      });
  ASSERT_TRUE(StartGame());
  ui::garage::GarageVehicleSelectorScreen* garage = screens->Garage();
  ASSERT_NE(garage, nullptr);
  EXPECT_TRUE(log.Contains("Garage:: showing Hatchback"));
  // Beside the car picker, the main menu screen from content shows the coins.
  auto* menuProvider = ui::screens::ScreenNavigator::FindProvider("GarageScreenType");
  ASSERT_NE(menuProvider, nullptr);
  auto* menu = dynamic_cast<ui::screens::MainMenuScreen*>(
      menuProvider->FindScreen(ui::screens::GarageScreenType::MainMenuScreen));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(menuShown, std::vector<std::string>{"shown"});
  EXPECT_EQ(menu->currencyDisplayPanel->currencyAmountText->GetText(), "20,000");

  garage->OnRightClicked();
  // The next car loads over several frames, and the purchase below is meant for the car that is
  // then on show.
  ASSERT_TRUE(FramesUntil([&] { return !garage->IsLoadingVehicle(); }, 600));
  EXPECT_TRUE(log.Contains("Garage:: showing Roadster"));
  garage->OnPurchaseClicked();
  EXPECT_EQ(coins.CoinCurrencyAmount, 5000);
  // No frame runs after the purchase, so the label has to follow the record at once.
  EXPECT_EQ(menu->currencyDisplayPanel->currencyAmountText->GetText(), "5,000");
  // This one click both stores the chosen car and starts the race; the test calls nothing else
  // before it waits for GamePlay.
  garage->OnSelectVehicleButtonClicked();
  EXPECT_EQ(Storage::GetData<core::records::UserData>().lastSelectedVehicleId, "Roadster");
  auto* machine = Machine();
  ASSERT_NE(machine, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return machine->CurrentStateId() == GameState::GamePlay; }, 3000));
  EXPECT_EQ(stateLog.back(), "GamePlay");
  // Leaving the menu hid its screen once.
  EXPECT_EQ(menuShown, (std::vector<std::string>{"shown", "hidden"}));
}

}  // namespace

/*
 * Moves the game between start-up, garage menu and race with a state machine whose two loading
 * states do the scene work. Each of them shows a loading screen, runs the unload strategy left by
 * the state that was exited, builds a scope and scenes, and then changes state again from inside
 * its own entry action. LoadLevel hands a level over through PendingLevelContext, and
 * SetCurrentLevelData makes it CurrentLevelContext once its map has loaded. Leaving the menu or a
 * race merely stores the strategy that will take it down, so the old content stays until the next
 * load.
 */
#include "game/mainfsm/main_game_fsm.h"

#include <exception>

#include <fmt/format.h>

#include "core/level/runtime/level_creation_service.h"
#include "core/records/level_local_data.h"
#include "core/records/user_data.h"
#include "core/records/vehicle_control_data.h"
#include "core/scenes/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/tasks/awaiters.h"
#include "foundation/injection/service_locator.h"
#include "foundation/injection/shared_lifetime_scope.h"
#include "foundation/localdata/storage.h"
#include "services/analytics/analytics_event_parameter.h"
#include "services/audio/i_audio_service.h"
#include "services/quality/shader_warm_up_behaviour.h"
#include "vehicle/inputtypes/controller_type.h"

namespace game::mainfsm {

namespace {

using core::scenes::AdditiveSceneType;
using core::scenes::MainSceneType;
using core::scenes::SceneLoader;
using foundation::injection::ServiceLocator;

// Base of the flow's states: keeps the machine.
class GameStateBase : public foundation::fsm::BaseState<GameState> {
 public:
  explicit GameStateBase(GameState id) : _id(std::move(id)) {}
  [[nodiscard]] GameState GetStateID() const override { return _id; }
  void OnTick() override {}

 protected:
  // The cast holds because these states are created only in MainGameFSM::OnInitializeFSM.
  MainGameFSM& Machine() const { return *static_cast<MainGameFSM*>(FSM()); }
  void OnEnterState(const std::optional<GameState>&) override {}
  void OnExitState(const GameState&) override {}

 private:
  GameState _id;
};

double Now() { return engine::Time::RealtimeSinceStartup(); }

// Destroys the game object that carries the scope, not just the component; null is ignored, so
// callers can pass a failed look-up.
void DestroyScope(engine::di::LifetimeScope* scope) {
  if (scope) engine::Object::Destroy(scope->GetGameObject());
}

class InitializeState final : public GameStateBase {
 public:
  InitializeState() : GameStateBase(GameState::Initialize) {}
  void OnEnterState(const std::optional<GameState>&) override {
    // The particle pool comes with the developer tools; the audio service starts here.
    std::shared_ptr<services::audio::IAudioService> audio;
    if (ServiceLocator::TryResolve(audio)) audio->Initialize();
  }
};

class MainMenuState final : public GameStateBase {
 public:
  MainMenuState() : GameStateBase(GameState::MainMenu) {}
  void OnEnterState(const std::optional<GameState>&) override {
    Machine().Screens().ShowMainMenuScreen(Machine());
    std::shared_ptr<services::audio::IAudioService> audio;
    if (ServiceLocator::TryResolve(audio)) {
      audio->PlayMusic("sfx_mainMenuMusic", 0, false);
      // Paired with the unmute in OnExitState; dropping either one leaves the sound setting wrong
      // for the other states.
      audio->SetIsSoundMuted(true);
    }
  }
  void OnExitState(const GameState&) override {
    Machine().Screens().HideMainMenuScreen();
    std::shared_ptr<services::audio::IAudioService> audio;
    if (ServiceLocator::TryResolve(audio)) audio->SetIsSoundMuted(false);
    // Nothing is unloaded yet: the next loading state runs this strategy behind its loading
    // screen.
    Machine().UnloadStrategy = std::make_unique<MenuSceneUnloadStrategy>(Machine());
  }
};

class GamePlayState final : public GameStateBase {
 public:
  GamePlayState() : GameStateBase(GameState::GamePlay) {}
  void OnEnterState(const std::optional<GameState>&) override {
    auto context = Machine().CurrentLevelContext;
    if (!context || !context->levelScope) return;
    std::shared_ptr<core::level::ILevelRace> race;
    if (ServiceLocator::TryResolveFromScope(context->levelScope, race) && race) {
      // Set before the race starts so that LevelUnloadStrategy can find and quit it later. Readers
      // lock it, so the context does not keep the race alive.
      context->raceStateManager = race;
      // Not awaited: the race runs on while the loading state finishes its own steps.
      race->StartRace(context).Forget();
    }
  }
  void OnExitState(const GameState&) override {
    // The strategy gets the context of the level being left, because the next load replaces
    // CurrentLevelContext.
    Machine().UnloadStrategy = std::make_unique<LevelUnloadStrategy>(Machine(), Machine().CurrentLevelContext);
  }
};

class LoadGameSceneState final : public GameStateBase {
 public:
  LoadGameSceneState() : GameStateBase(GameState::LoadGameScene) {}
  // The whole load is this state's entry action; LoadLevel counts on it being over when its
  // ChangeStateAsync returns.
  engine::Task<> EnterCustomActionsAsync() override { return Run(&Machine()); }

 private:
  static engine::Task<> Run(MainGameFSM* machine) {
    // Held here: SetCurrentLevelData clears the pending context of a progression level.
    std::shared_ptr<core::level::LevelStartContext> context = machine->PendingLevelContext;
    // C++ does not allow co_await inside a catch block, so the handler sets a flag and the
    // recovery runs after it.
    bool failed = false;
    try {
      co_await Load(machine, context);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("MainGameFSM:: Level load failed: ") + e.what());
      failed = true;
    }
    if (failed) co_await Recover(machine, context);
  }

  static engine::Task<> Load(MainGameFSM* machine, std::shared_ptr<core::level::LevelStartContext> context) {
    if (!context) throw engine::InvalidOperationError("no level to load");
    machine->Screens().ShowRaceLoadingScreen(context);
    const double start = Now();
    // Read before anything is unloaded, because the "complete" event sends the same text again as
    // its scene_current.
    const std::string scenesAtStart = SceneLoader::LoadedScenesText();
    // Main scene A and map B give "A_B"; without a map the text ends at the underscore.
    const std::string sceneToLoad =
        std::string(core::scenes::MainSceneName(SceneLoader::CurrentMainScene())) + "_" +
        (context->levelData && context->levelData->map ? context->levelData->map->Name() : "");
    machine->SendSceneLoadEvent("start", scenesAtStart, sceneToLoad, 0);
    machine->Report(0);
    if (machine->UnloadStrategy) {
      // Moving the strategy out empties the machine's slot, so it runs once, and the local keeps
      // it alive across the await.
      auto strategy = std::move(machine->UnloadStrategy);
      co_await strategy->UnloadAsync();
    }
    machine->Report(0.25f);
    co_await engine::Delay(0.2, engine::DelayType::Unscaled);
    machine->Report(0.375f);
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    machine->Report(0.5f);
    engine::di::LifetimeScope* levelScope = machine->Scopes().createLevelScope();
    // Stored before the steps that can fail, so that Recover can find the scope and destroy it.
    context->levelScope = levelScope;
    foundation::injection::SharedLifetimeScope::CreateScope(levelScope);
    auto loaded = co_await SceneLoader::LoadLevelMapScene(context->levelData);
    if (!loaded) throw engine::InvalidOperationError("the level's map scene did not load");
    machine->Report(0.75f);
    // Must come before the change to GamePlay, whose entry reads CurrentLevelContext to find the
    // race.
    machine->SetCurrentLevelData(context);
    std::shared_ptr<core::level::ILevelService> levelService;
    // The level service gets its context and data ahead of the state change, since the race starts
    // during that change.
    if (ServiceLocator::TryResolveFromScope(context->levelScope, levelService)) {
      levelService->SetCurrentLevelStartContext(context);
      levelService->SetCurrentLevelData(context->levelData);
    }
    // Changes state from within this state's own entry action; the race is started by the time the
    // "complete" event goes out.
    co_await machine->ChangeStateAsync(GameState::GamePlay);
    machine->SendSceneLoadEvent("complete", scenesAtStart, SceneLoader::LoadedScenesText(), Now() - start);
    machine->Report(1);
    machine->Screens().HideMenuLoadingScreen();
  }

  // A level that cannot be loaded must not leave the player behind a loading screen: what was
  // built is taken down and the flow returns to the main menu.
  static engine::Task<> Recover(MainGameFSM* machine, std::shared_ptr<core::level::LevelStartContext> context) {
    // A null context has no scenes or scope to take down and goes straight on to the screen and
    // the state change.
    if (context && context->levelData) {
      try {
        if (context->levelData->map && context->levelData->map->HasBaseSceneToLoad())
          co_await SceneLoader::UnloadSubSceneAsync(&context->levelData->map->baseScene);
        std::shared_ptr<core::scenes::SceneLoadRequest> entry;
        int index = 0;
        // The failure may have come before the level scene was loaded, so it is unloaded only if
        // found; entry and index are just outputs the look-up needs.
        if (SceneLoader::TryFindLoadedSubScene(&context->levelData->levelScene, entry, index))
          co_await SceneLoader::UnloadSubSceneAsync(&context->levelData->levelScene);
      } catch (const std::exception& e) {
        // Logged and not passed on, so that the scope is still destroyed and the player still gets
        // back to the menu.
        engine::Debug::LogError(std::string("MainGameFSM:: Level unload after a failed load failed: ") + e.what());
      }
    }
    if (context) DestroyScope(context->levelScope.Get());
    machine->Screens().HideMenuLoadingScreen();
    // A failure can also surface after GamePlay was entered; the change to the menu is made only
    // while the load state is still current.
    if (machine->CurrentStateId() == GameState::LoadGameScene)
      co_await machine->ChangeStateAsync(GameState::LoadMainMenuScene);
  }
};

class LoadMainMenuSceneState final : public GameStateBase {
 public:
  LoadMainMenuSceneState() : GameStateBase(GameState::LoadMainMenuScene) {}
  engine::Task<> EnterCustomActionsAsync() override { return Run(&Machine()); }

 private:
  static engine::Task<> Run(MainGameFSM* machine) {
    // A failed menu load is tried once more before the caller hears of it, with the loading
    // screen hidden so the player is not left behind it.
    for (int attempt = 1;; ++attempt) {
      // Holds the exception beyond the catch block, where the clean-up can use co_await and the
      // error can still be rethrown unchanged.
      std::exception_ptr failure;
      try {
        co_await Load(machine);
        co_return;
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("MainGameFSM:: Main menu load failed: ") + e.what());
        failure = std::current_exception();
      }
      machine->Screens().HideMenuLoadingScreen();
      // Removes a menu scope the failed attempt may have made, since the next attempt creates its
      // own.
      if (engine::di::LifetimeScope* menu = machine->Scopes().findMainMenuScope()) DestroyScope(menu);
      co_await engine::NextFrame();
      // If attempt 1 fails in LoadMainMenuScene, the loop goes round; a failure of attempt 2 is
      // rethrown. Once the state has moved on, even the first failure is rethrown, as the load no
      // longer belongs to the current state.
      if (attempt >= 2 || machine->CurrentStateId() != GameState::LoadMainMenuScene) std::rethrow_exception(failure);
    }
  }

  static engine::Task<> Load(MainGameFSM* machine) {
    const double start = Now();
    const std::string scenesAtStart = SceneLoader::LoadedScenesText();
    const std::string sceneToLoad =
        std::string(core::scenes::MainSceneName(SceneLoader::CurrentMainScene())) + "_Garage_Factory_";
    machine->SendSceneLoadEvent("start", scenesAtStart, sceneToLoad, 0);
    // The Game main scene is kept if it is already current, as when coming back from a race, and
    // loaded otherwise.
    if (SceneLoader::CurrentMainScene() == MainSceneType::Game) {
      SceneLoader::ActivateMainScene();
    } else {
      co_await engine::Delay(0.1, engine::DelayType::Unscaled);
      co_await SceneLoader::LoadMainScene(MainSceneType::Game, machine->Progress);
    }
    machine->Screens().ShowMenuLoadingScreen();
    machine->Report(0);
    if (machine->UnloadStrategy) {
      // Taken out of the machine before the await, so a second attempt does not run the same
      // unload again.
      auto strategy = std::move(machine->UnloadStrategy);
      co_await strategy->UnloadAsync();
    }
    machine->Report(0.25f);
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    machine->Report(0.375f);
    engine::di::LifetimeScope* menuScope = machine->Scopes().createMainMenuScope();
    engine::Debug::Log("Create Instance");
    foundation::injection::SharedLifetimeScope::CreateScope(menuScope);
    // A second attempt may find the garage loaded by the first, and then it just activates it.
    if (SceneLoader::IsSubSceneLoaded(AdditiveSceneType::GarageScene)) {
      SceneLoader::ActivateSubScene(AdditiveSceneType::GarageScene);
    } else {
      co_await engine::Delay(0.1, engine::DelayType::Unscaled);
      auto garage = co_await SceneLoader::LoadSubScene(AdditiveSceneType::GarageScene, true);
      if (!garage) throw engine::InvalidOperationError("the garage scene did not load");
    }
    machine->Report(0.5f);
    // Cleared before the change, because the menu can report ready while it is being entered;
    // clearing it afterwards would lose that report and wait out the timeout.
    machine->IsMenuReady = false;
    co_await machine->ChangeStateAsync(GameState::MainMenu);
    machine->Report(0.625f);
    const double waitStart = engine::Time::UnscaledTime();
    // Ends on the ready report or on the timeout, whichever is first, so a missing report cannot
    // hold the player behind the loading screen. Unscaled time keeps the limit independent of the
    // time scale.
    co_await engine::WaitUntil([machine, waitStart] {
      return machine->IsMenuReady || engine::Time::UnscaledTime() - waitStart >= MainGameFSM::kMenuReadyTimeoutSeconds;
    });
    if (!machine->IsMenuReady)
      engine::Debug::LogWarning(
          "MainGameFSM:: the garage did not report the menu ready in 10 seconds; showing the menu");
    machine->Report(0.75f);
    // Awaited while the loading screen is still up, so the menu is not revealed before the warm-up
    // wait is over.
    co_await services::quality::ShaderWarmUpBehaviour::WaitForWarmUp();
    machine->Report(1);
    co_await engine::WaitForEndOfFrame();
    machine->Screens().HideMenuLoadingScreen();
    machine->SendSceneLoadEvent("complete", scenesAtStart, SceneLoader::LoadedScenesText(), Now() - start);
  }
};

}  // namespace

MainGameFSM::MainGameFSM(GameScopeFactory scopes, std::shared_ptr<IGameScreens> screens)
    : _scopes(std::move(scopes)), _screens(std::move(screens)) {}

void MainGameFSM::OnInitializeFSM() {
  AddState(GameState::Initialize, std::make_unique<InitializeState>());
  AddState(GameState::MainMenu, std::make_unique<MainMenuState>());
  AddState(GameState::LoadGameScene, std::make_unique<LoadGameSceneState>());
  AddState(GameState::LoadMainMenuScene, std::make_unique<LoadMainMenuSceneState>());
  AddState(GameState::GamePlay, std::make_unique<GamePlayState>());
  // LoadLevel asks CanChangeState against this table: during LoadMainMenuScene a level is refused,
  // since only MainMenu may follow it.
  AddTransition(GameState::Initialize, {GameState::LoadMainMenuScene, GameState::LoadGameScene});
  AddTransition(GameState::MainMenu, {GameState::LoadGameScene});
  // LoadMainMenuScene is the way back when a level cannot be loaded.
  AddTransition(GameState::LoadGameScene, {GameState::GamePlay, GameState::LoadMainMenuScene});
  AddTransition(GameState::LoadMainMenuScene, {GameState::MainMenu});
  // The direct way to LoadGameScene lets LoadNextLevel go from race to race without the menu.
  AddTransition(GameState::GamePlay, {GameState::LoadMainMenuScene, GameState::LoadGameScene});
}

void MainGameFSM::StartFSM() {
  // Remembered so that the first state is announced only by the call that really starts the
  // machine; a repeated call raises no event.
  const bool wasRunning = IsRunning();
  AsyncFSM<GameState>::StartFSM();
  if (!wasRunning && IsRunning() && CurrentState()) OnAnyStateEntered.Invoke(CurrentState()->GetStateID());
}

GameState MainGameFSM::CurrentStateId() const {
  // Gives Initialize before the start too, so this value alone does not prove that the machine
  // runs.
  return CurrentState() ? CurrentState()->GetStateID() : GameState::Initialize;
}

void MainGameFSM::Report(float progress) {
  // The callback and the screens are both optional; the loads here report values from 0 to 1.
  if (Progress) Progress(progress);
  if (_screens) _screens->ReportProgress(progress);
}

void MainGameFSM::SetCurrentLevelData(std::shared_ptr<core::level::LevelStartContext> context) {
  CurrentLevelContext = context;
  if (context && context->IsProgressionLevel()) {
    const std::string seriesName = context->raceSeriesData ? context->raceSeriesData->seriesName : std::string();
    // The level is recorded as reached when its map has loaded, not when it is won. Missing series
    // data gives an empty series name.
    foundation::localdata::Storage::GetData<core::records::LevelLocalData>().SetMaxLevel(
        seriesName, context->seriesIndex, context->levelIndex);
    // Happens for progression levels only; other levels stay pending. The by-value parameter keeps
    // the context alive through the reset.
    PendingLevelContext.reset();
  }
}

engine::Task<bool> MainGameFSM::LoadLevel(std::shared_ptr<core::level::LevelStartContext> context,
                                          core::level::LevelStartType startType) {
  // Refused before PendingLevelContext is written, so a load already under way keeps its own
  // context.
  if (!CurrentState() || !CanChangeState(GameState::LoadGameScene)) {
    engine::Debug::LogWarning("MainGameFSM:: a level cannot be loaded from " + CurrentStateId().EnumName());
    co_return false;
  }
  PendingLevelContext = context;
  // Known before the load: the race reads it as it starts, ahead of "level_start".
  if (context) context->levelStartType = startType;
  co_await ChangeStateAsync(GameState::LoadGameScene);
  // A failed load is caught inside the loading state and does not throw here, so success is judged
  // by where the flow ended and with which context. A null context fails in Load and ends here as
  // false.
  if (CurrentStateId() != GameState::GamePlay || CurrentLevelContext != context) co_return false;
  SendLevelStartEvent(*context, startType);
  co_return true;
}

engine::Task<> MainGameFSM::LoadMainMenu() { co_await ChangeStateAsync(GameState::LoadMainMenuScene); }

engine::Task<bool> MainGameFSM::LoadNextLevel() {
  auto creation = ServiceLocator::Resolve<core::level::LevelCreationService>();
  if (!creation) co_return false;
  std::shared_ptr<core::level::LevelStartContext> next;
  try {
    // Made while the finished race is still in place, because the result decides whether anything
    // gets unloaded.
    next = co_await creation->CreateFollowingLevel(CurrentLevelContext);
  } catch (const std::exception& e) {
    // Nothing was torn down yet: the player stays where the race ended.
    engine::Debug::LogError(std::string("MainGameFSM:: the next level could not be made: ") + e.what());
    co_return false;
  }
  co_return co_await LoadLevel(next, core::level::LevelStartType::NextLevel);
}

std::shared_ptr<services::analytics::IAnalyticsHub> MainGameFSM::GetAnalytics() {
  // Only a found service is cached; while there is none, each call looks again.
  if (!_analytics) ServiceLocator::TryResolve(_analytics);
  return _analytics;
}

using core::level::RaceTypeName;
using core::level::StartTypeName;

void MainGameFSM::SendLevelStartEvent(core::level::LevelStartContext& context, core::level::LevelStartType startType) {
  // Declared outside the try block so that the error text below can include it.
  std::string raceId;
  // The level is already running, so an exception while gathering the data is logged and does not
  // reach LoadLevel.
  try {
    const auto& control = foundation::localdata::Storage::GetData<core::records::VehicleControlData>();
    const auto& user = foundation::localdata::Storage::GetData<core::records::UserData>();
    const auto& levels = foundation::localdata::Storage::GetData<core::records::LevelLocalData>();
    if (auto race = context.raceStateManager.lock()) raceId = race->CurrentRaceId();
    const int tutorialSeries = core::level::LevelCreationService::TutorialSeriesIndex();
    // The index counts from zero: levelIndex 4 with levelLoopCount 2 gives "5.2".
    const std::string levelName = fmt::format("{0}.{1}", context.levelIndex + 1, levels.levelLoopCount);
    context.levelStartType = startType;
    auto analytics = GetAnalytics();
    if (!analytics) return;
    using P = services::analytics::AnalyticsEventParameter;
    services::analytics::EventParameters p;
    p.emplace_back("race_id", P::FromString(raceId));
    p.emplace_back("level_type",
                   P::FromString(context.levelData ? RaceTypeName(context.levelData->raceData.raceType) : ""));
    // Levels of the tutorial series all report "tutorial" in place of their number.
    p.emplace_back("level_name",
                   P::FromString(context.seriesIndex == tutorialSeries ? std::string("tutorial") : levelName));
    p.emplace_back("control", P::FromString(vehicle::inputtypes::ToString(control.currentController)));
    p.emplace_back("source", P::FromString(StartTypeName(startType)));
    p.emplace_back("car", P::FromString(user.lastSelectedVehicleId));
    analytics->ReportEvent("level_start", std::move(p));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Could not send Level Start Event:") + e.what() + " " +
                            fmt::format("NewLevel:{0} ", context.levelData ? context.levelData->levelName : "") +
                            fmt::format("RaceID:{0} ", raceId));
  }
}

void MainGameFSM::SendSceneLoadEvent(const std::string& status, const std::string& sceneCurrent,
                                     const std::string& sceneToLoad, double duration) {
  auto analytics = GetAnalytics();
  // Without analytics the event is dropped silently and the load goes on.
  if (!analytics) return;
  using P = services::analytics::AnalyticsEventParameter;
  services::analytics::EventParameters p;
  p.emplace_back("status", P::FromString(status));
  p.emplace_back("scene_current", P::FromString(sceneCurrent));
  p.emplace_back("scene_to_load", P::FromString(sceneToLoad));
  p.emplace_back("load_duration", P::FromDouble(duration));
  analytics->ReportEvent("scene_load", std::move(p));
}

engine::Task<> LevelUnloadStrategy::UnloadAsync() {
  if (!_context) {
    engine::Debug::LogError("Trying to unload null level");
    co_return;
  }
  // The race quits first, while its scope and scenes still exist; a race that is already gone is
  // skipped.
  if (auto race = _context->raceStateManager.lock()) {
    co_await race->QuitRace();
  }
  // Looked up through the factory, not taken from the context, so a scope that no longer exists is
  // simply passed over.
  if (engine::di::LifetimeScope* scope = _machine.Scopes().findLevelScope()) DestroyScope(scope);
  if (_context->levelData) {
    if (_context->levelData->map && _context->levelData->map->HasBaseSceneToLoad())
      co_await SceneLoader::UnloadSubSceneAsync(&_context->levelData->map->baseScene);
    co_await SceneLoader::UnloadSubSceneAsync(&_context->levelData->levelScene);
  }
  co_await engine::WaitForEndOfFrame();
}

engine::Task<> MenuSceneUnloadStrategy::UnloadAsync() {
  // The garage may not be loaded, so it is checked first. Here the scene goes before the scope,
  // the reverse of the level's order.
  if (SceneLoader::IsSubSceneLoaded(AdditiveSceneType::GarageScene))
    co_await SceneLoader::UnloadSubSceneAsync(AdditiveSceneType::GarageScene);
  if (engine::di::LifetimeScope* scope = _machine.Scopes().findMainMenuScope()) DestroyScope(scope);
  co_await engine::WaitForEndOfFrame();
}

}  // namespace game::mainfsm

#include "app/racerun/headless_race.h"

#include "race/contracts/race_events.h"
#include "ui/panels/reward_bonus_panel.h"
#include "ui/screens/main_menu_screens.h"
#include "ui/screens/race_result_screens.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <random>
#include <thread>

#include "app/racerun/race_levels.h"
#include "app/racerun/scripted_driver.h"
#include "core/level/level_data.h"
#include "core/level/runtime/level_creation_service.h"
#include "core/level/runtime/level_start_context.h"
#include "game/mainfsm/main_game_fsm.h"
#include "core/scenes/scene_loader.h"
#include "game/startup/core_service.h"
#include "game/startup/game_bootstrapper.h"
#include "game/startup/game_scopes.h"
#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "engine/tasks/background_jobs.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "foundation/injection/service_locator.h"
#include "race/contracts/race_state_type.h"
#include "race/level/level_race.h"
#include "race/level/level_race_car.h"
#include "race/tracking/race_tracker_map.h"
#include "race/tracking/race_vehicle_tracker.h"
#include "traffic/roads/road_data.h"
#include "traffic/spawner/traffic_spawner.h"

namespace app::racerun {

using foundation::injection::ServiceLocator;
using race::contracts::RaceStateType;
using race::level::LevelRaceStateManager;
using race::level::RaceCar;

struct HeadlessRace::Impl {
  const RaceLevelEntry& entry;
  bool withTraffic = false;
  std::shared_ptr<core::level::LevelStartContext> context;
  std::weak_ptr<LevelRaceStateManager> manager;  // the level scope owns it
  std::unique_ptr<ScriptedDriver> driver;
  const RaceCar* drivenCar = nullptr;  // the car the driver was made for
  std::optional<HeadlessRaceResult::Traffic> trafficCounts;
  bool scriptedDriver = true;
  std::mt19937 seeded;  // the world's random numbers as the run began
  engine::Subscription created;
  engine::Subscription states;
  int driveHook = -1;
  bool pressedAtPreFail = false;
  // The reward bonus: pressed once on the result screen, settled once the ad has ended.
  bool pressedClaim = false;
  bool bonusSettled = false;
  int framesOnResult = 0;
  std::string bonus;
  // Set once the race has shown its result screen (the end camera has played).
  bool resultShown = false;
  engine::Subscription raceEnded =
      race::contracts::RaceEvents::OnRaceEnded.SubscribeScoped([this] { resultShown = true; });
  long long startFrame = -1;  // the frame the level's load began
  double releasedAt = -1, endedAt = -1;

  Impl(const RaceLevelEntry& e, bool t) : entry(e), withTraffic(t) {}

  [[nodiscard]] LevelRaceStateManager* Manager() const { return manager.lock().get(); }
  [[nodiscard]] RaceCar* Player() const {
    LevelRaceStateManager* m = Manager();
    return m ? m->PlayerCar() : nullptr;
  }
  [[nodiscard]] traffic::spawner::TrafficSpawner* TrafficSpawner() const {
    LevelRaceStateManager* m = Manager();
    return m ? m->TrafficSpawner() : nullptr;
  }

  // Read before the unload: the race end clears the spawner and the unload destroys it.
  void KeepTrafficCounts() {
    if (!withTraffic) return;
    HeadlessRaceResult::Traffic t;
    if (traffic::spawner::TrafficSpawner* spawner = TrafficSpawner()) {
      t.spawned = spawner->SpawnedCount();
      t.despawned = spawner->DespawnedCount();
    }
    if (RaceCar* car = Player())
      if (auto* dynamics = car->Dynamics()) t.overtaken = dynamics->OvertakeCount();
    trafficCounts = t;
  }

  // At the pre-fail offer the run presses the screen's continue button once, as a player who
  // takes the ad for more time; how the scripted ad ends (--ads) picks the path. Without the
  // screen it makes the call the button makes.
  void TakePreFailOffer(LevelRaceStateManager& m) {
    if (!m.IsInState(RaceStateType::PreFailState)) {
      pressedAtPreFail = false;
      return;
    }
    if (pressedAtPreFail) return;
    pressedAtPreFail = true;
    using ui::screens::PreFailScreen;
    ui::screens::ScreenProvider* provider = ui::screens::ScreenNavigator::FindProvider("LevelScreenType");
    auto* screen = provider
                       ? dynamic_cast<PreFailScreen*>(provider->FindScreen(ui::screens::LevelScreenType::PreFailScreen))
                       : nullptr;
    if (screen && screen->IsOpen() && screen->retryButton) screen->retryButton->onClick.Invoke();
    else m.ContinueWithRewardedAd();
  }

  [[nodiscard]] static ui::panels::RewardBonusPanel* OpenBonusPanel() {
    ui::screens::ScreenProvider* provider = ui::screens::ScreenNavigator::FindProvider("LevelScreenType");
    if (!provider) return nullptr;
    using ui::screens::LevelScreenType;
    if (auto* v =
            dynamic_cast<ui::screens::RaceVictoryScreen*>(provider->FindScreen(LevelScreenType::RaceVictoryScreen));
        v && v->IsOpen())
      return v->rewardBonusPanel.Get();
    if (auto* d = dynamic_cast<ui::screens::RaceDefeatScreen*>(provider->FindScreen(LevelScreenType::RaceDefeatScreen));
        d && d->IsOpen())
      return d->_rewardBonusPanel.Get();
    return nullptr;
  }

  // On the result screen the run presses the bonus's claim button once, as a player who takes
  // the ad for the multiplied reward, and waits for the ad's end. A screen without the bonus
  // (or none after a few frames) settles it as not offered.
  void ClaimRewardBonus(LevelRaceStateManager& m) {
    if (!resultShown || bonusSettled) return;
    ui::panels::RewardBonusPanel* panel = OpenBonusPanel();
    race::contracts::RaceRewardData* reward = m.CurrentRace() ? &m.CurrentRace()->Result.Reward : nullptr;
    if (!pressedClaim) {
      const bool offered = panel && panel->GetGameObject()->ActiveInHierarchy() && panel->rewardButton &&
                           panel->rewardButton->IsInteractable();
      if (!offered) {
        if (++framesOnResult > 30) {
          bonusSettled = true;
          bonus = "bonus: not offered";
        }
        return;
      }
      pressedClaim = true;
      panel->rewardButton->onClick.Invoke();
      return;
    }
    const bool granted = reward && reward->IsBonusGranted;
    if (!granted && panel && panel->IsWaitingForAd()) return;
    bonusSettled = true;
    if (granted)
      bonus = fmt::format("bonus: claimed {0}X, {1} coins", reward->BonusMultiplier,
                          static_cast<int>(std::trunc(reward->GetTotal() * reward->BonusMultiplier)));
    else bonus = "bonus: not claimed, the ad did not pay";
  }

  // Each frame: the driver takes the player's car once the race has spawned it.
  void Drive() {
    LevelRaceStateManager* m = Manager();
    if (!m) return;
    if (!scriptedDriver) return;
    TakePreFailOffer(*m);
    ClaimRewardBonus(*m);
    // The race's unload takes its cars and the level's road with it: the driver lets go first,
    // and a car spawned anew gets a driver of its own.
    RaceCar* car = m->PlayerCar();
    if (!car || !context || m->IsInState(RaceStateType::UnloadState)) {
      driver.reset();
      drivenCar = nullptr;
      return;
    }
    if (!driver || car != drivenCar) {
      const int lane = entry.level ? entry.level->mainPlayerStartPosition.laneIndex : 0;
      driver = std::make_unique<ScriptedDriver>(*car, std::max(lane, 0), context->mainRoadData.Result());
      drivenCar = car;
    }
    driver->Drive();
  }
};

HeadlessRace::HeadlessRace(const RaceLevelEntry& level, bool withTraffic)
    : _impl(std::make_unique<Impl>(level, withTraffic)) {}

HeadlessRace::~HeadlessRace() {
  if (_impl->driveHook >= 0) engine::World::Current().RemoveHook(_impl->driveHook);
}

namespace {

// Past the longest start-up (its analytics wait is at most 6 s).
constexpr long long kLevelLoadFrame = 1200;

// The game's own start-up, without the start scene: the main scope, its services and the main
// game state machine. Nothing to do once it has run in this world.
engine::Task<game::mainfsm::MainGameFSM*> StartGame() {
  if (!game::startup::GameBootstrapper::IsInitialized()) {
    core::scenes::SceneLoader::RegisterMainScenesFromContent();
    game::startup::MainLifetimeScope* main = nullptr;
    if (!ServiceLocator::TryGetScope(main)) game::startup::MainLifetimeScope::CreateScope();
    engine::Task<> start = game::startup::GameBootstrapper::InitializeAsync();
    co_await start;
    engine::Task<> wait = game::startup::GameBootstrapper::WaitForInitialize();
    co_await wait;
  }
  std::shared_ptr<game::startup::ICoreService> core;
  co_return ServiceLocator::TryResolve(core) ? core->GameFSM() : nullptr;
}

}  // namespace

engine::Task<bool> HeadlessRace::LoadAndStart() {
  Impl& m = *_impl;
  m.scriptedDriver = scriptedDriver;
  m.seeded = engine::World::Current().Random();
  game::startup::LevelLifetimeScope::InstallRace();
  LevelRaceStateManager::Options().withTraffic = m.withTraffic;
  try {
    engine::Task<game::mainfsm::MainGameFSM*> game = StartGame();
    game::mainfsm::MainGameFSM* machine = co_await game;
    if (!machine) throw engine::InvalidOperationError("the game did not start");
    // Levels are played in the game scene, as a level from the menu is.
    if (core::scenes::SceneLoader::CurrentMainScene() == core::scenes::MainSceneType::Game) {
      core::scenes::SceneLoader::ActivateMainScene();
    } else {
      engine::Task<> scene =
          core::scenes::SceneLoader::LoadMainScene(core::scenes::MainSceneType::Game, machine->Progress);
      co_await scene;
    }
    // The start-up waits on worker threads for a varying number of frames: a scripted run loads
    // the level at a fixed frame and with the random numbers as it was seeded, so it repeats. A
    // player at the keyboard is not kept waiting for that.
    if (m.scriptedDriver) {
      co_await engine::WaitUntil([] { return engine::Time::FrameCount() >= kLevelLoadFrame; });
      engine::World::Current().Random() = m.seeded;
    }
    m.startFrame = engine::Time::FrameCount();
    auto creation = ServiceLocator::Resolve<core::level::LevelCreationService>();
    if (!creation) throw engine::InvalidOperationError("no level creation service");
    engine::Task<std::shared_ptr<core::level::LevelStartContext>> make =
        creation->CreateDebugLevel(m.entry.seriesIndex, m.entry.levelIndex);
    m.context = co_await make;

    // The level scope makes the race as the level loads; its states are followed from the first.
    m.created = LevelRaceStateManager::OnCreated().SubscribeScoped([this](LevelRaceStateManager& race) {
      _impl->states = race.OnStateEntered.SubscribeScoped([this](const RaceStateType& state) {
        Impl& s = *_impl;
        if (state == RaceStateType::ProgressState && s.releasedAt < 0) s.releasedAt = engine::Time::TimeAsDouble();
        if (state == RaceStateType::EndState && s.endedAt < 0) s.endedAt = engine::Time::TimeAsDouble();
        if (onStateEntered) onStateEntered(state.EnumName());
      });
    });
    engine::Task<bool> load = machine->LoadLevel(m.context, core::level::LevelStartType::Debug);
    const bool playing = co_await load;
    std::shared_ptr<LevelRaceStateManager> manager;
    if (!playing || !ServiceLocator::TryResolveFromScope(m.context->levelScope, manager) || !manager)
      throw engine::InvalidOperationError("the level is not being played");
    m.manager = manager;
  } catch (const std::exception& e) {
    engine::Debug::LogError("RaceRun:: " + m.entry.id + " could not be started: " + e.what());
    co_return false;
  }
  Impl* impl = &m;
  m.driveHook = engine::World::Current().AddHook(engine::LoopHook::Update, [impl] { impl->Drive(); });
  co_return true;
}

bool HeadlessRace::IsOver() const {
  LevelRaceStateManager* m = _impl->Manager();
  if (!m) return false;
  if (m->HasLoadFailed()) return true;
  if (!m->CurrentRace()) return false;
  // Over once the result screen is up (and the scripted player's bonus has settled), so the
  // last frame (and its picture) shows it.
  return m->IsInState(RaceStateType::EndState) &&
         m->CurrentRace()->Result.Outcome != race::contracts::RaceOutcome::None && _impl->resultShown &&
         (!_impl->scriptedDriver || _impl->bonusSettled);
}

std::string HeadlessRace::CurrentState() const {
  LevelRaceStateManager* m = _impl->Manager();
  return m ? m->CurrentStateId().EnumName() : std::string();
}

std::optional<long long> HeadlessRace::RaceFrames() const {
  if (_impl->startFrame < 0) return std::nullopt;
  return engine::Time::FrameCount() - _impl->startFrame;
}

engine::Task<HeadlessRaceResult> HeadlessRace::Finish() {
  Impl& m = *_impl;
  HeadlessRaceResult out;
  out.raceType = m.entry.level ? static_cast<race::contracts::RaceType>(m.entry.level->raceData.raceType)
                               : race::contracts::RaceType::None;
  out.frames = RaceFrames().value_or(0);
  std::shared_ptr<LevelRaceStateManager> manager = m.manager.lock();
  if (!manager) {
    out.cutShort = true;
    co_return out;
  }
  const bool over = IsOver();
  out.finished = over && !manager->HasLoadFailed();
  out.cutShort = !over;
  out.state = manager->CurrentStateId().EnumName();
  if (auto* mode = manager->CurrentRace()) {
    out.raceType = mode->RaceType;
    if (over) {
      out.result = mode->Result;
      out.bonus = m.bonus;
    } else if (race::tracking::RaceTrackerMap* trackers = mode->Trackers()) {
      // Not ended: the player's tracker says where it stood; nothing is granted.
      if (race::tracking::RaceVehicleTracker* player = trackers->Find(m.Player())) player->WriteResult(out.result);
      out.result.RacerCount = static_cast<int>(trackers->Count());
    }
  }
  const double until = over ? m.endedAt : engine::Time::TimeAsDouble();
  if (m.releasedAt >= 0 && until >= m.releasedAt) out.drivingSeconds = static_cast<float>(until - m.releasedAt);
  m.KeepTrafficCounts();
  out.traffic = m.trafficCounts;
  if (!over) {
    // Left as a player leaves it: the load finishes first, an offer is declined, a running race
    // is paused, then quit.
    co_await engine::WaitUntil([&manager] { return !manager->IsInState(RaceStateType::LoadState); });
    if (manager->IsInState(RaceStateType::PreFailState)) {
      manager->GiveUpAtPreFail();
      co_await engine::WaitUntil([&manager] { return !manager->IsInState(RaceStateType::PreFailState); });
    }
    if (manager->IsInState(RaceStateType::RaceCountdownState))
      co_await engine::WaitUntil([&manager] { return !manager->IsInState(RaceStateType::RaceCountdownState); });
    if (manager->IsInState(RaceStateType::StartState) || manager->IsInState(RaceStateType::ProgressState))
      manager->PauseRace();
  }
  if (over ? manager->IsInState(RaceStateType::EndState) : !manager->IsInState(RaceStateType::UnloadState)) {
    engine::Task<> quit = manager->QuitRace();
    co_await quit;
  }
  co_return out;
}

engine::Vector3 HeadlessRace::PlayerPosition() const {
  RaceCar* car = _impl->Player();
  return car ? car->Position() : engine::Vector3(0);
}

float HeadlessRace::PlayerSpeedKmh() const {
  RaceCar* car = _impl->Player();
  return car ? car->SpeedKmh() : 0.0f;
}

const traffic::roads::RoadData* HeadlessRace::MainRoad() const {
  return _impl->context ? _impl->context->mainRoadData.Result() : nullptr;
}

bool StepUntilStarted(engine::World& world, const engine::Task<bool>& start, int maxFrames) {
  for (int i = 0; i < maxFrames && !start.IsCompleted(); ++i) {
    // While work is out on the workers (the flags' cache read), a frame lasts at least its own
    // length of real time, so the game clock cannot spend the frames before the work is back.
    engine::WaitForBackgroundJobs(std::chrono::microseconds(16667));
    world.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return start.IsCompleted();
}

std::string SummaryLine(const HeadlessRaceResult& r) {
  const bool won = r.result.Outcome == race::contracts::RaceOutcome::Win;
  std::string line = fmt::format("result: {0} {1} time {2:.2f} s score {3:.0f} reward {4:.0f}",
                                 race::contracts::RaceTypeName(r.raceType),
                                 r.cutShort ? "cut short"
                                 : won      ? "won"
                                            : "lost",
                                 r.drivingSeconds, r.result.Score, r.result.Reward.GetTotal());
  // Races against opponents name the player's place.
  if (r.result.RacerCount > 1 && r.result.Position > 0)
    line += fmt::format(" place {0}/{1}", r.result.Position, r.result.RacerCount);
  if (r.traffic)
    line += fmt::format(" traffic spawned {} despawned {} overtaken {}", r.traffic->spawned, r.traffic->despawned,
                        r.traffic->overtaken);
  return line;
}

std::string StandingLine(const HeadlessRaceResult& r) {
  std::string line = fmt::format("cut short after {} frames: ", r.frames);
  if (r.state.empty() || r.state == "LoadState") return line + "the level was still loading";
  line +=
      fmt::format("{0}, {1:.2f} s driven, {2:.0f}% of the course", r.state, r.drivingSeconds, r.result.RaceProgress);
  if (r.result.RacerCount > 1 && r.result.Position > 0)
    line += fmt::format(", place {0}/{1}", r.result.Position, r.result.RacerCount);
  return line + fmt::format(", score {:.0f}", r.result.Score);
}

}  // namespace app::racerun

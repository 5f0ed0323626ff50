/*
 * Runs the game's start-up as one coroutine spread over many frames and lets the rest of the game
 * wait for its end. Progress, failure and the hooks set beforehand live in one state object kept
 * by the current world, which the accessors read and write. InitializeAsync guards the sequence
 * and records a failure; WaitForInitialize polls that record once a frame, and RunAfterInitialize
 * joins the two. The sequence goes in a fixed order: interface, main scope, analytics, ads, state
 * machine, feature flags, player records, graphics quality. The screens and interface hooks have
 * to be set before their step is reached.
 */
#include "game/startup/game_bootstrapper.h"

#include "ui/hud/level_screen.h"

#include <charconv>
#include <limits>
#include <locale>

#include "core/level/level_data_cache.h"
#include "core/records/local_settings_data.h"
#include "core/records/player_records.h"
#include "core/records/user_data.h"
#include "game/startup/core_service.h"
#include "game/startup/game_scopes.h"
#include "game/startup/plain_game_screens.h"
#include "game/startup/service_adapters.h"
#include "ui/runtime/runtime_ui.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider_container.h"
#include "ui/screens/screen_type.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/sdk/device/device_info.h"
#include "engine/tasks/awaiters.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "foundation/utilities/date_time.h"
#include "foundation/utilities/main_thread_dispatcher.h"
#include "engine/core/application.h"
#include <ctime>
#include "services/ads/i_ad_service.h"
#include "services/analytics/apps_flyer_id_obtainer.h"
#include "services/analytics/firebase_analytics_provider.h"
#include "services/featureflags/feature_flag_service.h"
#include "services/featureflags/i_feature_flag_service.h"
#include "services/native/country_info.h"
#include "services/native/native_plugins.h"
#include "services/quality/device_quality_resolver.h"

namespace game::startup {

namespace {

using foundation::injection::ServiceLocator;

// Start-up state held as a world extension, so it belongs to the world and not to the process. The
// two flags and the failure together tell the cases apart: not started has neither flag nor
// failure, running has isInitializing, done has isInitialized, and failed has a failure with both
// flags false.
struct BootState {
  bool isInitialized = false;
  bool isInitializing = false;
  std::int32_t stepCounter = 0;
  bool isLogEnabled = false;
  std::exception_ptr failure;
  std::shared_ptr<mainfsm::IGameScreens> screens;
  std::function<void()> runtimeUiInit;
  float buttonTutorialDelay = 0;
};

BootState& Boot() { return engine::World::Current().GetExtension<BootState>(); }

// Counts even while the start-up log is off, so StepCounter tells how far a silent run got. On a
// first run InitializeAsync takes step 1 and the sequence goes on from 2.
void CountStep() {
  auto& s = Boot();
  ++s.stepCounter;
  GameBootstrapper::StartupLog("GameStarter:: InitializeAsync Step " + std::to_string(s.stepCounter));
}

// Whole seconds since the Unix epoch, with the fraction cut off: a time 1.5 seconds after the
// epoch gives 1. That is the same unit as std::time, which the flag attributes use beside it.
std::int64_t UnixSeconds(const foundation::utilities::DateTime& t) {
  return (t.Ticks() - foundation::utilities::DateTime::UnixEpochTicks) /
         foundation::utilities::DateTime::TicksPerSecond;
}

// The lambdas capture nothing, so the machine can keep them long after the start-up has ended. The
// create pair makes a scope at each call; the find pair makes none and answers null when no scope
// of that type is registered.
mainfsm::GameScopeFactory MakeScopeFactory() {
  mainfsm::GameScopeFactory f;
  f.createMainMenuScope = [] { return static_cast<engine::di::LifetimeScope*>(MainMenuLifetimeScope::CreateScope()); };
  f.createLevelScope = [] { return static_cast<engine::di::LifetimeScope*>(LevelLifetimeScope::CreateScope()); };
  f.findMainMenuScope = []() -> engine::di::LifetimeScope* {
    MainMenuLifetimeScope* s = nullptr;
    return ServiceLocator::TryGetScope(s) ? s : nullptr;
  };
  f.findLevelScope = []() -> engine::di::LifetimeScope* {
    LevelLifetimeScope* s = nullptr;
    return ServiceLocator::TryGetScope(s) ? s : nullptr;
  };
  return f;
}

engine::Task<> RunSequence() {
  auto& state = Boot();
  CountStep();
  // Set before the first wait of the sequence, so a second InitializeAsync call in a later frame
  // sees the run and turns back.
  state.isInitializing = true;
  engine::Time::SetTimeScale(1);
  CountStep();
  // Number and date texts are culture-invariant throughout (engine/text); the C locale is the
  // invariant one for the rest, on this thread and for the threads made later.
  std::locale::global(std::locale::classic());
  CountStep();
  // A hook replaces the whole default branch, the provider creation included, so whoever sets one
  // has to supply the loading screens' provider too if it is wanted. Without a hook, a provider is
  // made just when none serves that screen category yet.
  if (state.runtimeUiInit) {
    state.runtimeUiInit();
  } else {
    ui::runtime::RuntimeUI::Init();
    // The loading screens' provider, kept for the whole run.
    if (!ui::screens::ScreenNavigator::FindProvider(ui::screens::GlobalScreenType::MenuLoadingScreen.Category()))
      ui::screens::ScreenProviderContainer::CreateGlobalProvider();
  }
  CountStep();
  // No developer console in a release of this game: nothing to hide.
  CountStep();
  // The scope registers itself on its own time, so the sequence looks again once a frame. The
  // services further down are resolved from it, and one that is not there has its step skipped
  // instead of stopping the start-up.
  MainLifetimeScope* mainScope = nullptr;
  while (!ServiceLocator::TryGetScope(mainScope)) co_await engine::NextFrame();
  // Only a root object survives scene loads: the scope leaves its container object first.
  mainScope->GetTransform()->SetParent(nullptr, true);
  engine::SceneManager::Instance().DontDestroyOnLoad(mainScope->GetGameObject());
  engine::Ref<engine::di::LifetimeScope> scope(mainScope);
  CountStep();
  // Started but not awaited: the level data may still be loading while the later steps run, and
  // the end of the start-up does not mean that the cache is full.
  core::level::LevelDataCache::CacheAsync().Forget();
  CountStep();
  std::shared_ptr<services::analytics::FirebaseAnalyticsProvider> firebase;
  if (ServiceLocator::TryResolveFromScope(scope, firebase)) {
    // Bounded wait: when the time runs out the sequence goes on to the next line as it would after
    // a success.
    co_await GameBootstrapper::AwaitAnalyticsStart(firebase->InitializeAsync());
    services::analytics::AppsFlyerIdObtainer::Initialize();
  }
  services::native::NativePlugins::Initialize();
  CountStep();
  std::shared_ptr<services::ads::IAdService> ads;
  if (ServiceLocator::TryResolveFromScope(scope, ads)) ads->Initialize();
  CountStep();
  // Last moment at which SetScreens has an effect on this run: the machine is given the pointer
  // here, and a later change to the boot state does not reach it.
  if (!state.screens) state.screens = std::make_shared<PlainGameScreens>();
  auto machine = std::make_shared<mainfsm::MainGameFSM>(MakeScopeFactory(), state.screens);
  machine->StartFSM();
  std::shared_ptr<LoadingProgressHost> progressHost;
  if (ServiceLocator::TryResolveFromScope(scope, progressHost)) {
    // The machine holds the host weakly, so the sink does not prolong the host's life, and a
    // report made after the host is gone is dropped.
    std::weak_ptr<LoadingProgressHost> host = progressHost;
    machine->Progress = [host](float p) {
      if (auto h = host.lock()) h->Report(p);
    };
  }
  std::shared_ptr<ICoreService> core;
  // From here on the rest of the game can reach the machine. CoreService keeps a shared pointer to
  // it, which outlasts the local one in this coroutine.
  if (ServiceLocator::TryResolveFromScope(scope, core)) core->SetGameFSM(machine);
  CountStep();
  std::shared_ptr<services::featureflags::IFeatureFlagService> flags;
  if (ServiceLocator::TryResolveFromScope(scope, flags)) {
    // A version that cannot be read arrives here as -1 and is passed on as it is; the start-up
    // does not stop for it.
    const std::int32_t version = GameBootstrapper::VersionToInteger(engine::Application::Version());
    const std::string country = services::native::CountryInfo::GetCountry();
    auto& user = foundation::localdata::Storage::GetData<core::records::UserData>();
    const std::int64_t createdSeconds = UnixSeconds(user.AccountCreationDate());
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // The device id is the engine's salted hash of the machine id; it is sent, never logged.
    auto attributes = services::featureflags::FeatureFlagService::StartupAttributes(
        engine::sdk::device::DeviceInfo::Facts().deviceUniqueIdentifier, country, version, createdSeconds, now);
    (void)co_await flags->InitializeAsync(std::move(attributes));
  }
  // Every record is in the store after a first run, whatever the run goes on to show.
  core::records::LoadPlayerRecords();
  CountStep();
  auto& settings = foundation::localdata::Storage::GetData<core::records::LocalSettingsData>();
  core::records::LocalSettingsSource settingsSource;
  // The device lookup is made when the stored level calls for it, and its result is saved for
  // later runs. The level is read from the source again below, after this block, with the default
  // standing in when there is none.
  if (services::quality::DeviceQualityResolver::NeedsLookup(settingsSource.GraphicsQualityLevel())) {
    engine::Debug::Log("Setting graphics quality level");
    co_await services::quality::DeviceQualityResolver::InitializeModelList();
    const services::contracts::QualityLevel level = co_await services::quality::DeviceQualityResolver::GetQuality();
    settings.SetGraphicsQualityLevel(level);
    settings.SaveData();
    engine::Debug::Log("QualityLevel: " + std::string(services::contracts::ToString(level)));
  }
  co_await engine::NextFrame();
  co_await services::quality::DeviceQualityResolver::ChangeGraphicsAsync(
      settingsSource.GraphicsQualityLevel().value_or(services::quality::DeviceQualityResolver::DefaultQualityLevel));
  CountStep();
  foundation::utilities::MainThreadDispatcher::InitForRuntime();
  // Counted by hand because the last line says LAST in place of a number. A first run with no
  // other InitializeAsync call ends at 14: one step there, twelve CountStep calls here, and this
  // one.
  ++state.stepCounter;
  GameBootstrapper::StartupLog("GameStarter:: InitializeAsync Step LAST");
  // Set after the last wait, so whoever polls the flag goes on when the whole sequence is done.
  state.isInitialized = true;
  state.isInitializing = false;
}

}  // namespace

bool GameBootstrapper::IsInitialized() { return Boot().isInitialized; }
bool GameBootstrapper::IsInitializing() { return Boot().isInitializing; }
std::int32_t GameBootstrapper::StepCounter() { return Boot().stepCounter; }
std::exception_ptr GameBootstrapper::LastFailure() { return Boot().failure; }
bool GameBootstrapper::IsLogEnabled() { return Boot().isLogEnabled; }
void GameBootstrapper::SetLogEnabled(bool enabled) { Boot().isLogEnabled = enabled; }
void GameBootstrapper::SetScreens(std::shared_ptr<mainfsm::IGameScreens> screens) {
  Boot().screens = std::move(screens);
}
void GameBootstrapper::SetRuntimeUiInit(std::function<void()> init) { Boot().runtimeUiInit = std::move(init); }

void GameBootstrapper::StartupLog(std::string_view line) {
  if (Boot().isLogEnabled) engine::Debug::Log(line);
}

// Returns at once when the start-up is done or still running, so its end alone does not prove that
// the game is ready; pair it with WaitForInitialize. The step is counted before that test, so
// repeated calls raise the counter too. After a failure both flags are false, and a new call
// clears the old failure and runs the sequence from its beginning.
engine::Task<> GameBootstrapper::InitializeAsync() {
  auto& state = Boot();
  CountStep();
  if (state.isInitialized || state.isInitializing) co_return;
  state.failure = nullptr;
  try {
    co_await RunSequence();
  } catch (...) {
    // A failed step must not leave the process "initialising" for ever: waiters would hang.
    auto* s = engine::World::Current().FindExtension<BootState>();
    // The state is looked up afresh, without creating one, because the world may have changed
    // during the waits; with none found there is nobody to tell.
    if (s) {
      s->isInitializing = false;
      s->failure = std::current_exception();
    }
    // The direct caller gets the exception here, while other waiters get the stored copy from
    // WaitForInitialize.
    throw;
  }
}

// Needs a start made by someone: before one there is neither success nor failure, and the loop
// keeps waiting. A failure is rethrown to each waiter that polls before a new attempt clears it.
engine::Task<> GameBootstrapper::WaitForInitialize() {
  for (;;) {
    auto& s = Boot();
    if (s.isInitialized) co_return;
    if (!s.isInitializing && s.failure) std::rethrow_exception(s.failure);
    co_await engine::NextFrame();
  }
}

// A start that has already succeeded costs no frame. The budget is counted in unscaled time, so a
// changed time scale neither stretches nor shortens it.
engine::Task<> GameBootstrapper::AwaitAnalyticsStart(engine::Task<> start) {
  double budget = kAnalyticsBudgetSeconds;
  while (start.Status() != engine::TaskStatus::Succeeded) {
    co_await engine::NextFrame();
    budget -= engine::Time::UnscaledDeltaTime();
    if (budget <= 0) {
      engine::Debug::LogError("Firebase check dependencies could not complete in 6 seconds");
      break;
    }
  }
  // A failed start costs the whole budget too; its failure was the provider's to log.
  if (start.IsFaulted()) (void)start.Error();
}

void GameBootstrapper::RunAfterInitialize(std::function<void()> action) {
  // The action is a parameter and not a capture: the lambda object is gone once this statement
  // ends, while parameters live in the coroutine's own frame across its waits. If the start-up
  // fails, the exception leaves before the action is run.
  [](std::function<void()> run) -> engine::Task<> {
    engine::Task<> start = InitializeAsync();
    co_await start;
    // A call made while the sequence runs returns at once: wait for the real end.
    co_await WaitForInitialize();
    if (run) run();
  }(std::move(action))
                                       .Forget();
}

// Packs a dotted version into one number, three decimal digits per part, so that versions compare
// as integers while the later parts stay below 1000. "1.2.3" goes 1, then 1002, then 1002003. The
// number of parts matters: "1.2" gives 1002, far below "1.2.0" with 1002000.
std::int32_t GameBootstrapper::VersionToInteger(std::string_view version) {
  std::int64_t result = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = version.find('.', start);
    const std::string_view part =
        version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part has to be a number: "2b" stops early and fails, and so does the empty part in
    // "1..2", after a trailing dot or in an empty version.
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
      engine::Debug::LogError("Error converting part to integer: " + std::string(part));
      return -1;
    }
    result = result * 1000 + value;
    if (result > std::numeric_limits<std::int32_t>::max() || result < std::numeric_limits<std::int32_t>::min()) {
      engine::Debug::LogError("Error converting part to integer: " + std::string(part));
      return -1;
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return static_cast<std::int32_t>(result);
}

// Reads the world's copy, so a delay written straight to the level screen does not show up here.
float LevelScreenSettings::ButtonTutorialDelay() { return Boot().buttonTutorialDelay; }
void LevelScreenSettings::SetButtonTutorialDelay(float seconds) {
  Boot().buttonTutorialDelay = seconds;
  // The level screen reads its own: both say the same.
  ui::hud::LevelScreen::ButtonTutorialDelay = seconds;
}

}  // namespace game::startup

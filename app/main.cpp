#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/links/link_opener.h"
#include "app/newplayer/scripted_tutorial_player.h"
#include "app/options/options.h"
#include "app/racerun/race_run.h"
#include "app/racerun/race_window.h"
#include "app/types/types.h"
#include "core/level/runtime/level_start_context.h"
#include "game/mainfsm/game_state.h"
#include "game/mainfsm/main_game_fsm.h"
#include "core/records/level_local_data.h"
#include "core/records/local_settings_data.h"
#include "core/records/user_data.h"
#include "core/scenes/scene_loader.h"
#include "game/startup/game_bootstrapper.h"
#include "game/startup/game_scopes.h"
#include "race/contracts/race_events.h"
#include "game/startup/game_starter_behaviour.h"
#include "game/startup/plain_game_screens.h"
#include "engine/sdk/ads/ad_mediation.h"
#include "engine/sdk/device/device_info.h"
#include "foundation/fsm/base_fsm.h"
#include "foundation/localdata/storage.h"
#include "race/level/level_race.h"
#include "race/wiring/navigator_race_screens.h"
#include "tutorial/data/tutorial_local_data.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/frame_pacing.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/render_system.h"
#include "engine/serialization/project_settings.h"
#include "engine/startup/start_engine.h"
#include "devtools/weather/weather.h"
#include "engine/tasks/background_jobs.h"
#include "engine/window/window.h"
#include "ui/runtime/runtime_ui.h"
#if GAME_DEV_TOOLS
#include "devtools/console/debug_console.h"
#include "devtools/leveldebug/level_debug_screen.h"
#include "devtools/panels/debug_panels.h"
#include "devtools/sandbox/sandbox.h"
#include "devtools/testsuite/test_suite.h"
#endif

namespace {

constexpr int kSettleFramesBeforePicture = 5;

using app::options::Options;

using game::startup::GameStarterBehaviour;

// The game's scenes come from content; the run prints what loads, each state change and the
// loading progress.
void PrepareGame(engine::World& world) {
  core::scenes::SceneLoader::RegisterMainScenesFromContent();
  world.Scenes().sceneLoaded.Subscribe(
      [](engine::Scene* s, engine::LoadSceneMode) { std::printf("scene loaded: %s\n", s->Name().c_str()); });
  foundation::fsm::BaseFSM<game::mainfsm::GameState>::OnAnyStateEntered.Subscribe(
      [](const game::mainfsm::GameState& state) { std::printf("state: %s\n", state.EnumName().c_str()); });
  auto screens = std::make_shared<game::startup::PlainGameScreens>();
  screens->onProgress = [](float p) { std::printf("progress: %g\n", static_cast<double>(p)); };
  screens->onScreen = [](const std::string& what) { std::printf("screen: %s\n", what.c_str()); };
  game::startup::GameBootstrapper::SetScreens(screens);
}

// A development build's window has the debug console; a release package has none to install.
void InstallDeveloperTools(engine::World& world) {
#if GAME_DEV_TOOLS
  world.GetExtension<devtools::console::DebugConsole>();
  world.GetExtension<devtools::panels::DebugPanels>();
  world.GetExtension<devtools::leveldebug::LevelDebugScreen>();
  devtools::testsuite::RegisterTestSuiteTypes();
  devtools::sandbox::RegisterSandboxTypes();
  devtools::sandbox::GraphicsStateCollector::StartAutoTrackingIfAsked();
  std::printf("debug: F1 or a three-finger tap opens the debug console, F2 the level debug screen\n");
#else
  (void)world;
#endif
}

// The player the run starts as and how its test ads end; the records are saved so the run is
// the same from a fresh folder. Every run, a race's too.
void PreparePlayer(engine::World& world, const Options& options) {
  if (options.ads) world.GetExtension<engine::sdk::ads::AdMediation>().SetScriptedOutcome(*options.ads);
  using foundation::localdata::Storage;
  if (options.newPlayer) {
    auto& levels = Storage::GetData<core::records::LevelLocalData>();
    levels.currentSeriesIndex = 0;
    levels.currentLevelIndex = 0;
    levels.SaveData();
    auto& tutorials = Storage::GetData<tutorial::data::TutorialLocalData>();
    tutorials.SetDefaultData(tutorials);
    tutorials.SaveData();
  } else if (options.returningPlayer) {
    auto& tutorials = Storage::GetData<tutorial::data::TutorialLocalData>();
    for (const char* id : {"ControllerSelection", "NewUserOpening", "OvertakeExplanation"})
      if (!tutorials.AreAllCompleted({id})) tutorials.MarkCompleted(id);
  }
}

// One frame of the game clock. While work is out on the worker threads (the flags' cache read),
// a frame lasts at least its own length of real time: frames that go by faster would spend the
// run's deadline before the work is back.
void StepHeadless(engine::World& world, float dt) {
  engine::WaitForBackgroundJobs(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<float>(dt)));
  world.Step(dt);
}

// A run cut short may leave the start-up with work on a worker thread (the flags' cache read):
// it is let finish before the world goes, so nothing resumes into a world that has ended.
void DrainStartup(engine::World& world) {
  for (int i = 0; i < 6000 && game::startup::GameBootstrapper::IsInitializing(); ++i) {
    StepHeadless(world, 1.0f / 60.0f);
    std::this_thread::yield();
  }
}

// The records the run ends with, and whether they reached the data folder: a store still holding
// changes it could not write says which of them are only in memory. True when all are saved.
bool PrintSaved(std::string& closing) {
  using foundation::localdata::Storage;
  const auto& levels = Storage::GetData<core::records::LevelLocalData>();
  const auto& user = Storage::GetData<core::records::UserData>();
  const auto& settings = Storage::GetData<core::records::LocalSettingsData>();
  auto& tutorials = Storage::GetData<tutorial::data::TutorialLocalData>();
  // Saving a store with nothing left to write does nothing and succeeds.
  const bool protectedSaved = engine::prefs::ProtectedPlayerPrefs::Shared().Save();
  const bool plainSaved = engine::prefs::PlayerPrefs::Shared().Save();
  auto stored = [&](const auto& record) { return record.Encrypt() ? protectedSaved : plainSaved; };
  char buffer[256];
  std::vector<std::pair<std::string, bool>> parts;
  std::snprintf(buffer, sizeof buffer, "level series %d, level %d, loops %d", levels.currentSeriesIndex,
                levels.currentLevelIndex, levels.levelLoopCount);
  parts.emplace_back(buffer, stored(levels));
  parts.emplace_back("car " + user.lastSelectedVehicleId, stored(user));
  parts.emplace_back(std::string("quality ") +
                         (settings.graphicsQualityLevel ? std::to_string(*settings.graphicsQualityLevel) : "none"),
                     stored(settings));
  parts.emplace_back(
      std::string("start tutorials ") +
          (tutorials.AreAllCompleted({"ControllerSelection", "NewUserOpening", "OvertakeExplanation"}) ? "done"
                                                                                                       : "not done"),
      stored(tutorials));
  std::string saved, notSaved;
  for (const auto& [text, ok] : parts) {
    std::string& list = ok ? saved : notSaved;
    list += (list.empty() ? "" : "; ") + text;
  }
  if (notSaved.empty()) {
    closing += "saved: " + saved + "\n";
    return true;
  }
  closing += "not saved (see the log): " + notSaved + (saved.empty() ? "" : "; saved: ") + saved + "\n";
  return false;
}

// Headless: the game clock advances a fixed frame at a time, as fast as the machine goes. The
// lines that say how the run ended go to `closing`, printed once the world is gone: the game's
// teardown logs too, and the last line of a run is its result.
int RunHeadless(engine::World& world, const Options& options, std::string& closing) {
  auto& render = world.GetExtension<engine::render::RenderSystem>();
  engine::sdk::device::DeviceInfo::SetGraphicsDevice(render.GraphicsVendor(), render.GraphicsRenderer());
  auto op = world.Scenes().LoadSceneAsync("Starter");
  const float dt = 1.0f / 60.0f;
  // Without --frames the run lasts until the start-up has arrived (the menu, or a new player's
  // first level), at most ten minutes of game time.
  const long long limit = options.framesGiven ? options.frames : 36000;
  // A new player's start tutorials are played by a scripted player, who taps what they ask for
  // and drives between them; each step shown and completed is one line.
  app::newplayer::ScriptedTutorialPlayer player([](const std::string& line) { std::printf("%s\n", line.c_str()); });
  auto step = [&] {
    StepHeadless(world, dt);
    player.Step();
  };
  for (long long i = 0; i < limit && !engine::Application::QuitRequested(); ++i) {
    step();
    if (!options.framesGiven && GameStarterBehaviour::RunOutcome() != GameStarterBehaviour::Outcome::Running) break;
  }
  // A new player's run goes on through the start tutorials (at most five minutes of game time);
  // they start with the first level's race.
  bool tutorialsDone = false;
  if (!options.framesGiven && GameStarterBehaviour::RunOutcome() == GameStarterBehaviour::Outcome::TutorialLevel) {
    for (int i = 0; i < 18000 && !engine::Application::QuitRequested(); ++i) {
      step();
      if ((tutorialsDone = app::newplayer::ScriptedTutorialPlayer::StartTutorialsDone())) break;
    }
  }
  // The frame the run arrives in is drawn before its last screen change (the loading screen
  // going): a few more frames so the picture shows what the player sees.
  if (!options.screenshot.empty() && !options.framesGiven)
    for (int i = 0; i < kSettleFramesBeforePicture; ++i) step();
  if (!options.screenshot.empty() && !render.SaveScreenshot(options.screenshot)) {
    DrainStartup(world);
    return 1;
  }
  std::printf("ran %lld frames, %.2f s of game time, %zu objects\n", static_cast<long long>(engine::Time::FrameCount()),
              engine::Time::TimeAsDouble(), world.ObjectCount());
  if (op.Failed()) {
    std::printf("the start scene failed to load\n");
    DrainStartup(world);
    return 1;
  }
  // A short run is allowed to end before the start scene is in (it takes a couple of frames).
  if (!op.IsDone()) std::printf("the run ended before the start scene had finished loading\n");
  DrainStartup(world);
  // Progress that did not reach the data folder fails the run, wherever it arrived.
  const int savedStatus = PrintSaved(closing) ? 0 : 1;
  switch (GameStarterBehaviour::RunOutcome()) {
    case GameStarterBehaviour::Outcome::MainMenu: closing += "arrived: the main menu is ready\n"; return savedStatus;
    case GameStarterBehaviour::Outcome::TutorialLevel:
      if (tutorialsDone || app::newplayer::ScriptedTutorialPlayer::StartTutorialsDone()) {
        closing += "arrived: the start tutorials are done\n";
        return savedStatus;
      }
      if (options.framesGiven) {
        closing += "arrived: the first tutorial level is loaded\n";
        return savedStatus;
      }
      closing += "the start tutorials did not end in time\n";
      return 1;
    case GameStarterBehaviour::Outcome::Failed: closing += "the start-up failed\n"; return 1;
    case GameStarterBehaviour::Outcome::Running: break;
  }
  if (options.framesGiven) return savedStatus;
  closing += "the start-up did not arrive in time\n";
  return 1;
}

// Windowed: the real clock drives the frame. One frame of the window: false once the window
// closes or the frames asked for have run; the picture asked for is of the last frame (its
// result in exitCode).
class WindowFrames {
 public:
  WindowFrames(engine::World& world, engine::window::Window& window, const Options& options)
      : _world(world),
        _window(window),
        _options(options),
        _render(world.GetExtension<engine::render::RenderSystem>()),
        _pipeline(world.GetExtension<engine::render::RenderPipelineSettings>()),
        _last(std::chrono::steady_clock::now()) {}

  bool Step(int& exitCode) {
    if (engine::Application::QuitRequested() || !_window.PumpEvents()) {
      engine::Application::Quit();
      // Closed: the picture is drawn once more, as the last frame looked.
      if (!_options.screenshot.empty()) {
        Frame();
        if (!_render.SaveScreenshot(_options.screenshot)) exitCode = 1;
      }
      return false;
    }
    const auto now = Frame();
    if (_options.framesGiven && ++_frame >= _options.frames) {
      if (!_options.screenshot.empty() && !_render.SaveScreenshot(_options.screenshot)) exitCode = 1;
      return false;
    }
    _window.Present();
    std::this_thread::sleep_for(
        engine::render::FrameWait(now, std::chrono::steady_clock::now(), _pipeline.targetFrameRate));
    return true;
  }
  // The renderer's GL objects go while the window's context still exists.
  ~WindowFrames() { _render.SetBackend(nullptr); }

 private:
  std::chrono::steady_clock::time_point Frame() {
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - _last).count();
    _last = now;
    _world.Step(dt);
    return now;
  }

  engine::World& _world;
  engine::window::Window& _window;
  const Options& _options;
  engine::render::RenderSystem& _render;
  const engine::render::RenderPipelineSettings& _pipeline;
  std::chrono::steady_clock::time_point _last;
  long long _frame = 0;
};

int RunWindowed(engine::World& world, engine::window::Window& window, const Options& options) {
  auto& render = world.GetExtension<engine::render::RenderSystem>();
  engine::sdk::device::DeviceInfo::SetGraphicsDevice(render.GraphicsVendor(), render.GraphicsRenderer());
  // The screens are played with their buttons; Esc is the pause button's shortcut.
  app::racerun::RaceWindowView view;
  world.Scenes().LoadSceneAsync("Starter");
  WindowFrames frames(world, window, options);
  int rc = 0;
  while (frames.Step(rc)) {
  }
  return rc;
}

// A level's race in a window, driven with the keyboard.
int RunRaceWindowed(engine::World& world, engine::window::Window& window, const Options& options) {
  auto& render = world.GetExtension<engine::render::RenderSystem>();
  engine::sdk::device::DeviceInfo::SetGraphicsDevice(render.GraphicsVendor(), render.GraphicsRenderer());
  WindowFrames frames(world, window, options);
  return app::racerun::RunRaceInWindow(*options.race, !options.noTraffic,
                                       [&frames](int& exitCode) { return frames.Step(exitCode); });
}

// One run in the world given; the headless start-up's closing lines go to `closing`.
int Run(engine::World& world, const Options& options, std::string& closing) {
  if (options.race && *options.race == "list") {
    engine::StartEngine(world, {});
    return app::racerun::RunRaceList(world);
  }
  if (!options.headless) {
    if (auto window = engine::window::Window::Open("Laneweave", 1280, 720)) {
      engine::StartEngine(world, {.window = window.get()});
      app::links::LinkOpener links(/*windowed=*/true);
      world.GetExtension<devtools::weather::GameSceneWeather>();
      InstallDeveloperTools(world);
      PrepareGame(world);
      PreparePlayer(world, options);
      game::startup::LevelLifetimeScope::InstallRace();
      if (options.race) return RunRaceWindowed(world, *window, options);
      return RunWindowed(world, *window, options);
    }
    std::printf("No usable display: running headless.\n");
  }
  // Pictures only when one is asked for: drawing costs time a plain run does not need.
  engine::StartEngine(world, {.offscreenRendering = !options.screenshot.empty()});
  world.GetExtension<devtools::weather::GameSceneWeather>();
  // Headless, a race is played by the scripted driver on the game clock.
  if (options.race) {
    PreparePlayer(world, options);
    app::racerun::HeadlessRaceRunOptions race;
    race.withTraffic = !options.noTraffic;
    race.screenshot = options.screenshot;
    if (options.framesGiven) race.frames = options.frames;
    return app::racerun::RunHeadlessRace(world, *options.race, race);
  }
  PrepareGame(world);
  PreparePlayer(world, options);
  game::startup::LevelLifetimeScope::InstallRace();
  app::links::LinkOpener links(/*windowed=*/false);
  return RunHeadless(world, options, closing);
}

}  // namespace

int main(int argc, char** argv) {
  engine::Application::SetProductName("Laneweave");
  // Line by line, so the run's own lines and the log keep their order in a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const bool noDisplay = app::options::HeadlessByDefault(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                                         std::getenv("SDL_VIDEODRIVER"));
  const auto parsed = app::options::Parse(std::vector<std::string_view>(argv + 1, argv + argc), noDisplay);
  if (parsed.error) {
    std::fprintf(stderr, "laneweave: %s\n\n%s", parsed.error->c_str(), app::options::Usage().c_str());
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) {
    std::printf("%s", app::options::Usage().c_str());
    return 0;
  }
  if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);
  engine::serialization::LoadProjectSettings(engine::Application::ContentPath() + "/project_settings.json");
  app::RegisterGameTypes();
  // Every race screen shown or hidden, in a window and headless.
  race::wiring::NavigatorRaceScreens::onScreen = [](const std::string& what) {
    std::printf("screen: %s\n", what.c_str());
  };
  ui::runtime::RuntimeUI::onToast = [](const std::string& text) { std::printf("toast: %s\n", text.c_str()); };
  std::string closing;
  int rc = 0;
  {
    engine::World world;
    if (options.seed) world.SetRandomSeed(*options.seed);
    rc = Run(world, options, closing);
    // Every run ends as a closing app does: the SDKs write what they still hold (the event logs)
    // before the world goes.
    engine::Application::Quit();
  }
  std::fputs(closing.c_str(), stdout);
  return rc;
}

/*
 * Plays a race in a real SDL window on an X server started for the test, and compares the pause
 * and defeat screens with stored pictures. SetUp builds in a fixed order: display, environment,
 * window, engine, game; TearDown takes the window down before the display. Frame is the heart of
 * it: it pumps SDL's events, steps the world and presents, and both Click and the waits are built
 * on it. Where Xvfb is not installed the test is skipped.
 */
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/racerun/race_window.h"
#include "app/racerun/tests/race_lookups.h"
#include "app/types/types.h"
#include "core/records/level_local_data.h"
#include "core/scenes/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/testing/golden_image.h"
#include "engine/serialization/project_settings.h"
#include "engine/startup/start_engine.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/window.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "game/mainfsm/game_state.h"
#include "game/mainfsm/main_game_fsm.h"
#include "game/startup/core_service.h"
#include "game/startup/game_scopes.h"
#include "game/startup/game_starter_behaviour.h"
#include "race/contracts/race_state_type.h"
#include "race/level/level_race.h"
#include "tutorial/data/tutorial_local_data.h"
#include "ui/garage/garage_vehicle_selector_screen.h"
#include "ui/hud/level_screen.h"
#include "ui/screens/level_pause_screen.h"
#include "ui/screens/main_menu_screens.h"
#include "ui/screens/race_result_screens.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"

namespace app::racerun {
namespace {

using foundation::injection::ServiceLocator;
using game::mainfsm::GameState;
using race::contracts::RaceStateType;
using race::level::LevelRaceStateManager;
using race_lookups::InState;
using race_lookups::Machine;
using race_lookups::Race;
using race_lookups::Screen;
using ui::screens::LevelScreenType;
namespace golden = engine::render::testing;

// The display, the window, the clicks' conversion and the stored pictures all share this size; a
// change here needs new pictures.
constexpr int kWidth = 1280, kHeight = 720;

// Tries the directories of PATH in turn, passing over empty entries. "/usr/local/bin:/usr/bin" is
// taken as two directories, the second being the last because no colon follows it.
bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) break;
    rest = rest.substr(colon + 1);
  }
  return false;
}

// A virtual X display of the window's size, for this test only.
class VirtualDisplay {
 public:
  bool Start() {
    // Tries the numbers from 90 to 189 until a server runs. A failed try leaves _pid at -1, which
    // is what lets the loop go on to the next number.
    for (int n = 90; n < 190 && _pid <= 0; ++n) {
      // An X server holds its number with this lock file, so the number is taken.
      if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      const std::string display = ":" + std::to_string(n);
      _pid = fork();
      if (_pid == 0) {
        // This is the child process: the server's messages are kept out of the test's output.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr);
        // Reached only when execlp failed. _exit ends the child without running the test program's
        // exit handlers or flushing its buffers a second time.
        _exit(127);
      }
      // The server is up once its socket is there (it takes real time; nothing of the game runs).
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      // Waits at most 100 times 50 ms, five seconds, for each number.
      for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
        int status = 0;
        // The server ended by itself and has been collected here. Setting _pid to -1 keeps Stop
        // from signalling a process id that may by now belong to another program.
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
          _pid = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      // A server that is alive but made no socket in time is stopped before the next number is
      // tried.
      if (_pid > 0 && std::filesystem::exists(socket)) _display = display;
      else Stop();
    }
    return !_display.empty();
  }
  void Stop() {
    if (_pid > 0) {
      // Waiting after the signal collects the child, so no zombie is left. With _pid back at -1 a
      // second call does nothing, which the destructor relies on after TearDown.
      kill(_pid, SIGTERM);
      waitpid(_pid, nullptr, 0);
    }
    _pid = -1;
  }
  ~VirtualDisplay() { Stop(); }
  [[nodiscard]] const std::string& Display() const { return _display; }

 private:
  // Above zero while there is a server to stop.
  pid_t _pid = -1;
  std::string _display;
};

// Mesa's GL driver keeps state SDL does not free with the window: pinned, it stays reachable.
void KeepGlDriversLoaded() {
  // Walks the libraries loaded in this process. RTLD_NOLOAD loads nothing new and only takes hold
  // of what is there, and RTLD_NODELETE keeps it mapped until the process ends.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero tells dl_iterate_phdr to go on to the next library.
        return 0;
      },
      nullptr);
}

// The game in a real window on a virtual X display, played with mouse clicks that arrive as SDL
// events, as a person's would.
class XvfbWindowTest : public engine::testing::WorldFixture {
 protected:
  // The skip and the fatal assertions only return from SetUp. GoogleTest still calls TearDown
  // afterwards, so that one must cope with a fixture built halfway.
  void SetUp() override {
    if (!OnPath("Xvfb"))
      GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it): the window test did not run";
    ASSERT_TRUE(display.Start()) << "Xvfb did not start";
    // Copied into a string, because the pointer from getenv need not stay valid after the setenv
    // below.
    if (const char* previous = std::getenv("DISPLAY")) previousDisplay = previous;
    setenv("DISPLAY", display.Display().c_str(), 1);
    // SDL reads both variables when its video part starts, so they must be set before the window
    // is opened.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    window = engine::window::Window::Open("Laneweave", kWidth, kHeight);
    ASSERT_NE(window, nullptr) << "no window on the virtual display";
    // The engine gets a plain pointer; the fixture goes on owning the window.
    engine::StartEngine(*world, {.window = window.get()});
    engine::serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json");
    app::RegisterGameTypes();
    core::scenes::SceneLoader::RegisterMainScenesFromContent();
    game::startup::LevelLifetimeScope::InstallRace();
    auto& tutorials = foundation::localdata::Storage::GetData<tutorial::data::TutorialLocalData>();
    for (const char* id : {"ControllerSelection", "NewUserOpening", "OvertakeExplanation"}) tutorials.MarkCompleted(id);
    // The pace keeper: nobody drives, so it is lost after its cooldown.
    auto& levels = foundation::localdata::Storage::GetData<core::records::LevelLocalData>();
    levels.currentSeriesIndex = 1;
    levels.currentLevelIndex = 4;
    view = std::make_unique<RaceWindowView>();
  }
  void TearDown() override {
    view.reset();
    if (window) {
      // Has to come before the window closes, while the driver is still loaded and can be found.
      KeepGlDriversLoaded();
      // The render backend is let go while the window it draws to still exists.
      world->GetExtension<engine::render::RenderSystem>().SetBackend(nullptr);
      window.reset();
    }
    unsetenv("SDL_VIDEODRIVER");
    if (previousDisplay) setenv("DISPLAY", previousDisplay->c_str(), 1);
    else unsetenv("DISPLAY");
    // The server is stopped after its client, the window, has gone.
    display.Stop();
    engine::Layers::ResetToDefaults();
  }

  // One frame of the window: its events, the world, the picture shown.
  bool Frame() {
    // Events are taken in before the world steps, so a click pushed beforehand counts in this very
    // frame. On false no frame is run, and the false goes on to the caller.
    if (!window->PumpEvents()) return false;
    Frames(1);
    window->Present();
    return true;
  }
  bool FramesUntilDone(const std::function<bool()>& done, int maxFrames) {
    // The condition is asked again after the last frame, so one met right at the limit still
    // counts.
    for (int i = 0; i < maxFrames && !done(); ++i) {
      if (!Frame()) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // the start-up's workers
    }
    return done();
  }
  // A left click on the middle of the button as the window shows it, through SDL's queue.
  void Click(engine::Component* target) {
    ASSERT_NE(target, nullptr);
    auto* rect = target->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const engine::Vector2 at = rect->CanvasRect().center() * rect->GetCanvas()->ScaleFactor();
    // The canvas counts y from the bottom: 100 there becomes 720 - 1 - 100 = 619 in the window.
    const int x = static_cast<int>(at.x), y = kHeight - 1 - static_cast<int>(at.y);  // SDL's y runs down
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    // The pointer gets a frame of its own at the button before the press, and the press one before
    // the release.
    ASSERT_TRUE(Frame());
    // SDL_Event is a union, so the motion's fields are cleared before the button's are filled in.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    ASSERT_TRUE(Frame());
    // The release reuses the press event, so it lands at the same place with only its type and
    // state changed.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    // The first of these frames delivers the release; after all three the caller can check the
    // outcome at once.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
  }
  // The window's picture against its golden; the race under the screens moves a little from
  // machine to machine, so a few pixels may differ more than the screens' own.
  void ExpectPicture(const std::string& name) {
    Frames(1);
    // Read before Present, because the contents of a GL back buffer are undefined once it has been
    // swapped.
    auto image = world->GetExtension<engine::render::RenderSystem>().ReadPixels();
    window->Present();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, kWidth);
    EXPECT_TRUE(golden::MatchesGolden(*image, "app/racerun/tests/golden/" + name + ".png", {24, 0.03}));
  }

  // Declared before the window and so destroyed after it, whatever TearDown did.
  VirtualDisplay display;
  // Optional, because an unset DISPLAY is not the same as an empty one.
  std::optional<std::string> previousDisplay;
  std::unique_ptr<engine::window::Window> window;
  std::unique_ptr<RaceWindowView> view;
};

TEST_F(XvfbWindowTest, ClicksPauseAndResumeAndPlayARaceToItsResultAndOn) {
  world->Scenes().LoadSceneAsync("Starter");
  ASSERT_TRUE(FramesUntilDone(
      [] {
        // A failed start ends this wait too; the MainMenu check is what tells it from a good one.
        return game::startup::GameStarterBehaviour::RunOutcome() !=
               game::startup::GameStarterBehaviour::Outcome::Running;
      },
      3000));
  ASSERT_EQ(Machine()->CurrentStateId(), GameState::MainMenu);

  // The menu's play button.
  auto* garage = world->FindObjectOfType<ui::garage::GarageVehicleSelectorScreen>();
  ASSERT_NE(garage, nullptr);
  ASSERT_TRUE(FramesUntilDone([garage] { return garage->_playButton && garage->_playButton->IsInteractable(); }, 600));
  Click(garage->_playButton.Get());
  ASSERT_TRUE(FramesUntilDone([] { return InState(Race(), RaceStateType::ProgressState); }, 1500));
  std::shared_ptr<LevelRaceStateManager> race = Race();

  // Pause button -> the pause screen over the blurred race -> resume.
  auto* level = Screen<ui::hud::LevelScreen>(LevelScreenType::LevelScreen);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(FramesUntilDone([level] { return level->settingsButton->IsInteractable(); }, 600));
  Click(level->settingsButton.Get());
  // Click has stepped five frames by now, so the pause is expected without a further wait.
  ASSERT_TRUE(InState(race, RaceStateType::PauseState));
  auto* pause = Screen<ui::screens::LevelPauseScreen>(LevelScreenType::LevelPauseScreen);
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(pause->IsOpen());
  ExpectPicture("window_pause_1280x720");
  Click(pause->resumeButton.Get());
  EXPECT_FALSE(pause->IsOpen());
  ASSERT_TRUE(FramesUntilDone([&race] { return InState(race, RaceStateType::ProgressState); }, 600));

  // To its end (nobody drives): the pre-fail screen's give-up, then the defeat screen.
  ASSERT_TRUE(FramesUntilDone(
      [&] {
        // Asked before each frame, this gives up the offer as soon as its screen is open. Click
        // steps five frames of its own in here, which the limit of 7200 does not count.
        if (auto* preFail = Screen<ui::screens::PreFailScreen>(LevelScreenType::PreFailScreen);
            preFail && preFail->IsOpen())
          Click(preFail->failButton.Get());
        return InState(race, RaceStateType::EndState);
      },
      60 * 120));
  auto* defeat = Screen<ui::screens::RaceDefeatScreen>(LevelScreenType::RaceDefeatScreen);
  ASSERT_NE(defeat, nullptr);
  ASSERT_TRUE(FramesUntilDone([defeat] { return defeat->IsOpen(); }, 60 * 20));
  // Steps the world alone for a second and a half at 60 frames a second: no events are pumped and
  // nothing is shown meanwhile.
  Frames(90);                                                        // the result panel's and the dial's start
  if (defeat->_rewardBonusPanel) defeat->_rewardBonusPanel->Hide();  // the dial's pointer stands still
  ExpectPicture("window_defeat_1280x720");

  // Continue: the race again.
  Click(defeat->continueButton.Get());
  // The old manager is still owned by the test, so a new race cannot have its address and the
  // comparison is sound.
  ASSERT_TRUE(FramesUntilDone(
      [&race] { return Race() && Race() != race && InState(Race(), RaceStateType::ProgressState); }, 1500));
}

}  // namespace
}  // namespace app::racerun

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/options/options.h"
#include "app/types/types.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/frame_pacing.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/render_system.h"
#include "engine/serialization/project_settings.h"
#include "engine/startup/start_engine.h"
#include "engine/window/window.h"

namespace {

using app::options::Options;

void RegisterStartScene(engine::World& world) {
  auto& scenes = world.Scenes();
  scenes.RegisterScene("Starter", [](engine::Scene&) { engine::GameObject::Create("GameStarter"); }, 0);
  scenes.sceneLoaded.Subscribe([](engine::Scene* s, engine::LoadSceneMode) {
    std::printf("scene loaded: %s\n", s->Name().c_str());
  });
}

// Headless: the game clock advances a fixed frame at a time, as fast as the machine goes.
int RunHeadless(engine::World& world, const Options& options) {
  auto op = world.Scenes().LoadSceneAsync("Starter");
  const float dt = 1.0f / 60.0f;
  for (long long i = 0; i < options.frames && !engine::Application::QuitRequested(); ++i) world.Step(dt);
  auto& render = world.GetExtension<engine::render::RenderSystem>();
  if (!options.screenshot.empty() && !render.SaveScreenshot(options.screenshot)) return 1;
  std::printf("ran %lld frames, %.2f s of game time, %zu objects\n",
              static_cast<long long>(engine::Time::FrameCount()), engine::Time::TimeAsDouble(), world.ObjectCount());
  if (op.Failed()) {
    std::printf("the start scene failed to load\n");
    return 1;
  }
  // A short run is allowed to end before the start scene is in (it takes a couple of frames).
  if (!op.IsDone()) std::printf("the run ended before the start scene had finished loading\n");
  return 0;
}

// Windowed: the real clock drives the frame.
int RunWindowed(engine::World& world, engine::window::Window& window, const Options& options) {
  auto& render = world.GetExtension<engine::render::RenderSystem>();
  world.Scenes().LoadSceneAsync("Starter");
  auto last = std::chrono::steady_clock::now();
  const auto& pipeline = world.GetExtension<engine::render::RenderPipelineSettings>();
  int rc = 0;
  for (int frame = 1; !engine::Application::QuitRequested(); ++frame) {
    if (!window.PumpEvents()) engine::Application::Quit();
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    world.Step(dt);
    if (!options.screenshot.empty() && frame >= options.frames) {
      rc = render.SaveScreenshot(options.screenshot) ? 0 : 1;
      break;
    }
    window.Present();
    std::this_thread::sleep_for(
        engine::render::FrameWait(now, std::chrono::steady_clock::now(), pipeline.targetFrameRate));
  }
  // The renderer's GL objects go while the window's context still exists.
  render.SetBackend(nullptr);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Application::SetProductName("Laneweave");
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool noDisplay = !(x11 && *x11) && !(wayland && *wayland);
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
  engine::World world;
  if (options.seed) world.SetRandomSeed(*options.seed);
  RegisterStartScene(world);
  if (!options.headless) {
    if (auto window = engine::window::Window::Open("Laneweave", 1280, 720)) {
      engine::StartEngine(world, {.window = window.get()});
      return RunWindowed(world, *window, options);
    }
    std::printf("No usable display: running headless.\n");
  }
  // Pictures only when one is asked for: drawing costs time a plain run does not need.
  engine::StartEngine(world, {.offscreenRendering = !options.screenshot.empty()});
  return RunHeadless(world, options);
}

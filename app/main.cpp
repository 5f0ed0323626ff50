#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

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

struct Options {
  bool headless = false;
  int frames = 120;  // headless run length; with a screenshot, the windowed one too
  std::string screenshot;  // PNG of what the player sees after the last frame
};

Options Parse(int argc, char** argv) {
  Options o;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  o.headless = !(x11 && *x11) && !(wayland && *wayland);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) o.headless = true;
    else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) o.frames = std::stoi(argv[++i]);
    else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) o.screenshot = argv[++i];
  }
  return o;
}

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
  for (int i = 0; i < options.frames && !engine::Application::QuitRequested(); ++i) world.Step(dt);
  auto& render = world.GetExtension<engine::render::RenderSystem>();
  if (!options.screenshot.empty() && !render.SaveScreenshot(options.screenshot)) return 1;
  std::printf("ran %lld frames, %.2f s of game time, %zu objects\n",
              static_cast<long long>(engine::Time::FrameCount()), engine::Time::TimeAsDouble(), world.ObjectCount());
  return op.IsDone() ? 0 : 1;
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
  Options options = Parse(argc, argv);
  engine::serialization::LoadProjectSettings(engine::Application::ContentPath() + "/project_settings.json");
  app::RegisterGameTypes();
  engine::World world;
  RegisterStartScene(world);
  if (!options.headless) {
    if (auto window = engine::window::Window::Open("Laneweave", 1280, 720)) {
      engine::StartEngine(world, {.window = window.get()});
      return RunWindowed(world, *window, options);
    }
    std::printf("No display: running headless.\n");
  }
  // Pictures only when one is asked for: drawing costs time a plain run does not need.
  engine::StartEngine(world, {.offscreenRendering = !options.screenshot.empty()});
  return RunHeadless(world, options);
}

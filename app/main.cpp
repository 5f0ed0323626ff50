#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/types/types.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialization/project_settings.h"
#include "engine/startup/start_engine.h"
#include "engine/window/window.h"

namespace {

struct Options {
  bool headless = false;
  int frames = 120;  // headless run length
};

Options Parse(int argc, char** argv) {
  Options o;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  o.headless = !(x11 && *x11) && !(wayland && *wayland);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) o.headless = true;
    else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) o.frames = std::stoi(argv[++i]);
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
  std::printf("ran %lld frames, %.2f s of game time, %zu objects\n",
              static_cast<long long>(engine::Time::FrameCount()), engine::Time::TimeAsDouble(), world.ObjectCount());
  return op.IsDone() ? 0 : 1;
}

// Windowed: the real clock drives the frame.
int RunWindowed(engine::World& world, engine::window::Window& window) {
  world.Scenes().LoadSceneAsync("Starter");
  auto last = std::chrono::steady_clock::now();
  while (!engine::Application::QuitRequested()) {
    if (!window.PumpEvents()) engine::Application::Quit();
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    world.Step(dt);
    window.Present();
  }
  return 0;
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
      return RunWindowed(world, *window);
    }
    std::printf("No display: running headless.\n");
  }
  engine::StartEngine(world);
  return RunHeadless(world, options);
}

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

struct Options {
  bool headless = false;
  int frames = 120;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) o.headless = true;
    else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) o.frames = std::stoi(argv[++i]);
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = Parse(argc, argv);
  engine::Application::SetHeadless(true);
  if (!options.headless) {
    std::printf("No window backend yet: running headless.\n");
  }
  engine::World world;
  auto& scenes = world.Scenes();
  scenes.RegisterScene("Starter", [](engine::Scene&) { engine::GameObject::Create("GameStarter"); }, 0);
  scenes.sceneLoaded.Subscribe([](engine::Scene* s, engine::LoadSceneMode) {
    std::printf("scene loaded: %s\n", s->Name().c_str());
  });
  auto op = scenes.LoadSceneAsync("Starter");
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < options.frames && !engine::Application::QuitRequested(); ++i) world.Step(dt);
  std::printf("ran %lld frames, %.2f s of game time, %zu objects\n",
              static_cast<long long>(engine::Time::FrameCount()), engine::Time::TimeAsDouble(), world.ObjectCount());
  return op.IsDone() ? 0 : 1;
}

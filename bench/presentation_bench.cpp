// What the picture costs on the CPU per quality level: a race frame's scene (the player's car
// and five opponents with their bodies, wheels, steering wheels and dashboards at three levels of
// detail, 200 traffic cars of four models in level-of-detail groups, the road and the ground)
// rendered through the null backend with each shipped preset applied. Reported: the draw calls
// of the world pass and of the shadow pass, and the render step's time, median, as a share of a
// 16.7 ms frame; the shadow pass's own CPU share is High's step less the same step with no
// shadows. "allocs/frame" counts the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_content.h"
#include "engine/alloccount/alloc_counter.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "services/quality/local_dynamic_quality_data.h"
#include "services/quality/types.h"

namespace {

using namespace engine;
using namespace engine::render;
using services::contracts::QualityLevel;
using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 16.7;

// A part drawn as the game draws a model: its mesh with its picture.
Renderer* AddPart(Transform* parent, const LoadedModel& model, const Vector3& local, const Color& color) {
  auto* go = GameObject::Create("part");
  go->GetTransform()->SetParent(parent);
  go->GetTransform()->SetLocalPosition(local);
  auto* r = go->AddComponent<Renderer>();
  r->SetModel(model);
  MaterialPropertyBlock block;
  block.SetColor("_Color", color);
  r->SetPropertyBlock(block);
  return r;
}

// A car whose levels are the body (with wheels and, for racers, cockpit parts) of each level.
void AddCar(const std::string& folder, const std::string& model, bool cockpit, const Vector3& at, const Color& paint) {
  auto* car = GameObject::Create(model);
  car->GetTransform()->SetPosition(at);
  std::vector<LOD> lods;
  const float shares[] = {0.3f, 0.1f, 0.02f};
  for (int level = 0; level < 3; ++level) {
    const std::string stem = folder + model + "_";
    const std::string lod = "_LOD" + std::to_string(level) + ".glb";
    LOD entry{shares[level], {}};
    entry.renderers.emplace_back(
        AddPart(car->GetTransform(), ModelLibrary::GetModel(stem + "Body" + lod), {0, 0.8f, 0}, paint));
    if (level < 2)
      for (const Vector3& w : {Vector3(-0.8f, 0.34f, 1.35f), Vector3(0.8f, 0.34f, 1.35f), Vector3(-0.8f, 0.34f, -1.3f),
                               Vector3(0.8f, 0.34f, -1.3f)})
        entry.renderers.emplace_back(
            AddPart(car->GetTransform(), ModelLibrary::GetModel(stem + "Wheel" + lod), w, Color::White()));
    if (cockpit && level == 0) {
      entry.renderers.emplace_back(AddPart(car->GetTransform(), ModelLibrary::GetModel(stem + "SteeringWheel" + lod),
                                           {-0.35f, 0.95f, 0.4f}, Color::White()));
      entry.renderers.emplace_back(AddPart(car->GetTransform(), ModelLibrary::GetModel(stem + "Dashboard" + lod),
                                           {0, 0.9f, 0.7f}, Color::White()));
    }
    lods.push_back(std::move(entry));
  }
  car->AddComponent<LODGroup>()->SetLODs(std::move(lods));
}

void BuildRace(int trafficCars) {
  AddPart(GameObject::Create("world")->GetTransform(), {Mesh::Plane(400, 3000), nullptr}, {0, 0, 1400},
          Color(0.35f, 0.55f, 0.3f));
  AddPart(GameObject::Create("road")->GetTransform(),
          {Mesh::Ribbon({{0, 0.02f, -50}, {0, 0.02f, 2900}}, 21.0f), nullptr}, {0, 0, 0}, Color(0.27f, 0.27f, 0.3f));
  const char* racers[] = {"Hatchback", "Muscle", "Roadster", "SuperGT", "Hatchback", "Muscle"};
  for (int i = 0; i < 6; ++i)
    AddCar(std::string("cars/") + racers[i] + "/", racers[i], true, {(i % 3 - 1) * 3.5f, 0, i * 9.0f},
           Color(0.8f, 0.15f * i, 0.1f));
  const char* traffic[] = {"CitySedan", "CompactHatch", "DeliveryVan", "BoxTruck"};
  for (int i = 0; i < trafficCars; ++i)
    AddCar("traffic/", traffic[i % 4], false, {((i % 6) - 2.5f) * 3.5f, 0, 20.0f + (i / 6) * 14.0f},
           Color(0.9f, 0.9f, 0.9f));
  auto* cam = GameObject::Create("camera");
  cam->SetTag(camera::Camera::MainCameraTag);
  cam->GetTransform()->SetPosition({0, 2.4f, -6});
  cam->GetTransform()->SetRotation(Quat::LookRotation(Vector3(0, -0.12f, 1)));
  cam->AddComponent<camera::Camera>()->SetFarClipPlane(500);
  auto* sun = GameObject::Create("sun");
  sun->GetTransform()->SetEulerAngles({40, -50, 0});
  sun->AddComponent<Light>();
}

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  Debug::SetConsoleEnabled(false);
  Application::SetContentPath(bench::ContentDir("presentation_bench"));
  services::quality::RegisterQualityTypes();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Argument 0: the quality level (Low 0 ... Ultra 3), or -1 for High with shadows off;
// argument 1: traffic cars.
void BM_RaceFrameRender(benchmark::State& state) {
  Prepare();
  World world;
  Screen::SetResolution(1920, 1080);
  const int quality = static_cast<int>(state.range(0));
  auto* presets = services::quality::LocalDynamicQualityData::Instance();
  auto* preset = presets ? presets->FindPreset(static_cast<QualityLevel>(quality < 0 ? 2 : quality)) : nullptr;
  if (!preset) bench::StopWithoutContent("presentation_bench", "the shipped graphics presets did not load");
  auto apply = preset->ApplyAsync();
  (void)apply;
  if (quality < 0) world.GetExtension<RenderPipelineSettings>().shadowCascades = 0;
  BuildRace(static_cast<int>(state.range(1)));
  auto& system = world.GetExtension<RenderSystem>();
  std::vector<double> ms;
  ms.reserve(100000);
  for (int i = 0; i < 5; ++i) system.RenderFrame();
  const long long before = alloccount::g_allocations.load();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    system.RenderFrame();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.counters["allocs/frame"] = static_cast<double>(alloccount::g_allocations.load() - before) /
                                   static_cast<double>(std::max<std::size_t>(ms.size(), 1));
  state.counters["world_calls"] = system.DrawCallsLastFrame();
  state.counters["shadow_calls"] = system.ShadowDrawCallsLastFrame();
  state.counters["all_calls"] = system.DrawCallsLastFrame() + system.ShadowDrawCallsLastFrame();
  state.counters["cascades"] = system.ShadowsLastFrame().cascadeCount;
  state.counters["render_share_%"] = Median(ms) / kFrameMs * 100.0;
  state.SetLabel(quality < 0 ? "High, shadows off"
                             : std::string(services::contracts::ToString(static_cast<QualityLevel>(quality))));
}
BENCHMARK(BM_RaceFrameRender)
    ->Args({0, 200})
    ->Args({1, 200})
    ->Args({2, 200})
    ->Args({3, 200})
    ->Args({-1, 200})
    ->Args({2, 1000})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// Looping sparks and smoke beside the race frame's scene: the frame's step (simulation, quads,
// render) must allocate nothing once the effects are playing.
void BM_ParticleFrame(benchmark::State& state) {
  Prepare();
  World world;
  Screen::SetResolution(1920, 1080);
  BuildRace(20);
  for (int i = 0; i < 4; ++i) {
    auto* go = GameObject::Create("effect");
    go->SetActive(false);
    auto* effect = go->AddComponent<ParticleSystem>();
    effect->Settings().maxParticles = 200;
    effect->Settings().rate = 120;
    effect->Settings().looping = true;
    go->SetActive(true);
    go->GetTransform()->SetPosition({i * 2.0f, 0.5f, 5});
    effect->Play();
  }
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);
  const long long before = alloccount::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(alloccount::g_allocations.load() - before) / static_cast<double>(std::max(frames, 1LL));
}
BENCHMARK(BM_ParticleFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();

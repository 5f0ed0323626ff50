// Headless offscreen frame time of the OpenGL renderer (EGL surfaceless on llvmpipe when there
// is no GPU): a small street scene, the same graded by a post-processing volume (and with motion
// blur), and an interface list of 100 quads and 20 labels' glyphs.
// "allocs/frame" counts the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/alloccount/alloc_counter.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_features.h"
#include "engine/render/ui_draw_list.h"

namespace {

using namespace engine;
using namespace engine::render;

void AddShape(std::shared_ptr<Mesh> mesh, const Vector3& at, const Color& color) {
  auto* go = GameObject::Create("shape");
  go->GetTransform()->SetPosition(at);
  auto* r = go->AddComponent<Renderer>();
  r->SetMesh(std::move(mesh));
  MaterialPropertyBlock block;
  block.SetColor("_Color", color);
  r->SetPropertyBlock(block);
}

// Ground, a road, a dozen cars and a few spheres seen from behind the first car.
void BuildScene() {
  AddShape(Mesh::Plane(200, 200), {0, 0, 0}, Color(0.35f, 0.55f, 0.3f));
  std::vector<Vector3> lane;
  for (int i = 0; i <= 40; ++i) lane.push_back({std::sin(i * 0.15f) * 8.0f, 0.01f, i * 4.0f - 20.0f});
  AddShape(Mesh::Ribbon(lane, 8.0f), {0, 0, 0}, Color(0.25f, 0.25f, 0.28f));
  auto car = Mesh::CarBody({1.8f, 1.4f, 4.2f});
  for (int i = 0; i < 12; ++i) AddShape(car, {(i % 2 ? 1.8f : -1.8f), 0, i * 7.0f}, Color(0.8f, 0.1f * i, 0.1f));
  auto ball = Mesh::Sphere(1.5f);
  for (int i = 0; i < 4; ++i) AddShape(ball, {6.0f, 0.75f, i * 12.0f}, Color(0.1f, 0.3f, 0.9f));
  auto* cam = GameObject::Create("camera");
  cam->GetTransform()->SetPosition({0, 3.5f, -8});
  cam->GetTransform()->SetRotation(Quat::LookRotation(Vector3(0, -0.25f, 1)));
  cam->AddComponent<camera::Camera>();
  auto* sun = GameObject::Create("sun");
  sun->GetTransform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
}

// 100 panel quads, then 20 labels of 16 glyph quads from a coverage atlas, in two commands.
void BuildInterface(UiDrawList& list, UiTexture& atlas) {
  atlas.id = 1;
  atlas.width = atlas.height = 256;
  atlas.alphaOnly = true;
  atlas.version = 1;
  atlas.pixels.resize(256 * 256);
  for (std::size_t i = 0; i < atlas.pixels.size(); ++i) atlas.pixels[i] = static_cast<std::uint8_t>((i * 37) & 0xFF);
  list.textures.push_back(&atlas);
  for (int i = 0; i < 100; ++i)
    list.AddQuad(20.0f + (i % 10) * 120.0f, 20.0f + (i / 10) * 60.0f, 110, 50, 0x20304080u + i, 0, 0, 1, 1);
  list.commands.push_back({0, 0, static_cast<std::uint32_t>(list.indices.size())});
  const auto first = static_cast<std::uint32_t>(list.indices.size());
  for (int label = 0; label < 20; ++label)
    for (int g = 0; g < 16; ++g)
      list.AddQuad(40.0f + g * 14.0f + (label % 4) * 300.0f, 40.0f + (label / 4) * 120.0f, 12, 20, 0xFFFFFFFF,
                   (g % 16) / 16.0f, (label % 16) / 16.0f, (g % 16 + 1) / 16.0f, (label % 16 + 1) / 16.0f);
  list.commands.push_back({1, first, static_cast<std::uint32_t>(list.indices.size()) - first});
}

// One frame per iteration, waited for on the device so the time is the whole frame's.
void MeasureFrames(benchmark::State& state, World& world, GlRenderBackend& gl) {
  for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
  gl.WaitForFrame();
  const long long before = engine::alloccount::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
    gl.WaitForFrame();
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(engine::alloccount::g_allocations.load() - before) /
                                   static_cast<double>(std::max(frames, 1LL));
}

GlRenderBackend* UseGl(benchmark::State& state) {
  auto gl = GlRenderBackend::CreateOffscreen();
  if (!gl) {
    state.SkipWithError("no offscreen OpenGL");
    return nullptr;
  }
  GlRenderBackend* raw = gl.get();
  World::Current().GetExtension<RenderSystem>().SetBackend(std::move(gl));
  state.SetLabel(raw->GraphicsRenderer());
  return raw;
}

// Argument: the screen's height (16:9); the second, the render scale in percent.
void BM_StreetSceneFrame(benchmark::State& state) {
  Debug::SetConsoleEnabled(false);
  World world;
  Screen::SetResolution(static_cast<int>(state.range(0)) * 16 / 9, static_cast<int>(state.range(0)));
  world.GetExtension<RenderPipelineSettings>().renderScale = static_cast<float>(state.range(1)) / 100.0f;
  GlRenderBackend* gl = UseGl(state);
  if (!gl) return;
  BuildScene();
  MeasureFrames(state, world, *gl);
}
BENCHMARK(BM_StreetSceneFrame)->Args({720, 100})->Args({1080, 100})->Args({1080, 50})->Unit(benchmark::kMillisecond);

// At 1080p: argument 0 draws no volume, 1 grades, 2 grades and blends with the previous frame
// (the race's High volume).
void BM_StreetScenePostProcess(benchmark::State& state) {
  Debug::SetConsoleEnabled(false);
  World world;
  Screen::SetResolution(1920, 1080);
  GlRenderBackend* gl = UseGl(state);
  if (!gl) return;
  BuildScene();
  const int mode = static_cast<int>(state.range(0));
  if (mode > 0) {
    auto* volume = GameObject::Create("volume")->AddComponent<PostProcessVolume>();
    volume->Settings() = {0.0f, 1.1f, 1.12f, 0.25f, mode > 1 ? 0.3f : 0.0f};
  }
  RendererData::Shared().SetActive(RendererData::kMotionBlur, mode > 1);
  MeasureFrames(state, world, *gl);
  RendererData::Shared().SetActive(RendererData::kMotionBlur, false);
  state.SetLabel(mode == 0 ? "no volume" : mode == 1 ? "graded" : "graded, motion blur");
}
BENCHMARK(BM_StreetScenePostProcess)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_InterfaceListFrame(benchmark::State& state) {
  Debug::SetConsoleEnabled(false);
  World world;
  Screen::SetResolution(1920, 1080);
  GlRenderBackend* gl = UseGl(state);
  if (!gl) return;
  UiTexture atlas;
  UiDrawList list;
  BuildInterface(list, atlas);
  World::Current().GetExtension<RenderSystem>().SetUiDrawList(&list);
  MeasureFrames(state, world, *gl);
  state.counters["quads"] = static_cast<double>(list.vertices.size() / 4);
  World::Current().GetExtension<RenderSystem>().SetUiDrawList(nullptr);
}
BENCHMARK(BM_InterfaceListFrame)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();

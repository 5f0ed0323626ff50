// A full interface frame of a busy screen: 100 widgets, 20 labels whose numbers change every
// frame, laid out, shaped and turned into the draw list. The "allocs/frame" counter should
// read 0 once the frame is steady.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/bench_content.h"
#include "engine/alloccount/alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/text/number_format.h"
#include "engine/ui/ui.h"

namespace {

using namespace engine;
using namespace engine::ui;

RectTransform* Rect(const char* name, Transform* parent, Vector2 corner, Vector2 size) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition(corner);
  rt->SetSizeDelta(size);
  return rt;
}

struct BusyScreen {
  std::array<Text*, 20> changing{};
  std::array<std::array<char, 32>, 20> buffers{};
  int widgets = 0;

  BusyScreen() {
    Screen::SetResolution(1920, 1080);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    Transform* canvas = root->GetTransform();

    // 10 panels and bars, some filled.
    for (int i = 0; i < 10; ++i) {
      auto* image =
          Rect("Panel", canvas, {40.0f * (i % 10), 60.0f * (i / 10)}, {36, 50})->GetGameObject()->AddComponent<Image>();
      image->SetColor({0.2f, 0.3f, 0.4f, 0.8f});
      if (i % 3 == 0) {
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(i % 2 ? Image::FillMethod::Radial360 : Image::FillMethod::Horizontal);
        image->SetFillAmount(0.3f + 0.02f * i);
      }
      ++widgets;
    }
    // A clipped list of 20 rows in a vertical group: an icon and a rich-text label each.
    RectTransform* list = Rect("List", canvas, {500, 100}, {400, 500});
    list->GetGameObject()->AddComponent<RectMask2D>();
    list->GetGameObject()->AddComponent<VerticalLayoutGroup>()->spacing = 4;
    ++widgets;
    for (int i = 0; i < 20; ++i) {
      RectTransform* row = Rect("Row", list->GetTransform(), {0, 0}, {400, 30});
      row->GetGameObject()->AddComponent<LayoutElement>()->preferredHeight = 30;
      row->GetGameObject()->AddComponent<Image>()->SetSprite(
          World::Current().GetExtension<UiResources>().GetSprite("White"));
      auto* label = Rect("Label", row->GetTransform(), {0, 0}, {400, 30})->GetGameObject()->AddComponent<Text>();
      label->SetFontSize(20);
      label->SetWordWrap(false);
      label->SetText("<color=#FFD000>Reward</color> 1,250 <sprite name=\"Coin\">");
      widgets += 2;
    }
    // 20 static captions and 9 buttons.
    for (int i = 0; i < 20; ++i) {
      auto* label = Rect("Caption", canvas, {950, 30.0f * i}, {300, 28})->GetGameObject()->AddComponent<Text>();
      label->SetFontSize(18);
      label->SetAlignment(TextAlignment::Right);
      label->SetText("SETTINGS ROW");
      ++widgets;
    }
    for (int i = 0; i < 9; ++i) {
      GameObject* b = Rect("Button", canvas, {40.0f + 110 * i, 650}, {100, 50})->GetGameObject();
      b->AddComponent<Image>();
      b->AddComponent<Button>();
      ++widgets;
    }
    // 20 labels that change every frame: speed, score and timers.
    for (int i = 0; i < 20; ++i) {
      changing[i] = Rect("Value", canvas, {40.0f + 60 * (i % 10), 400.0f + 40 * (i / 10)}, {160, 36})
                        ->GetGameObject()
                        ->AddComponent<Text>();
      changing[i]->SetFontSize(24);
      changing[i]->SetAlignment(TextAlignment::Center);
      ++widgets;
    }
  }

  void Change(long long frame) {
    for (int i = 0; i < 20; ++i) {
      // Numbers of a steady width, as a HUD's are.
      const std::int64_t value = 1000000 + (frame * 7919 + i * 104729) % 8999999;
      const int n = engine::text::FormatNumber(value, i % 2 ? "N0" : "00:00", buffers[i].data(),
                                               static_cast<int>(buffers[i].size()));
      changing[i]->SetCharArray(buffers[i].data(), static_cast<int>(buffers[i].size()), 0, n);
    }
  }
};

void BM_InterfaceFrameBusyScreen(benchmark::State& state) {
  World world;
  world.GetTime().fixedDeltaTime = 1.0f;
  Application::SetContentPath(bench::ContentDir("ui_bench"));
  BusyScreen screen;
  render::UiDrawList list;
  long long frame = 0;
  // Warm up: every digit drawn into the atlas, every buffer grown.
  for (; frame < 240; ++frame) {
    screen.Change(frame);
    world.Step(1.0f / 60.0f);
    World::Current().GetExtension<UiSystem>().BuildDrawList(list);
  }
  const long long before = engine::alloccount::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    screen.Change(frame++);
    world.Step(1.0f / 60.0f);  // the world's own interface pass builds its list after late update
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(engine::alloccount::g_allocations.load() - before) / static_cast<double>(frames);
  state.counters["widgets"] = screen.widgets;
  const auto& drawn = World::Current().GetExtension<UiSystem>().DrawList();
  state.counters["vertices"] = static_cast<double>(drawn.vertices.size());
  state.counters["commands"] = static_cast<double>(drawn.commands.size());
}
BENCHMARK(BM_InterfaceFrameBusyScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

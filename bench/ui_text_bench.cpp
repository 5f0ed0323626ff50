// The race HUD's per-frame texts written through the allocation-free writers: speed, gear,
// seconds, a duration and the score into their labels. "allocs/frame" should read 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/alloccount/alloc_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "ui/text/no_alloc_text_setter.h"

namespace {

using ui::text::DurationTextFormatter;
using ui::text::NoAllocTextSetter;

// Five labels each get their own buffer, and one lambda does a whole frame of writes. Warm-up and
// timed loop share that lambda, so the loop being measured takes the path that was warmed.
void BM_HudTextWriters(benchmark::State& state) {
  engine::World world;
  engine::ui::Text* speed = engine::GameObject::Create("Speed")->AddComponent<engine::ui::Text>();
  engine::ui::Text* gear = engine::GameObject::Create("Gear")->AddComponent<engine::ui::Text>();
  engine::ui::Text* seconds = engine::GameObject::Create("Seconds")->AddComponent<engine::ui::Text>();
  engine::ui::Text* time = engine::GameObject::Create("Time")->AddComponent<engine::ui::Text>();
  engine::ui::Text* score = engine::GameObject::Create("Score")->AddComponent<engine::ui::Text>();
  std::vector<char> speedBuffer(3), gearBuffer(3), secondsBuffer(10), timeBuffer(15), scoreBuffer(30);
  auto frameOnce = [&](long long frame) {
    // 0 to 299, which fits the three characters of speedBuffer.
    NoAllocTextSetter::WriteThreeDigits(speed, static_cast<int>(frame % 300), speedBuffer);
    // Runs from -1 to 5: frame 0 gives -1, frame 1 gives 0, frame 6 gives 5.
    NoAllocTextSetter::SetGear(gear, static_cast<int>(frame % 7) - 1, gearBuffer);
    // Falls from 99.9 to 0.1 (at a remainder of 998) and starts over, so it never goes negative.
    NoAllocTextSetter::WriteSeconds(seconds, 99.9 - static_cast<double>(frame % 999) / 10.0, secondsBuffer);
    DurationTextFormatter::SetDuration(time, static_cast<double>(frame % 200000), timeBuffer);
    // Stays between 1000000 and 9999998, so the score has seven digits in every frame.
    NoAllocTextSetter::WriteThousands(score, static_cast<int>(1000000 + frame % 8999999), scoreBuffer, ',', "");
  };
  // Warm up: every label's storage grown to its longest text.
  for (long long frame = 0; frame < 1000; ++frame) frameOnce(frame);
  // The warm-up only reaches a duration of 999, while the timed loop can go up to 199999; this
  // larger value grows the label beforehand.
  DurationTextFormatter::SetDuration(time, 8640000.0, timeBuffer);
  // Read after the warm-up, so allocations made by setup and growth are not counted.
  const long long before = engine::alloccount::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    frameOnce(frames++);
    // Makes the compiler treat memory as observed, so it cannot drop the text writes.
    benchmark::ClobberMemory();
  }
  // An average: 3 allocations over 1000 frames would show as 0.003, not as 0.
  state.counters["allocs/frame"] =
      static_cast<double>(engine::alloccount::g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_HudTextWriters);

}  // namespace

BENCHMARK_MAIN();

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/alloccount/alloc_counter.h"

namespace {

using engine::alloccount::g_allocations;

struct alignas(64) Wide {
  std::uint8_t bytes[64];
};

// Keeps the optimiser from dropping a new and delete pair it can see whole.
template <class T>
T* Kept(T* p) {
  asm volatile("" : : "g"(p) : "memory");
  return p;
}

// Counts what the body allocates; under the sanitizers a form freed by the wrong delete fails.
template <class F>
long long AllocationsOf(F&& body) {
  const long long before = g_allocations.load();
  body();
  return g_allocations.load() - before;
}

TEST(AllocCounterTest, EveryFormOfNewIsCountedAndFreedByItsDelete) {
  struct Case {
    const char* form;
    void (*body)();
  };
  const Case cases[] = {
      {"plain", [] { delete Kept(new int(1)); }},
      {"array", [] { delete[] Kept(new int[4]); }},
      {"nothrow", [] { delete Kept(new (std::nothrow) int(1)); }},
      {"nothrow array", [] { delete[] Kept(new (std::nothrow) int[4]); }},
      {"aligned",
       [] {
         Wide* w = Kept(new Wide());
         EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % alignof(Wide), 0u);
         delete w;
       }},
      {"aligned array", [] { delete[] Kept(new Wide[3]); }},
      {"aligned nothrow", [] { delete Kept(new (std::nothrow) Wide()); }},
      {"aligned nothrow array", [] { delete[] Kept(new (std::nothrow) Wide[3]); }},
      {"explicit nothrow delete",
       [] {
         void* p = Kept(::operator new(8, std::nothrow));
         ::operator delete(p, std::nothrow);
       }},
      {"explicit aligned sized delete",
       [] {
         void* p = Kept(::operator new (100, std::align_val_t{128}));
         EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 128, 0u);
         ::operator delete (p, 100, std::align_val_t{128});
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(AllocationsOf(c.body), 1) << c.form;
}

TEST(AllocCounterTest, TheStandardLibrarysOwnNothrowBuffersAreCounted) {
  // stable_sort takes its buffer with a nothrow new and gives it back with a plain delete.
  std::vector<int> values(1000);
  for (int i = 0; i < 1000; ++i) values[static_cast<std::size_t>(i)] = (i * 7919) % 1000;
  const long long n = AllocationsOf([&] { std::stable_sort(values.begin(), values.end()); });
  EXPECT_GE(n, 1);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST(AllocCounterTest, NothingIsCountedWhileCountingIsOff) {
  engine::alloccount::g_counting = false;
  const long long n = AllocationsOf([] {
    auto p = std::make_unique<int>(3);
    Kept(p.get());
    delete Kept(new (std::nothrow) Wide());
  });
  engine::alloccount::g_counting = true;
  EXPECT_EQ(n, 0);
}

// Two call sites, one of them three times: two stacks are kept, with those counts, and nothing
// is kept once tracing is off.
TEST(AllocCounterTest, TracingKeepsEachCallStackOnceWithItsCount) {
  using namespace engine::alloccount;
  auto site = [](int times) {
    for (int i = 0; i < times; ++i) delete Kept(new int(i));
  };
  ResetTraces();
  g_tracing = true;
  site(3);
  delete Kept(new int(7));
  g_tracing = false;
  delete Kept(new int(8));
  ASSERT_EQ(g_traceCount, 2);
  EXPECT_EQ(g_traces[0].count, 3);
  EXPECT_EQ(g_traces[1].count, 1);
  EXPECT_GT(g_traces[0].depth, 2);
  EXPECT_EQ(g_tracesDropped, 0);
  ResetTraces();
  EXPECT_EQ(g_traceCount, 0);
}

}  // namespace

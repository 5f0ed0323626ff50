#pragma once
// Counts heap allocations of the whole process, for tests and benchmarks that claim a steady state
// allocates nothing. It replaces the global operator new: include it in exactly one translation
// unit of an executable.
#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace engine::alloccount {
// Allocations counted so far; reset it to start a count.
inline std::atomic<long long> g_allocations{0};
// Off, nothing is counted: a test switches it off before its checks so they do not count.
inline std::atomic<bool> g_counting{true};

inline void* CountedAlloc(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace engine::alloccount

void* operator new(std::size_t n) { return engine::alloccount::CountedAlloc(n); }
void* operator new[](std::size_t n) { return engine::alloccount::CountedAlloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#pragma once
// Counts heap allocations of the whole process, for tests and benchmarks that claim a steady state
// allocates nothing. It replaces the global operator new: include it in exactly one translation
// unit of an executable.
//
// Every form of new and delete is replaced, and all of them allocate with malloc (or
// aligned_alloc) and free with free: a form left out would still come from the runtime's own
// operator new (the sanitizers' among them) and be freed here with free, a mismatch. The
// standard library asks for nothrow forms itself (the buffer of std::stable_sort).
#include <execinfo.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace engine::alloccount {
// Allocations counted so far; reset it to start a count.
inline std::atomic<long long> g_allocations{0};
// Off, nothing is counted: a test switches it off before its checks so they do not count.
inline std::atomic<bool> g_counting{true};

// For finding what allocates: while tracing is on, each counted allocation keeps its call stack
// (the same stack once, with a count) in a fixed table; PrintTraces writes the table to stderr.
// The table allocates nothing; backtrace loads the unwinder with malloc on its first call only.
inline std::atomic<bool> g_tracing{false};

inline constexpr int kTraceDepth = 40;
inline constexpr int kMaxTraces = 256;
struct Trace {
  void* frames[kTraceDepth];
  int depth;
  long long count;
};
inline Trace g_traces[kMaxTraces];
inline int g_traceCount = 0;
// Allocations whose stack found no room in the table.
inline long long g_tracesDropped = 0;
inline std::atomic_flag g_traceLock = ATOMIC_FLAG_INIT;

inline void RecordTrace() noexcept {
  // The unwinder's first call allocates; a nested call must not record (or wait on the lock).
  thread_local bool inside = false;
  if (inside) return;
  inside = true;
  void* frames[kTraceDepth];
  const int depth = backtrace(frames, kTraceDepth);
  while (g_traceLock.test_and_set(std::memory_order_acquire)) {
  }
  bool found = false;
  for (int i = 0; i < g_traceCount && !found; ++i) {
    Trace& t = g_traces[i];
    if (t.depth != depth) continue;
    bool same = true;
    for (int f = 0; f < depth && same; ++f) same = t.frames[f] == frames[f];
    if (same) {
      ++t.count;
      found = true;
    }
  }
  if (!found && g_traceCount < kMaxTraces) {
    Trace& t = g_traces[g_traceCount++];
    for (int f = 0; f < depth; ++f) t.frames[f] = frames[f];
    t.depth = depth;
    t.count = 1;
  } else if (!found) {
    ++g_tracesDropped;
  }
  g_traceLock.clear(std::memory_order_release);
  inside = false;
}

inline void ResetTraces() noexcept {
  g_traceCount = 0;
  g_tracesDropped = 0;
}

// Each kept stack with its count, as the unwinder names the frames (addresses in a binary
// without exported symbols: addr2line -f -C -e BINARY names them).
inline void PrintTraces() noexcept {
  for (int i = 0; i < g_traceCount; ++i) {
    std::fprintf(stderr, "--- %lld allocations from:\n", g_traces[i].count);
    backtrace_symbols_fd(g_traces[i].frames, g_traces[i].depth, 2);
  }
  if (g_tracesDropped > 0) std::fprintf(stderr, "--- %lld allocations from stacks not kept\n", g_tracesDropped);
}

inline void Count() {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_tracing.load(std::memory_order_relaxed)) RecordTrace();
}

// Null when the memory is not there (after the new-handler, if any, gave up).
inline void* TryAlloc(std::size_t n, std::size_t alignment) noexcept {
  if (n == 0) n = 1;
  for (;;) {
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
      p = std::malloc(n);
    } else {
      // aligned_alloc wants a size that is a multiple of the alignment.
      const std::size_t rounded = (n + alignment - 1) / alignment * alignment;
      p = rounded >= n ? std::aligned_alloc(alignment, rounded) : nullptr;
    }
    if (p) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) return nullptr;
    try {
      handler();
    } catch (...) {
      return nullptr;
    }
  }
}

inline void* CountedAlloc(std::size_t n, std::size_t alignment = 0) {
  Count();
  if (void* p = TryAlloc(n, alignment)) return p;
  throw std::bad_alloc();
}

inline void* CountedAllocNothrow(std::size_t n, std::size_t alignment = 0) noexcept {
  Count();
  return TryAlloc(n, alignment);
}

inline void Free(void* p) noexcept { std::free(p); }
}  // namespace engine::alloccount

// Plain and array.
void* operator new(std::size_t n) { return engine::alloccount::CountedAlloc(n); }
void* operator new[](std::size_t n) { return engine::alloccount::CountedAlloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return engine::alloccount::CountedAllocNothrow(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return engine::alloccount::CountedAllocNothrow(n);
}
void operator delete(void* p) noexcept { engine::alloccount::Free(p); }
void operator delete[](void* p) noexcept { engine::alloccount::Free(p); }
void operator delete(void* p, std::size_t) noexcept { engine::alloccount::Free(p); }
void operator delete[](void* p, std::size_t) noexcept { engine::alloccount::Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { engine::alloccount::Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { engine::alloccount::Free(p); }

// Over-aligned.
void* operator new(std::size_t n, std::align_val_t a) {
  return engine::alloccount::CountedAlloc(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return engine::alloccount::CountedAlloc(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return engine::alloccount::CountedAllocNothrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return engine::alloccount::CountedAllocNothrow(n, static_cast<std::size_t>(a));
}
void operator delete(void* p, std::align_val_t) noexcept { engine::alloccount::Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { engine::alloccount::Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { engine::alloccount::Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { engine::alloccount::Free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { engine::alloccount::Free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { engine::alloccount::Free(p); }

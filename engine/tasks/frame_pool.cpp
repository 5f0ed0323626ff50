/*
 * Recycles coroutine frames through per-thread free lists, one for each 64-byte size class. A
 * freed block stores the list link in its own memory. FreeFrame must get the size that
 * AllocateFrame got, because it works out the class from it again.
 */
#include "engine/tasks/frame_pool.h"

#include <cstdlib>
#include <new>

namespace engine::detail {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled

struct FreeBlock {
  FreeBlock* next;
};

struct ThreadPool {
  FreeBlock* heads[kClasses] = {};
  ~ThreadPool() {
    for (auto& head : heads) {
      while (head) {
        FreeBlock* next = head->next;
        std::free(head);
        head = next;
      }
    }
  }
};

ThreadPool& Local() {
  thread_local ThreadPool pool;
  return pool;
}

}  // namespace

void* AllocateFrame(std::size_t size) {
  // Rounds up: 100 bytes give class 2, a 128-byte block; 4033 bytes give class 64, which goes
  // straight to malloc.
  const std::size_t cls = (size + kGranule - 1) / kGranule;
  if (cls >= kClasses) {
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
  }
  auto& head = Local().heads[cls];
  if (head) {
    FreeBlock* block = head;
    head = block->next;
    return block;
  }
  void* p = std::malloc(cls * kGranule);
  if (!p) throw std::bad_alloc();
  return p;
}

void FreeFrame(void* ptr, std::size_t size) noexcept {
  if (!ptr) return;
  const std::size_t cls = (size + kGranule - 1) / kGranule;
  if (cls >= kClasses) {
    std::free(ptr);
    return;
  }
  auto* block = static_cast<FreeBlock*>(ptr);
  // The block joins the list of the thread that frees it, which need not be the one that allocated
  // it.
  auto& head = Local().heads[cls];
  block->next = head;
  head = block;
}

}  // namespace engine::detail

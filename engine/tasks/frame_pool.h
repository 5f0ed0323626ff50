#pragma once
#include <cstddef>

namespace engine::detail {

// Coroutine frames come from per-thread free lists by size class, so a task started
// every frame reuses the memory of the one that ended before it.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* ptr, std::size_t size) noexcept;

}  // namespace engine::detail

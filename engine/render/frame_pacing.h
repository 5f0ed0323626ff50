#pragma once
#include <chrono>

namespace engine::render {

// How long the windowed loop waits after a frame's work so frames start at the pipeline's
// target rate (RenderPipelineSettings::targetFrameRate). Zero at -1 ("as fast as it goes"),
// at any rate of 0 or below, and when the frame already took longer than its share.
[[nodiscard]] inline std::chrono::steady_clock::duration FrameWait(std::chrono::steady_clock::time_point frameStart,
                                                                   std::chrono::steady_clock::time_point now,
                                                                   int targetFrameRate) {
  using namespace std::chrono;
  if (targetFrameRate <= 0) return steady_clock::duration::zero();
  const auto interval = duration_cast<steady_clock::duration>(duration<double>(1.0 / targetFrameRate));
  const auto spent = now - frameStart;
  return spent >= interval ? steady_clock::duration::zero() : interval - spent;
}

}  // namespace engine::render

/*
 * Counts the calls of a frame instead of drawing them. BeginFrame clears the running tallies, the
 * calls in between fill them, and EndFrame copies call counts, shadow copies and grading into the
 * values reported for the last frame. Draw records and the interface list are not copied, so their
 * getters already show a frame still being recorded.
 */
#include "engine/render/null_render_backend.h"

#include <algorithm>

namespace engine::render {

void NullRenderBackend::BeginFrame(std::int64_t frame) {
  _drawCount = 0;
  _drawCalls = 0;
  _shadowCalls = 0;
  _shadowCopies = {};
  _ui = nullptr;
  _post.reset();
  _lastFrame = frame;
}

void NullRenderBackend::CaptureReflectionProbe(const ProbeCapture& probe, const FrameView& frame,
                                               std::span<const DrawCall* const> opaque) {
  (void)frame;
  ++_probeCaptures;
  _lastProbe = probe;
  _lastProbeSlots = opaque.size();
}

void NullRenderBackend::Draw(const DrawCall& call) {
  // A call with three instances adds 1 here and three records below.
  ++_drawCalls;
  if (!call.instances.empty()) {
    // Each copy is recorded as its own slot, so tests find every renderer drawn.
    for (const DrawInstance& instance : call.instances) {
      DrawCall one = call;
      one.instances = {};
      one.renderer = instance.renderer;
      one.materialIndex = instance.materialIndex;
      one.material = instance.material;
      one.properties = instance.properties;
      one.localToWorld = instance.localToWorld;
      Record(one);
    }
    return;
  }
  Record(call);
}

void NullRenderBackend::Record(const DrawCall& call) {
  if (_drawCount == _draws.size()) {
    // A record takes whatever slot sorts to its place next frame.
    _draws.emplace_back().properties.Reserve(kDrawPropertyRoom);
  }
  // Taken after the growth above, which may move the vector; pointers from FindDraw do not survive
  // such a move either.
  DrawRecord& record = _draws[_drawCount++];
  record.renderer = const_cast<Renderer*>(call.renderer);
  record.materialIndex = call.materialIndex;
  record.material = const_cast<Material*>(call.material);
  // Copy-assigning into a used record keeps its tables' capacity: no allocation once warm.
  if (call.properties) record.properties = *call.properties;
  else record.properties.Clear();
}

void NullRenderBackend::BeginShadows(const ShadowSetup& shadows) {
  (void)shadows;
  ++_shadowPasses;
}

void NullRenderBackend::DrawShadowCaster(const DrawCall& call) {
  ++_shadowCalls;
  // The clamp keeps the index inside the four counters: cascade 5 counts under 3, and -1 under 0.
  _shadowCopies[static_cast<std::size_t>(std::clamp(_shadowCascade, 0, 3))] +=
      call.instances.empty() ? 1 : static_cast<int>(call.instances.size());
}

void NullRenderBackend::PostProcess(const PostProcessSettings& settings) {
  _post = settings;
  ++_postPasses;
}

void NullRenderBackend::DrawUi(const UiDrawList& list) { _ui = &list; }

void NullRenderBackend::EndFrame() {
  _lastDrawCalls = _drawCalls;
  _lastShadowCalls = _shadowCalls;
  _lastShadowCopies = _shadowCopies;
  // BeginFrame emptied _post, so this stays empty unless PostProcess ran during the frame.
  _lastPost = _post;
  ++_framesRendered;
}

const NullRenderBackend::DrawRecord* NullRenderBackend::FindDraw(const Renderer* renderer, int materialIndex) const {
  for (const auto& d : LastFrameDraws())
    if (d.renderer.Get() == renderer && d.materialIndex == materialIndex) return &d;
  return nullptr;
}

}  // namespace engine::render

#include "engine/render/null_render_backend.h"

namespace engine::render {

void NullRenderBackend::BeginFrame(std::int64_t frame) {
  _draws.clear();
  _ui = nullptr;
  _lastFrame = frame;
}

void NullRenderBackend::Draw(const DrawCall& call) {
  DrawRecord record;
  record.renderer = const_cast<Renderer*>(call.renderer);
  record.materialIndex = call.materialIndex;
  record.material = const_cast<Material*>(call.material);
  if (call.properties) record.properties = *call.properties;
  _draws.push_back(std::move(record));
}

void NullRenderBackend::DrawUi(const UiDrawList& list) { _ui = &list; }

void NullRenderBackend::EndFrame() { ++_framesRendered; }

const NullRenderBackend::DrawRecord* NullRenderBackend::FindDraw(const Renderer* renderer, int materialIndex) const {
  for (const auto& d : _draws)
    if (d.renderer.Get() == renderer && d.materialIndex == materialIndex) return &d;
  return nullptr;
}

}  // namespace engine::render

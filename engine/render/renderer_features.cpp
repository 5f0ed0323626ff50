/*
 * Finds render passes by name with linear scans over one process-wide list, created on the first
 * call to Shared; names may repeat.
 */
#include "engine/render/renderer_features.h"

namespace engine::render {

RendererData& RendererData::Shared() {
  static RendererData data;
  return data;
}

bool RendererData::SetActive(std::string_view name, bool active) {
  bool found = false;
  for (RendererFeature& f : features)
    if (f.name == name) {
      f.active = active;
      found = true;
    }
  return found;
}

bool RendererData::IsActive(std::string_view name) const {
  for (const RendererFeature& f : features)
    if (f.name == name && f.active) return true;
  return false;
}

// The pointer goes into the vector's storage, so adding or removing features can invalidate it.
RendererFeature* RendererData::Find(std::string_view name) {
  for (RendererFeature& f : features)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace engine::render

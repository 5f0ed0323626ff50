#include "engine/render/lod_group.h"

#include <algorithm>
#include <limits>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"

namespace engine::render {

void LODGroup::SetLODs(std::vector<LOD> lods) {
  Show(-2);  // every renderer of the old levels visible again before the new ones are chosen
  _lods = std::move(lods);
  _currentLod = -1;
  _measuredSize = 0.0f;
  ChoiceChanged();
}

void LODGroup::ForceLOD(int index) {
  if (index == _forcedLod) return;
  _forcedLod = index;
  ChoiceChanged();
}

void LODGroup::SetSize(float size) {
  if (size == _size) return;
  _size = size;
  ChoiceChanged();
}

void LODGroup::ChoiceChanged() {
  if (auto* system = World::Current().FindExtension<RenderSystem>()) system->LodChoiceChanged(this);
}

float LODGroup::Size() const {
  if (_size > 0.0f || _lods.empty()) return _size;
  if (_measuredSize > 0.0f) return _measuredSize;
  float size = 0.0f;
  for (const auto& r : _lods.front().renderers) {
    const Renderer* renderer = r.Get();
    if (!renderer || !renderer->GetMesh()) continue;
    const Vector3 extent =
        (renderer->GetMesh()->BoundsMax() - renderer->GetMesh()->BoundsMin()) * renderer->GetTransform()->LossyScale();
    size = std::max({size, extent.x, extent.y, extent.z});
  }
  _measuredSize = size;
  return size;
}

int LODGroup::ChooseLod(float screenHeightShare, int maximumLodLevel) const {
  const int count = LodCount();
  if (count == 0) return -1;
  const int last = count - 1;
  int level = -1;
  if (_forcedLod >= 0) {
    level = std::min(_forcedLod, last);
  } else {
    for (int i = 0; i < count; ++i) {
      if (screenHeightShare >= _lods[static_cast<std::size_t>(i)].screenRelativeTransitionHeight) {
        level = i;
        break;
      }
    }
    if (level < 0) return -1;  // too small to show
  }
  return std::max(level, std::clamp(maximumLodLevel, 0, last));
}

void LODGroup::SameLodShares(float screenHeightShare, float& low, float& high) const {
  low = -std::numeric_limits<float>::infinity();
  high = std::numeric_limits<float>::infinity();
  if (_forcedLod >= 0) return;
  // The first level reached is chosen: the share stays below every finer level's and at or
  // above the chosen one's.
  for (const LOD& lod : _lods) {
    if (screenHeightShare >= lod.screenRelativeTransitionHeight) {
      low = lod.screenRelativeTransitionHeight;
      return;
    }
    high = std::min(high, lod.screenRelativeTransitionHeight);
  }
}

void LODGroup::Show(int level) {
  // Once let go, every renderer is visible: "none" must hide them again, however it was before.
  if (level == _currentLod && level != -2 && !_released) return;
  // -2 shows every renderer (the group lets go of them).
  for (int i = 0; i < LodCount(); ++i) {
    if (i == level) continue;  // not hidden on the way to being shown: it stays in the drawn list
    for (const auto& r : _lods[static_cast<std::size_t>(i)].renderers)
      if (Renderer* renderer = r.Get()) renderer->SetLodHidden(level != -2);
  }
  if (level >= 0 && level < LodCount())
    for (const auto& r : _lods[static_cast<std::size_t>(level)].renderers)
      if (Renderer* renderer = r.Get()) renderer->SetLodHidden(false);
  _currentLod = level < 0 ? -1 : level;
  _released = level == -2;
}

void LODGroup::OnEnable() {
  _measuredSize = 0.0f;  // a copy may stand at another scale than its original
  World::Current().GetExtension<RenderSystem>().Add(this);
}

void LODGroup::OnDisable() {
  Show(-2);
  _currentLod = -1;
  if (auto* system = World::Current().FindExtension<RenderSystem>()) system->Remove(this);
}

}  // namespace engine::render

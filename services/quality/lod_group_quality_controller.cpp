/*
 * Shifts a group's slots towards coarser meshes by the number of levels the current quality's
 * preset skips. OnCreated has to record the authored levels and each renderer's active state
 * before the first ApplyQuality, because that call may switch renderers off and rewrite the group.
 * Quality events then run the same method, and _appliedLod lets it return early when the shift is
 * unchanged.
 */
#include "services/quality/lod_group_quality_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "services/quality/device_quality_resolver.h"

namespace services::quality {

using contracts::QualityLevel;
using engine::render::LOD;
using engine::render::Renderer;

LODGroupQualityController::LODGroupQualityController() {
  for (QualityLevel level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High, QualityLevel::Ultra})
    _presets.Set(level, LodPreset{});
}

void LODGroupQualityController::OnCreated() {
  Component::OnCreated();
  if (engine::render::LODGroup* group = _lodGroup.Get()) {
    _authoredLods = group->GetLODs();
    _appliedLod = 0;
  }
  _lodDefinition.wasRenderersActive.clear();
  for (const LodEntry& e : _lodDefinition.lods) {
    // An entry without a renderer still adds a false, which keeps both lists on the same index.
    const Renderer* r = e.value.Get();
    _lodDefinition.wasRenderersActive.push_back(r && r->GetGameObject()->ActiveSelf());
  }
  _qualityChanged =
      DeviceQualityResolver::QualityLevelChanged().SubscribeScoped([this](QualityLevel) { ApplyQuality(); });
  ApplyQuality();
}

void LODGroupQualityController::OnDestroyed() {
  // The handler captures this, so it must be gone before the component is.
  _qualityChanged.Reset();
  Component::OnDestroyed();
}

void LODGroupQualityController::ApplyQuality() {
  engine::render::LODGroup* group = _lodGroup.Get();
  if (!group) return;
  const QualityLevel level = DeviceQualityResolver::GetCurrentQualityLevel();
  const LodPreset* preset = _presets.Find(level);
  if (!preset) return;
  const int levels = static_cast<int>(_authoredLods.size());
  // A preset that skips every level (or a negative count) would leave no renderer on: it is
  // held to the coarsest level the group has.
  int k = preset->activeLod;
  // With 4 levels, 6 is held to 3 and -1 to 0.
  if (k < 0 || (levels > 0 && k > levels - 1)) {
    const int held = std::clamp(k, 0, std::max(levels - 1, 0));
    engine::Debug::LogWarning(engine::LogTag{"LODGroupQualityController"},
                              fmt::format("activeLod {} of quality {} is outside the group's {} levels; using {}", k,
                                          contracts::ToString(level), levels, held));
    k = held;
  }
  if (k == _appliedLod) return;

  auto setActive = [](const Renderer* r, bool active) {
    if (r && r->GetGameObject()->ActiveSelf() != active) r->GetGameObject()->SetActive(active);
  };
  const auto& entries = _lodDefinition.lods;
  auto remembered = [&](std::size_t i) {
    return i < _lodDefinition.wasRenderersActive.size() && _lodDefinition.wasRenderersActive[i];
  };
  if (k != 0) {
    // Everything goes off first, so renderers of the skipped levels stay off; the loop below
    // brings back only those a slot uses.
    for (const LodEntry& e : entries) setActive(e.value.Get(), false);
    // Starting from the group's current levels means only the renderer lists are replaced, and the
    // other settings of each slot stay.
    std::vector<LOD> changed = group->GetLODs();
    std::vector<engine::Ref<Renderer>> collected;
    bool any = false;
    const int slots = std::min(_lodDefinition.lodCount, static_cast<int>(changed.size()));
    for (int i = 0; i < slots; ++i) {
      const int j = k + i;
      // With k = 1 and 3 levels, slots 0 and 1 take keys 1 and 2. Slot 2 would need key 3, so it
      // reuses the list collected for slot 1.
      if (j < levels || !any) {
        collected.clear();
        for (std::size_t n = 0; n < entries.size(); ++n) {
          if (entries[n].key != j || !entries[n].value) continue;
          collected.push_back(entries[n].value);
          // The remembered state is used instead of true, so a renderer that was inactive at
          // creation does not appear.
          setActive(entries[n].value.Get(), remembered(n));
        }
        any = true;
      }
      changed[static_cast<std::size_t>(i)].renderers = collected;
    }
    group->SetLODs(std::move(changed));
  } else {
    group->SetLODs(_authoredLods);
    for (std::size_t n = 0; n < entries.size(); ++n) setActive(entries[n].value.Get(), remembered(n));
  }
  _appliedLod = k;
}

}  // namespace services::quality

#pragma once
#include <utility>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/render/lod_group.h"
#include "engine/render/renderer.h"
#include "foundation/scriptable/serializable_dictionary.h"
#include "services/contracts/quality_level.h"

namespace services::quality {

// One level of detail number and a renderer that belongs to it.
struct LodEntry {
  int key = 0;
  engine::Ref<engine::render::Renderer> value;
  template <class V>
  void VisitFields(V& v) {
    v("key", key);
    v("value", value);
  }
};

struct LodDefinition {
  std::vector<LodEntry> lods;            // authoring order; several renderers may share a level
  int lodCount = 0;                      // slots to fill, never more than the group's levels
  std::vector<bool> wasRenderersActive;  // per entry, at creation (false without a renderer)
  template <class V>
  void VisitFields(V& v) {
    v("lods", lods);
    v("lodCount", lodCount);
  }
};

struct LodPreset {
  int activeLod = 0;  // how many of the finest levels this quality level skips
  template <class V>
  void VisitFields(V& v) {
    v("activeLod", activeLod);
  }
};

// Drops a level-of-detail group's finest levels on lower quality levels, so that coarser
// meshes are drawn from close by, and gives the authored levels back where a quality level
// skips none. Follows DeviceQualityResolver's quality changes.
class LODGroupQualityController : public engine::Component {
 public:
  using Presets = foundation::scriptable::SerializableDictionary<contracts::QualityLevel, LodPreset>;

  LODGroupQualityController();
  LODGroupQualityController(const LODGroupQualityController&) = default;
  ENGINE_CLONEABLE(LODGroupQualityController)

  [[nodiscard]] Presets& GetPresets() { return _presets; }
  [[nodiscard]] LodDefinition& Definition() { return _lodDefinition; }
  void SetLodGroup(engine::render::LODGroup* group) { _lodGroup = group; }
  // Applies the current quality level's preset.
  void ApplyQuality();
  [[nodiscard]] int AppliedLod() const { return _appliedLod; }

  template <class V>
  void VisitFields(V& v) {
    v("_lodDefinition", _lodDefinition);
    v("_lodGroup", _lodGroup);
    v("_presets", _presets);
  }
  void RemapReferences(const engine::ObjectMap& map) override {
    map.Remap(_lodGroup);
    for (auto& e : _lodDefinition.lods) map.Remap(e.value);
  }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  LodDefinition _lodDefinition;
  engine::Ref<engine::render::LODGroup> _lodGroup;
  Presets _presets;
  std::vector<engine::render::LOD> _authoredLods;
  int _appliedLod = 0;
  engine::Subscription _qualityChanged;
};

}  // namespace services::quality

ENGINE_TYPE_NAME(services::quality::LODGroupQualityController, "Services.Quality.LODGroupQualityController");

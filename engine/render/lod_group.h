#pragma once
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/render/renderer.h"

namespace engine::render {

// One level of detail: shown while the group is at least this share of the screen's height.
struct LOD {
  float screenRelativeTransitionHeight = 0.0f;
  std::vector<Ref<Renderer>> renderers;
  template <class V>
  void VisitFields(V& v) {
    v("screenRelativeTransitionHeight", screenRelativeTransitionHeight);
    v("renderers", renderers);
  }
  void RemapReferences(const ObjectMap& map) {
    for (auto& r : renderers) map.Remap(r);
  }
};

// Shows one of its levels' renderers at a time, chosen each frame by the render system from
// the group's size on screen through the main camera: the first level whose height share the
// group reaches; smaller than the last level's share, nothing is shown. A forced level wins
// over the size; the pipeline's `maximumLodLevel` (the quality preset's) is the finest level
// any group shows. Forced and preset levels past the group's last level show the last one.
class LODGroup : public Component {
 public:
  LODGroup() = default;
  LODGroup(const LODGroup&) = default;
  ENGINE_CLONEABLE(LODGroup)

  void SetLODs(std::vector<LOD> lods);
  [[nodiscard]] const std::vector<LOD>& GetLODs() const { return _lods; }
  [[nodiscard]] int LodCount() const { return static_cast<int>(_lods.size()); }
  // A level to show whatever the size; negative goes back to choosing by size.
  void ForceLOD(int index);
  [[nodiscard]] int ForcedLod() const { return _forcedLod; }
  // The group's height in metres (its largest extent); zero: from the first level's meshes,
  // measured once after the levels are set or the group is switched on.
  [[nodiscard]] float Size() const;
  void SetSize(float size);

  // The level shown in the last frame drawn, or -1 when none was.
  [[nodiscard]] int CurrentLod() const { return _currentLod; }
  // The level for a share of the screen's height and the preset's finest level; -1 for none.
  [[nodiscard]] int ChooseLod(float screenHeightShare, int maximumLodLevel) const;
  // The shares [low, high) around `screenHeightShare` over which ChooseLod gives the same level
  // (with the same forced and preset levels), so the render system can skip a group whose share
  // stays inside them.
  void SameLodShares(float screenHeightShare, float& low, float& high) const;
  // Shows exactly the renderers of one level (none for -1); the render system calls it, and
  // calls it again only when the group's share of the screen, its levels, size or forced level
  // change what it shows.
  void Show(int level);

  template <class V>
  void VisitFields(V& v) {
    v("_lods", _lods);
    v("_size", _size);
  }
  void RemapReferences(const ObjectMap& map) override {
    for (auto& lod : _lods) lod.RemapReferences(map);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  std::vector<LOD> _lods;
  float _size = 0.0f;
  mutable float _measuredSize = 0.0f;  // the render system asks every frame: not walked each time
  int _forcedLod = -1;
  int _currentLod = -1;
  bool _released = true;  // every renderer shown (new levels, or the group switched off)
  void ChoiceChanged();   // the render system must choose the level again
};

}  // namespace engine::render

ENGINE_TYPE_NAME(engine::render::LODGroup, "Engine.Render.LODGroup");

#pragma once
#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace core::mapview {

// Draws a map's road where cars drive on it: gives the object's renderer the triangles of the
// object's mesh collider, with normals facing up. Map scenes carry the road once, as a collider;
// the picture comes from the same triangles, so a window and a headless screenshot show the
// same road.
class RoadSurfaceMesh final : public engine::Component {
 public:
  RoadSurfaceMesh() = default;
  RoadSurfaceMesh(const RoadSurfaceMesh&) = default;
  ENGINE_CLONEABLE(RoadSurfaceMesh)
  template <class V>
  void VisitFields(V& v) {
    (void)v;
  }

 protected:
  void Start() override;
};

}  // namespace core::mapview

ENGINE_TYPE_NAME(core::mapview::RoadSurfaceMesh, "Core.MapView.RoadSurfaceMesh");

/*
 * Draws a road from its collision shape: on start it copies the mesh collider's points and
 * triangles into a render mesh, works out smooth upward normals and hands the mesh to the
 * renderer. This happens once, so later changes to the collider are not picked up.
 */
#include "core/mapview/road_surface_mesh.h"

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace core::mapview {

void RoadSurfaceMesh::Start() {
  auto* collider = GetComponent<engine::physics::MeshCollider>();
  auto* renderer = GetComponent<engine::render::Renderer>();
  if (!collider || !renderer) {
    engine::Debug::LogWarning(engine::LogTag{"RoadSurfaceMesh"},
                              "needs a mesh collider and a renderer on its object; the road is not drawn");
    return;
  }
  const std::vector<engine::Vector3>& points = collider->Vertices();
  const std::vector<int>& indices = collider->Indices();
  std::vector<engine::render::MeshVertex> vertices(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) vertices[i].position = points[i];
  std::vector<std::uint32_t> triangles;
  triangles.reserve(indices.size());
  // Each corner's normal is the sum of its triangles' faces, turned up whatever the winding: the
  // road is seen from above.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    // An incomplete group of indices at the end is left out by the loop's bound.
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // The cross product is left unnormalised, so larger triangles weigh more in a shared corner's
    // normal.
    engine::Vector3 face = engine::Vec3::Cross(points[b] - points[a], points[c] - points[a]);
    // Only the normal is turned; the triangle keeps its winding.
    if (face.y < 0) face = -face;
    for (int k : {a, b, c}) vertices[k].normal += face;
    triangles.insert(triangles.end(),
                     {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(c)});
  }
  // A point in no triangle, or only in ones without area, has no direction to normalise and gets
  // straight up.
  for (auto& v : vertices)
    v.normal =
        engine::Vec3::Magnitude(v.normal) > 1e-6f ? engine::Vec3::Normalized(v.normal) : engine::Vector3(0, 1, 0);
  renderer->SetMesh(std::make_shared<engine::render::Mesh>(std::move(vertices), std::move(triangles)));
}

}  // namespace core::mapview

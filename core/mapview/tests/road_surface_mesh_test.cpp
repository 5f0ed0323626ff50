/*
 * Runs the road component in a test world: the road object gets its components, one frame passes,
 * and the renderer's mesh is read back. One test supplies collider triangles and compares
 * positions, indices and normals; the other leaves the collider out and expects no mesh and a
 * warning.
 */
#include <gtest/gtest.h>

#include "core/mapview/road_surface_mesh.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/testing/world_fixture.h"

namespace core::mapview {
namespace {

class RoadSurfaceMeshTest : public engine::testing::WorldFixture {};

// Two triangles of opposite winding, one of them on a slope: both are drawn, every corner's
// normal faces up.
TEST_F(RoadSurfaceMeshTest, TheRendererDrawsTheCollidersTrianglesFacingUp) {
  auto* road = engine::GameObject::Create("Road");
  // The strip climbs 1 unit over a length of 8, so its upward unit normal has y = 8 / sqrt(65),
  // about 0.992, just above the 0.99 bound checked below.
  const std::vector<engine::Vector3> points = {{-4, 0, 0}, {4, 0, 0}, {-4, 1, 8}, {4, 1, 8}};
  road->AddComponent<engine::physics::MeshCollider>()->SetTriangles(points, {0, 2, 1, 1, 2, 3});
  auto* renderer = road->AddComponent<engine::render::Renderer>();
  road->AddComponent<RoadSurfaceMesh>();
  Frames(1);
  // Stops the test here when no mesh was given, since the next line dereferences the pointer.
  ASSERT_NE(renderer->GetMesh(), nullptr);
  const auto& mesh = *renderer->GetMesh();
  ASSERT_EQ(mesh.Vertices().size(), points.size());
  EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3}));
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(mesh.Vertices()[i].position, points[i]);
    EXPECT_GT(mesh.Vertices()[i].normal.y, 0.99f) << i;
    EXPECT_NEAR(engine::Vec3::Magnitude(mesh.Vertices()[i].normal), 1.0f, 1e-5f);
  }
}

TEST_F(RoadSurfaceMeshTest, WithoutACollidersTrianglesNothingIsDrawnAndTheLogSaysWhy) {
  auto* road = engine::GameObject::Create("Road");
  auto* renderer = road->AddComponent<engine::render::Renderer>();
  road->AddComponent<RoadSurfaceMesh>();
  Frames(1);
  EXPECT_EQ(renderer->GetMesh(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "[RoadSurfaceMesh] needs a mesh collider"));
}

}  // namespace
}  // namespace core::mapview

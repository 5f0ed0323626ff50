/*
 * Checks how shapes written as text become meshes, and what the mesh builders hand back. Text
 * passes through MeshShape::Parse to a kind and a size and returns through ToString, while the
 * builders are judged by vertex counts, bounds and normals. Bad text and bad triangle indices are
 * expected to be left out with a log line rather than to stop the caller.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;

namespace {

TEST(MeshShape, ParsesTheContentFormsAndRoundTrips) {
  struct Case {
    const char* text;
    MeshShape::Kind kind;
    Vector3 size;
  };
  const Case cases[] = {
      {"box 1.8x1.2x4.2", MeshShape::Kind::Box, {1.8f, 1.2f, 4.2f}},
      {"  car 2x1.5x4  ", MeshShape::Kind::Car, {2, 1.5f, 4}},
      {"plane 200x100", MeshShape::Kind::Plane, {200, 0, 100}},
      {"sphere 0.5", MeshShape::Kind::Sphere, {0.5f, 0.5f, 0.5f}},
      {"", MeshShape::Kind::None, {1, 1, 1}},
      {"none", MeshShape::Kind::None, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MeshShape shape = MeshShape::Parse(c.text);
    EXPECT_EQ(shape.kind, c.kind);
    // A plane has no height, so its two numbers land in x and z; a sphere's single number fills
    // all three axes.
    EXPECT_EQ(shape.size, c.size);
    EXPECT_EQ(MeshShape::Parse(shape.ToString()), shape);
  }
}

TEST(MeshShape, BadTextIsNoShapeWithALogLine) {
  for (const char* text :
       {"box 1x2", "box 1x2x", "box -1x2x3", "cube 1x1x1", "sphere", "sphere nan", "box 1x2x3x4", "plane 1e40x2"}) {
    SCOPED_TRACE(text);
    engine::testing::LogCapture log;
    EXPECT_EQ(MeshShape::Parse(text).kind, MeshShape::Kind::None);
    // Counted before the text is parsed a second time below, so one call must account for the one
    // line.
    EXPECT_EQ(log.CountContaining("is not a shape"), 1);
    EXPECT_EQ(MeshShape::Parse(text).Build(), nullptr);
  }
}

TEST(Mesh, ShapesFitTheirSizes) {
  auto box = Mesh::Box({2, 1, 4});
  // Six faces with four corners of their own make 24 vertices, and two triangles a face make 6 * 2
  // * 3 = 36 indices.
  EXPECT_EQ(box->Vertices().size(), 24u);
  EXPECT_EQ(box->Indices().size(), 36u);
  EXPECT_EQ(box->BoundsMin(), Vector3(-1, -0.5f, -2));
  EXPECT_EQ(box->BoundsMax(), Vector3(1, 0.5f, 2));
  auto sphere = Mesh::Sphere(3.0f);
  // The argument is a diameter: 3.0 reaches 1.5 above the centre.
  EXPECT_NEAR(sphere->BoundsMax().y, 1.5f, 1e-5f);
  for (const auto& v : sphere->Vertices()) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  auto car = Mesh::CarBody({1.8f, 1.4f, 4.2f});
  EXPECT_NEAR(car->BoundsMin().y, 0.0f, 1e-5f);  // stands on the ground
  EXPECT_NEAR(car->BoundsMax().y, 1.4f, 1e-5f);
  EXPECT_LE(car->BoundsMax().x, 0.9f + 1e-5f);
  EXPECT_NEAR(car->BoundsMax().z - car->BoundsMin().z, 4.2f, 1e-5f);
  EXPECT_NE(box->Id(), car->Id());
}

TEST(Mesh, RibbonFollowsTheLaneAtItsWidth) {
  // A lane with a repeated point and a right-angle turn.
  auto ribbon = Mesh::Ribbon({{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {10, 0, 10}}, 4.0f);
  // The repeated point is dropped, leaving three points with a left and a right vertex each; two
  // stretches of two triangles give 12 indices.
  ASSERT_EQ(ribbon->Vertices().size(), 6u);
  EXPECT_EQ(ribbon->Indices().size(), 12u);
  const auto& v = ribbon->Vertices();
  // At the start the side is across +z: left edge at x=-2, right edge at x=+2.
  EXPECT_NEAR(v[0].position.x, -2.0f, 1e-5f);
  EXPECT_NEAR(v[1].position.x, 2.0f, 1e-5f);
  EXPECT_NEAR(Vec3::Distance(v[4].position, v[5].position), 4.0f, 1e-4f);
  EXPECT_NEAR(v[5].uv.y, 20.0f, 1e-4f);  // v runs in metres along the lane
  for (const auto& p : v) EXPECT_EQ(p.normal, Vector3(0, 1, 0));

  // Too few distinct points or no width still gives a mesh, only without triangles.
  EXPECT_TRUE(Mesh::Ribbon({{1, 0, 1}}, 4.0f)->Indices().empty());
  EXPECT_TRUE(Mesh::Ribbon({{1, 0, 1}, {1, 0, 1}}, 4.0f)->Indices().empty());
  EXPECT_TRUE(Mesh::Ribbon({{0, 0, 0}, {0, 0, 5}}, 0.0f)->Indices().empty());
}

TEST(Mesh, TrianglesNamingMissingVerticesAreDroppedAndEditsBumpTheVersion) {
  engine::testing::LogCapture log;
  Mesh mesh;
  const auto before = mesh.Version();
  mesh.SetTriangles({{{0, 0, 0}, {0, 1, 0}, {0, 0}}, {{1, 0, 0}, {0, 1, 0}, {1, 0}}, {{0, 0, 1}, {0, 1, 0}, {0, 1}}},
                    {0, 1, 2, 0, 1, 9});
  // Index 9 is past the three vertices, so its whole triangle goes and the first one stays.
  EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_GT(mesh.Version(), before);
  EXPECT_TRUE(log.Contains("names a vertex it does not have"));
}

}  // namespace

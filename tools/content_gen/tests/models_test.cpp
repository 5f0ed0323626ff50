#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/serialization/content_file.h"
#include "engine/testing/world_fixture.h"
#include "tools/content_gen/car_generator.h"
#include "tools/content_gen/driver_figure.h"
#include "tools/content_gen/content_set.h"

using namespace engine;
using namespace tools::content_gen;
using engine::serialization::Json;

namespace {

// Every "_mesh" text under a content object, in file order.
void CollectMeshes(const Json& j, std::vector<std::string>& out) {
  std::vector<const Json*> pending{&j};
  while (!pending.empty()) {
    const Json* at = pending.back();
    pending.pop_back();
    if (at->is_object()) {
      if (auto it = at->find("_mesh"); it != at->end() && it->is_string()) out.push_back(it->get<std::string>());
      for (const auto& [k, v] : at->items()) pending.push_back(&v);
    } else if (at->is_array()) {
      for (const auto& v : *at) pending.push_back(&v);
    }
  }
}

std::size_t Triangles(const std::string& file) {
  const std::string bytes = engine::testing::ReadFile(engine::testing::SourceDir() + "/content/" + file);
  std::string error;
  auto mesh = render::LoadModelGlb(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &error);
  EXPECT_NE(mesh, nullptr) << file << ": " << error;
  return mesh ? mesh->Indices().size() / 3 : 0;
}

using GeneratedModels = engine::testing::WorldFixture;

TEST_F(GeneratedModels, CarsAndTrafficShowModelsThatLoadAndFitTheirBodies) {
  int models = 0;
  for (const auto& file : BuildContentSet()) {
    if (file.IsBinary()) {
      // Small enough to keep in the repository.
      EXPECT_LT(file.bytes.size(), 300u * 1024u) << file.path;
      continue;
    }
    if (file.path.rfind("cars/", 0) != 0 && file.path.rfind("traffic/", 0) != 0) continue;
    std::vector<std::string> meshes;
    CollectMeshes(file.json, meshes);
    for (const std::string& text : meshes) {
      if (text.rfind("box", 0) == 0) continue;  // the lamps
      SCOPED_TRACE(file.path + ": " + text);
      const auto shape = render::MeshShape::Parse(text);
      ASSERT_EQ(shape.kind, render::MeshShape::Kind::Model);
      auto mesh = shape.Build();
      ASSERT_NE(mesh, nullptr);
      EXPECT_FALSE(mesh->Vertices().empty());
      ++models;
    }
  }
  // Four cars (three bodies, one a level of detail, four wheels, steering wheel, dashboard, the
  // driver's fourteen bones and the three bones of each of its ten digits) and four traffic
  // models (three bodies and four wheels).
  EXPECT_EQ(models, 4 * (9 + 14 + 30) + 4 * 7);
  EXPECT_EQ(log.Count(LogType::Error), 0);

  // The body model fills the car's collider box.
  for (const CarSpec& car : DefaultCars()) {
    SCOPED_TRACE(car.id);
    auto body = render::ModelLibrary::Get(CarModelPath(car.id, "Body", 0));
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(body->BoundsMax()[axis] - body->BoundsMin()[axis], car.tuning.bodySize[axis], 0.02f);
      EXPECT_NEAR(body->BoundsMax()[axis] + body->BoundsMin()[axis], 0.0f, 0.02f);
    }
    // The driver's hands and digits are placed for the rim of this size.
    auto wheel = render::ModelLibrary::Get(CarModelPath(car.id, "SteeringWheel", 0));
    EXPECT_NEAR(wheel->BoundsMax().x, kSteeringRimRadius + kSteeringRimTube * 0.5f, 0.005f);
  }
}

TEST(GeneratedModelLevels, EachFartherLevelHasFewerTriangles) {
  for (const CarSpec& car : DefaultCars()) {
    for (const char* part : {"Body", "Wheel", "SteeringWheel", "Dashboard"}) {
      SCOPED_TRACE(car.id + " " + part);
      std::size_t previous = SIZE_MAX;
      for (int lod = 0; lod < kModelLodCount; ++lod) {
        const std::size_t count = Triangles(CarModelPath(car.id, part, lod));
        EXPECT_GT(count, 0u);
        EXPECT_LT(count, previous);
        previous = count;
      }
    }
  }
}

}  // namespace

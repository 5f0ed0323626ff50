/*
 * Loads ground with a MeshCollider from prefab JSON, drops a box on it, then feeds in two index
 * lists that don't fit the four vertices and expects a null prefab and an error that mentions the
 * mesh.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab.h"
#include "engine/physics/tests/physics_test_util.h"

namespace engine::physics::testing {
namespace {

using serialization::Json;

class MeshContentTest : public engine::testing::WorldFixture {};

// One 100 m square of ground in content form, its faces up.
Json GroundPrefab(Json indices) {
  Json collider = {{"$type", "Engine.Physics.MeshCollider"},
                   {"_vertices", Json::array({{{"x", -50}, {"y", 0}, {"z", -50}},
                                              {{"x", -50}, {"y", 0}, {"z", 50}},
                                              {{"x", 50}, {"y", 0}, {"z", -50}},
                                              {{"x", 50}, {"y", 0}, {"z", 50}}})},
                   {"_indices", std::move(indices)}};
  return {{"name", "Ground"}, {"components", Json::array({collider})}};
}

TEST_F(MeshContentTest, AMeshFromContentIsGroundAndABrokenOneFailsTheLoad) {
  std::string error;
  auto prefab = assets::Prefab::FromJson(GroundPrefab({0, 1, 2, 2, 1, 3}), &error);
  ASSERT_NE(prefab, nullptr) << error;
  GameObject* ground = prefab->Instantiate();
  ASSERT_EQ(ground->GetComponent<MeshCollider>()->Indices().size(), 6u);
  Rigidbody* box = MakeBox({0, 2, 0});
  world->StepSeconds(2.0, world->GetTime().fixedDeltaTime);
  // A 1 m box lying on ground at height 0 has its centre at 0.5.
  EXPECT_NEAR(box->Position().y, 0.5f, 0.05f);

  // The first list has five indices, so its second triangle is incomplete; the second is one whole
  // triangle but names vertex 4, while the vertices run from 0 to 3.
  for (Json bad : {Json{0, 1, 2, 2, 1}, Json{0, 1, 4}}) {
    error.clear();
    EXPECT_EQ(assets::Prefab::FromJson(GroundPrefab(bad), &error), nullptr) << bad.dump();
    EXPECT_NE(error.find("mesh"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine::physics::testing

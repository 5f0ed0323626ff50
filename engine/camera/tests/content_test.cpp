/*
 * Builds a small rig from JSON as a prefab, runs a frame and checks that the components carry the
 * fields written there and that the brain shows the right virtual camera. It then copies the live
 * rig and checks that the copy's follow reference points inside the copy.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/orbital_follow.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::camera;

namespace {

using RigContentTest = engine::testing::WorldFixture;

// The two virtual cameras share one target but differ in priority, 10 against 5, so Chase is the
// one shown and Orbit is there for its fields to be read back.
constexpr const char* kRig = R"({
  "name": "Rig",
  "children": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [
      {"$type": "Engine.Camera.Camera", "_lens": {"fieldOfView": 50}},
      {"$type": "CameraBrain", "_defaultBlend": {"style": 2, "time": 0.5}, "_ignoreTimeScale": true}]},
    {"name": "Target", "position": {"x": 0, "y": 0, "z": 10}},
    {"name": "Chase", "components": [
      {"$type": "VirtualCamera", "_priority": 10, "_priorityEnabled": true, "_follow": {"$ref": "Rig/Target"},
       "_body": 1, "_followOffset": {"x": 0, "y": 3, "z": -6}, "_aim": 1, "_lens": {"fieldOfView": 70}}]},
    {"name": "Orbit", "components": [
      {"$type": "VirtualCamera", "_priority": 5, "_priorityEnabled": true, "_follow": {"$ref": "Rig/Target"}},
      {"$type": "OrbitalFollow", "_horizontal": -180, "_vertical": 13, "_radius": 4}]}
  ]})";

}  // namespace

TEST_F(RigContentTest, BuildsFromContentAndCopiesWithTheirOwnTargets) {
  std::string error;
  auto prefab = assets::Prefab::FromJson(serialization::Json::parse(kRig), &error);
  ASSERT_NE(prefab, nullptr) << error;
  GameObject* rig = prefab->Instantiate();
  // The brain picks its camera and moves the main one during a frame, so the checks on the picture
  // come after it.
  Frames(1);

  Camera* main = Camera::Main();
  ASSERT_NE(main, nullptr);
  auto* brain = main->GetComponent<CameraBrain>();
  ASSERT_NE(brain, nullptr);
  // Style 2 in the content reads back as Linear.
  EXPECT_EQ(brain->DefaultBlend().style, BlendStyle::Linear);
  EXPECT_FLOAT_EQ(brain->DefaultBlend().time, 0.5f);
  EXPECT_TRUE(brain->IgnoreTimeScale());
  auto* chase = rig->GetTransform()->Find("Chase")->GetGameObject()->GetComponent<VirtualCamera>();
  EXPECT_EQ(brain->ActiveVirtualCamera(), chase);
  // Target at (0, 0, 10) plus the follow offset (0, 3, -6), with no rotation to turn it.
  EXPECT_EQ(main->GetTransform()->Position(), Vector3(0, 3, 4));
  EXPECT_FLOAT_EQ(main->FieldOfView(), 70.0f);
  auto* orbit = rig->GetTransform()->Find("Orbit")->GetGameObject()->GetComponent<OrbitalFollow>();
  ASSERT_NE(orbit, nullptr);
  EXPECT_FLOAT_EQ(orbit->VerticalAxisValue(), 13.0f);

  // A copy of the whole rig follows its own target, not the original's.
  GameObject* copy = GameObject::Instantiate(rig);
  // Found under the copy's own root, so it is a different object from the target the original
  // follows.
  Transform* copyTarget = copy->GetTransform()->Find("Target");
  auto* copyChase = copy->GetTransform()->Find("Chase")->GetGameObject()->GetComponent<VirtualCamera>();
  ASSERT_NE(copyChase, nullptr);
  EXPECT_EQ(copyChase->Follow(), copyTarget);
  EXPECT_EQ(copyChase->PriorityValue(), 10);
  // The copy was enabled last, so at equal priority it is the one shown.
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), copyChase);
}

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "services/contracts/graphics_quality.h"
#include "vehicle/cameras/scene_camera_components.h"

namespace vehicle::cameras {
namespace {

class SceneCameraTest : public engine::testing::WorldFixture {
 protected:
  services::contracts::GraphicsQualityState& Quality() {
    return world->GetExtension<services::contracts::GraphicsQualityState>();
  }
  void Change(bool custom, float distance) {
    auto& q = Quality();
    q.level = services::contracts::QualityLevel::Medium;
    q.isCustomPreset = custom;
    q.cameraRenderDistance = distance;
    q.changed.Invoke(*q.level);
  }
};

TEST_F(SceneCameraTest, TheGamesPresetSetsHowFarBothCamerasSee) {
  auto* go = engine::GameObject::Create("Main Camera");
  auto* camera = go->AddComponent<engine::camera::Camera>();
  camera->SetFarClipPlane(1500);
  go->AddComponent<MainCameraBehaviour>()->SetCamera(camera);
  auto* vgo = engine::GameObject::Create("VehicleCamera");
  auto* vcam = vgo->AddComponent<engine::camera::VirtualCamera>();
  vcam->Lens().farClipPlane = 1500;
  vgo->AddComponent<VirtualCameraBehaviour>()->SetVirtualCamera(vcam);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->FarClipPlane(), 1500) << "no preset applied yet";
  Change(false, 300);
  EXPECT_FLOAT_EQ(camera->FarClipPlane(), 1500) << "the engine's own preset kind leaves the scene's value";
  Change(true, 400);
  EXPECT_FLOAT_EQ(camera->FarClipPlane(), 400);
  EXPECT_FLOAT_EQ(vcam->Lens().farClipPlane, 400);
}

TEST_F(SceneCameraTest, AMissingCameraIsNamedAndNothingChanges) {
  Change(true, 400);
  engine::GameObject::Create("Lost")->AddComponent<MainCameraBehaviour>();
  Frames(1);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "_camera"));
}

}  // namespace
}  // namespace vehicle::cameras

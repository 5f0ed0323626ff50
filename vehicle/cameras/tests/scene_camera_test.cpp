/*
 * Checks the scene components that follow the graphics quality: the two camera behaviours, which
 * take over the render distance, and PostProcessSelector, which enables the volume of the current
 * level. They all read one GraphicsQualityState kept as an extension of the test world, and its
 * changed event tells them to read it again. The tests therefore fill the state first and raise
 * the event afterwards. Components that need data before they wake are built on an inactive
 * object.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/render/post_process_volume.h"
#include "engine/serialization/type_registry.h"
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
  // The event carries just the level, so the preset flag and the distance must be in the state
  // before it is raised, or a listener would read the old ones.
  void Change(bool custom, float distance) {
    auto& q = Quality();
    q.level = services::contracts::QualityLevel::Medium;
    q.isCustomPreset = custom;
    q.cameraRenderDistance = distance;
    q.changed.Invoke(*q.level);
  }
};

// The scene's 1500 has to survive both the first frame and a preset that is not custom, although
// that one carries a distance of 300. Only the custom preset's 400 reaches the camera and the
// virtual camera's lens.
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

// The preset is applied before the component exists, so there is a distance to use at its first
// frame but no camera to give it to. The error has to name the unset field.
TEST_F(SceneCameraTest, AMissingCameraIsNamedAndNothingChanges) {
  Change(true, 400);
  engine::GameObject::Create("Lost")->AddComponent<MainCameraBehaviour>();
  Frames(1);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "_camera"));
}

using engine::render::PostProcessVolume;
using services::contracts::QualityLevel;

class PostProcessSelectorTest : public SceneCameraTest {
 protected:
  // An empty level is stored without raising the event, which has no way to carry "none".
  void SetLevel(std::optional<QualityLevel> level) {
    auto& q = Quality();
    q.level = level;
    if (level) q.changed.Invoke(*level);
  }
  static PostProcessVolume* Volume(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<PostProcessVolume>();
  }
  // Which of the volumes are enabled, as a word of their first letters.
  static std::string Enabled(std::initializer_list<PostProcessVolume*> volumes) {
    // Volumes checked together need names with different first letters, and the word follows the
    // order of the arguments, not the order of the keys.
    std::string on;
    for (auto* v : volumes)
      if (v->IsEnabled()) on += v->GetGameObject()->Name().front();
    return on;
  }
};

// Find returns a pointer to the entry, so a level that is present without a volume differs from a
// level that is absent: the pointer is set and the reference in it is empty.
TEST_F(PostProcessSelectorTest, ANewSelectorHoldsEveryLevelWithNoVolume) {
  PostProcessSelector selector;
  ASSERT_EQ(selector.GetVolumes().Count(), 4);
  for (QualityLevel level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High, QualityLevel::Ultra}) {
    const auto* volume = selector.GetVolumes().Find(level);
    ASSERT_TRUE(volume);
    EXPECT_FALSE(volume->Get());
  }
}

// Medium and High share one volume, Low has none: the volume of the current level ends on,
// whichever key comes later.
TEST_F(PostProcessSelectorTest, TheCurrentLevelsVolumeIsOnAndEveryOtherOff) {
  auto* shared = Volume("Shared");
  auto* ultra = Volume("Ultra");
  SetLevel(QualityLevel::Medium);
  auto* go = engine::GameObject::Create("PostProcessing");
  go->SetActive(false);  // filled before it wakes, as a scene file fills it
  auto* selector = go->AddComponent<PostProcessSelector>();
  auto& volumes = selector->GetVolumes();
  volumes.Set(QualityLevel::Medium, shared);
  volumes.Set(QualityLevel::High, shared);
  volumes.Set(QualityLevel::Ultra, ultra);
  // Waking the object is what makes the first choice; no event is raised between here and the
  // check.
  go->SetActive(true);
  EXPECT_EQ(Enabled({shared, ultra}), "S") << "chosen at once when made";

  struct Step {
    std::optional<QualityLevel> level;
    const char* enabled;
  };
  // Medium is the telling step: the entry for High holds the same volume, and switching it off for
  // High after switching it on for Medium would leave nothing enabled.
  const std::vector<Step> steps = {
      {QualityLevel::Ultra, "U"}, {QualityLevel::High, "S"}, {QualityLevel::Low, ""}, {QualityLevel::Medium, "S"}};
  for (const Step& step : steps) {
    SetLevel(step.level);
    EXPECT_EQ(Enabled({shared, ultra}), step.enabled) << services::contracts::ToString(*step.level);
  }
  // With its entry removed, the ultra volume keeps the state set by hand, while the shared one is
  // still switched off because its levels are not current.
  volumes.Remove(QualityLevel::Ultra);
  ultra->SetEnabled(true);
  SetLevel(QualityLevel::Ultra);
  EXPECT_EQ(Enabled({shared, ultra}), "U") << "a volume it no longer holds is not its to switch";
}

// No level has been set in this world, so waking must switch the volume off and not treat the
// missing level as Low.
TEST_F(PostProcessSelectorTest, BeforeAnyQualityIsAppliedEveryVolumeIsOff) {
  auto* low = Volume("Low");
  auto* go = engine::GameObject::Create("PostProcessing");
  go->SetActive(false);
  go->AddComponent<PostProcessSelector>()->GetVolumes().Set(QualityLevel::Low, low);
  go->SetActive(true);
  EXPECT_EQ(Enabled({low}), "");
}

TEST_F(PostProcessSelectorTest, ADestroyedSelectorNoLongerFollowsTheQuality) {
  auto* high = Volume("High");
  auto* go = engine::GameObject::Create("PostProcessing");
  go->SetActive(false);
  go->AddComponent<PostProcessSelector>()->GetVolumes().Set(QualityLevel::High, high);
  go->SetActive(true);
  // Destroyed at once, so no frame is needed. A selector still subscribed would enable the volume
  // again when High is applied, and the handler count of zero shows that the subscription itself
  // is gone.
  engine::Object::DestroyImmediate(go);
  high->SetEnabled(false);
  SetLevel(QualityLevel::High);
  EXPECT_FALSE(high->IsEnabled());
  EXPECT_EQ(Quality().changed.Count(), 0u);
}

}  // namespace
}  // namespace vehicle::cameras

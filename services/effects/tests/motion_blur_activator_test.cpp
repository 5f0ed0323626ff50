/*
 * Checks the motion-blur switch by running frames in a test world and reading the shared renderer
 * feature afterwards. That feature and the playing flag are global, so the fixture's destructor
 * puts both back. Objects are destroyed inside a test where the next case must not see them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer_features.h"
#include "engine/testing/world_fixture.h"
#include "services/effects/motion_blur_activator.h"

namespace services::effects {
namespace {

using engine::render::RendererData;

// Has to repeat the activator's message exactly, since the tests search the log for it.
constexpr const char* kMissing =
    "MotionBlurKeywordHandler's motionBlurFeature is not referenced! Please assign it in inspector.";

class MotionBlurActivatorTest : public engine::testing::WorldFixture {
 protected:
  // Runs after a failed test too, so a feature left on or a stopped application does not carry
  // over.
  ~MotionBlurActivatorTest() override {
    RendererData::Shared().SetActive(RendererData::kMotionBlur, false);
    engine::Application::SetPlaying(true);
  }
  static engine::camera::Camera* AddCamera(const char* name) {
    auto* go = engine::GameObject::Create(name);
    // Cameras with editor names get the tag as well, so the name alone decides the result.
    go->SetTag(engine::camera::Camera::MainCameraTag);
    return go->AddComponent<engine::camera::Camera>();
  }
  // The feature name is set after AddComponent, which is early enough because it is read when a
  // camera renders, not on enabling.
  static MotionBlurActivator* AddActivator(std::string feature = RendererData::kMotionBlur) {
    auto* activator = engine::GameObject::Create("MotionBlur")->AddComponent<MotionBlurActivator>();
    activator->motionBlurFeature = std::move(feature);
    return activator;
  }
  static bool On() { return RendererData::Shared().IsActive(RendererData::kMotionBlur); }
};

TEST_F(MotionBlurActivatorTest, GameCamerasGetTheBlurWhilePlayingAndTheEditorsCamerasNever) {
  struct Case {
    const char* camera;
    bool playing;
    bool startsOn;
    bool blurred;
  };
  // Every row but the fifth starts the feature opposite to the expected result, so an activator
  // that did nothing would fail. The fifth checks that a feature already off stays off.
  const std::vector<Case> cases = {
      {"Main Camera", true, false, true},
      {"Main Camera", false, true, false},
      {"SceneCamera", true, true, false},
      {"Preview Scene Camera", true, true, false},
      {"Preview Scene Camera", false, false, false},
      {"scenecamera", true, false, true},  // names match exactly
  };
  AddActivator();
  for (const Case& c : cases) {
    auto* camera = AddCamera(c.camera);
    RendererData::Shared().SetActive(RendererData::kMotionBlur, c.startsOn);
    engine::Application::SetPlaying(c.playing);
    Frames(1);
    EXPECT_EQ(On(), c.blurred) << c.camera << (c.playing ? " playing" : " stopped");
    // A camera left over would render in the next row's frame too and could overwrite the shared
    // flag.
    engine::GameObject::DestroyImmediate(camera->GetGameObject());
  }
  EXPECT_FALSE(log.Contains(engine::LogType::Error, kMissing));
}

TEST_F(MotionBlurActivatorTest, ANewActivatorHasTheEditorsCamerasOnItsListAndNoFeature) {
  MotionBlurActivator activator;
  EXPECT_EQ(activator.cameraBlacklist, (std::vector<std::string>{"SceneCamera", "Preview Scene Camera"}));
  EXPECT_TRUE(activator.motionBlurFeature.empty());
}

TEST_F(MotionBlurActivatorTest, WithoutItsFeatureItSaysSoOnceAndSwitchesNothing) {
  AddCamera("Main Camera");
  // The empty name skips the lookup and the unknown one fails it; both must end in the same single
  // error.
  for (const char* feature : {"", "NoSuchFeature"}) {
    log.Clear();
    auto* activator = AddActivator(feature);
    Frames(3);
    EXPECT_FALSE(On());
    EXPECT_EQ(log.CountContaining(kMissing), 1) << '"' << feature << '"';
    for (const engine::LogEntry& entry : log.Entries())
      if (entry.message.find(kMissing) != std::string::npos) {
        EXPECT_EQ(entry.type, engine::LogType::Error);
        EXPECT_EQ(entry.context, activator->GetGameObject()) << "the line names the object to fix";
      }
    engine::GameObject::DestroyImmediate(activator->GetGameObject());
  }
}

TEST_F(MotionBlurActivatorTest, ADisabledActivatorLeavesTheFeatureAlone) {
  AddCamera("Main Camera");
  auto* activator = AddActivator();
  Frames(1);
  ASSERT_TRUE(On());
  activator->SetEnabled(false);
  // Switched off by hand, so that a handler still listening would give itself away by switching it
  // on again.
  RendererData::Shared().SetActive(RendererData::kMotionBlur, false);
  Frames(2);
  EXPECT_FALSE(On()) << "no longer listening";
  activator->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(On());
  engine::GameObject::DestroyImmediate(activator->GetGameObject());
  RendererData::Shared().SetActive(RendererData::kMotionBlur, false);
  Frames(1);
  EXPECT_FALSE(On()) << "a destroyed activator is not called";
}

}  // namespace
}  // namespace services::effects

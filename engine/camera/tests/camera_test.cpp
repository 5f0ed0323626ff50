#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::camera;

namespace {

class CameraTest : public engine::testing::WorldFixture {
 protected:
  Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
    auto* go = GameObject::Create(name);
    go->SetTag(tag);
    return go->AddComponent<Camera>();
  }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* other = MakeCamera("Other");
  Camera* first = MakeCamera("First", Camera::MainCameraTag);
  Camera* second = MakeCamera("Second", Camera::MainCameraTag);
  (void)other;
  EXPECT_EQ(Camera::Main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  Object::Destroy(second->GetGameObject());
  Frames(1);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, ProjectsWorldPointsToPixelsAndBack) {
  Camera* cam = MakeCamera("Cam");
  Screen::SetResolution(1000, 500);
  cam->SetFieldOfView(90.0f);
  cam->GetTransform()->SetPosition({0, 0, -10});
  // With a 90 degree view, a point 10 m ahead is at the top edge when 10 m up.
  struct Case {
    Vector3 world;
    Vector3 screen;
  } cases[] = {
      {{0, 0, 0}, {500, 250, 10}},
      {{0, 10, 0}, {500, 500, 10}},
      {{-20, -10, 0}, {0, 0, 10}},
      {{5, 2.5f, -5}, {750, 375, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world.x);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
  }
  // Behind the camera the depth is negative, so callers can tell it is not on screen.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0.0f);
  // A point in the camera's own plane stays finite.
  const Vector3 flat = cam->WorldToScreenPoint({3, 0, -10});
  EXPECT_TRUE(std::isfinite(flat.x) && std::isfinite(flat.y));
}

TEST_F(CameraTest, FollowsItsRotationAndViewportRect) {
  Camera* cam = MakeCamera("Cam");
  Screen::SetResolution(800, 600);
  // Turned to look along +X: a point on +X is in the middle.
  cam->GetTransform()->SetRotation(Quat::Euler(0, 90, 0));
  ExpectNear(cam->WorldToViewportPoint({7, 0, 0}), {0.5f, 0.5f, 7});
  // The right half of the screen: the centre of the view is at three quarters of the width.
  cam->SetRect({0.5f, 0, 0.5f, 1});
  ExpectNear(cam->WorldToScreenPoint({7, 0, 0}), {600, 300, 7});
  EXPECT_FLOAT_EQ(cam->Aspect(), 400.0f / 600.0f);
  ExpectNear(cam->ScreenToWorldPoint({600, 300, 7}), {7, 0, 0});
}

TEST_F(CameraTest, RejectsImpossibleLensAndScreen) {
  Camera* cam = MakeCamera("Cam");
  EXPECT_THROW(cam->SetFieldOfView(0.0f), ArgumentError);
  EXPECT_THROW(cam->SetFieldOfView(180.0f), ArgumentError);
  EXPECT_THROW(Screen::SetResolution(0, 100), ArgumentError);
  EXPECT_EQ(Screen::Width(), 1920);
  EXPECT_FLOAT_EQ(cam->FieldOfView(), 60.0f);
}

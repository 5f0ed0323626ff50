/*
 * Runs a main camera with a brain against virtual cameras in a test world and checks the picture
 * that results: which camera is shown, how one blends into the next, and how body, aim, extensions
 * and noise shape the pose. The tests change priorities, targets or gains, step frames, and then
 * read the main camera's transform, since the brain applies its choice during a frame. The last
 * test needs no world and reads a noise profile straight from content.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/data_asset.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/noise_settings.h"
#include "engine/camera/orbital_follow.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"
#include "engine/camera/types.h"

using namespace engine;
using namespace engine::camera;

namespace {

void ExpectShownNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Gives the tests a main camera with a brain that cuts, so a switch shows in full after one frame
// unless a test sets a blend.
class RigTest : public engine::testing::WorldFixture {
 protected:
  RigTest() {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag(Camera::MainCameraTag);
    camera = go->AddComponent<Camera>();
    brain = go->AddComponent<CameraBrain>();
    brain->SetDefaultBlend({BlendStyle::Cut, 0.0f});
  }

  // Cameras made later are enabled later, so they win at equal priority.
  VirtualCamera* MakeVcam(const char* name, const Vector3& position, int priority) {
    auto* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    auto* v = go->AddComponent<VirtualCamera>();
    v->SetPriority(priority);
    return v;
  }
  Vector3 Shown() const { return camera->GetTransform()->Position(); }

  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

}  // namespace

TEST_F(RigTest, HighestEnabledPriorityDrivesTheMainCamera) {
  VirtualCamera* a = MakeVcam("A", {1, 0, 0}, 10);
  VirtualCamera* b = MakeVcam("B", {2, 0, 0}, 5);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  ExpectShownNear(Shown(), {1, 0, 0});

  b->SetPriority(11);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  ExpectShownNear(Shown(), {2, 0, 0});

  // A disabled priority counts as 0, whatever value it holds.
  b->SetPriorityEnabled(false);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_EQ(b->PriorityValue(), 11);

  // A disabled camera is never shown; with none left the picture stays where it was.
  a->SetEnabled(false);
  b->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  ExpectShownNear(Shown(), {1, 0, 0});
}

TEST_F(RigTest, TiesGoToTheMostRecentlyEnabled) {
  VirtualCamera* a = MakeVcam("A", {1, 0, 0}, 3);
  VirtualCamera* b = MakeVcam("B", {2, 0, 0}, 3);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  // Switching off and on again gives A a newer activation sequence than B.
  a->SetEnabled(false);
  a->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  // Destroying the shown camera falls back to the other.
  Object::Destroy(a->GetGameObject());
  Frames(2);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
}

TEST_F(RigTest, BlendsByStyleOverTheirTime) {
  // The eased share at a quarter is 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625.
  struct Case {
    BlendStyle style;
    float atQuarter;  // share of the new camera a quarter of the way through
  } cases[] = {{BlendStyle::Linear, 0.25f}, {BlendStyle::EaseInOut, 0.15625f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    // The old world is gone before the new one exists. The fixture's camera and brain went with
    // it, so both pointers are set again.
    world.reset();
    world = std::make_unique<World>();
    auto* go = GameObject::Create("Main Camera");
    camera = go->AddComponent<Camera>();
    brain = go->AddComponent<CameraBrain>();
    brain->SetDefaultBlend({c.style, 1.0f});
    VirtualCamera* from = MakeVcam("From", {0, 0, 0}, 10);
    VirtualCamera* to = MakeVcam("To", {100, 0, 0}, 1);
    to->Lens().fieldOfView = 40.0f;
    Frames(1);
    ExpectShownNear(Shown(), {0, 0, 0});  // the first camera is cut to

    to->SetPriority(20);
    Frames(1);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), to);
    // The frame that starts the blend still shows the old picture; time counts from the next one.
    ExpectShownNear(Shown(), {0, 0, 0});
    // These are 15 of the 60 frames that make up the one second blend.
    Frames(15, 1.0f / 60.0f);
    EXPECT_NEAR(Shown().x, 100.0f * c.atQuarter, 0.01f);
    Frames(15);
    EXPECT_NEAR(Shown().x, 50.0f, 0.01f);
    EXPECT_NEAR(camera->FieldOfView(), 50.0f, 0.01f);
    Frames(30);
    EXPECT_FALSE(brain->IsBlending());
    ExpectShownNear(Shown(), {100, 0, 0});
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
    (void)from;
  }
}

TEST_F(RigTest, CutAndZeroTimeSwitchAtOnce) {
  // Cut ignores its time of 2 seconds, and a blend of zero seconds has nothing to run through.
  for (BlendDefinition def : {BlendDefinition{BlendStyle::Cut, 2.0f}, BlendDefinition{BlendStyle::Linear, 0.0f}}) {
    brain->SetDefaultBlend(def);
    VirtualCamera* a = MakeVcam("A", {1, 0, 0}, 10);
    Frames(1);
    VirtualCamera* b = MakeVcam("B", {2, 0, 0}, 20);
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    ExpectShownNear(Shown(), {2, 0, 0});
    // The next round makes its own A and B, so these must be gone by then.
    Object::Destroy(a->GetGameObject());
    Object::Destroy(b->GetGameObject());
    Frames(1);
  }
}

// With the time scale at 0, a blend on scaled time stands still and one on unscaled time goes on.
TEST_F(RigTest, BlendRunsOnScaledOrUnscaledTime) {
  for (bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled);
    brain->SetIgnoreTimeScale(unscaled);
    brain->SetDefaultBlend({BlendStyle::Linear, 1.0f});
    Time::SetTimeScale(1.0f);
    VirtualCamera* a = MakeVcam("A", {0, 0, 0}, 10);
    Frames(1);
    VirtualCamera* b = MakeVcam("B", {60, 0, 0}, 20);
    // Starts the blend while time still runs; the scale drops to 0 afterwards.
    Frames(1);
    Time::SetTimeScale(0.0f);
    Frames(30);
    // 30 frames of 1/60 s cover half of the way from 0 to 60.
    EXPECT_NEAR(Shown().x, unscaled ? 30.0f : 0.0f, 0.01f);
    EXPECT_TRUE(brain->IsBlending());
    Time::SetTimeScale(1.0f);
    Object::Destroy(a->GetGameObject());
    Object::Destroy(b->GetGameObject());
    Frames(2);
  }
}

TEST_F(RigTest, AnInterruptedBlendStartsFromThePictureOfThatMoment) {
  brain->SetDefaultBlend({BlendStyle::Linear, 1.0f});
  MakeVcam("A", {0, 0, 0}, 10);
  Frames(1);
  MakeVcam("B", {60, 0, 0}, 20);
  // One frame starts the blend and the other 30 make up half of its second.
  Frames(31);  // half way: x = 30
  EXPECT_NEAR(Shown().x, 30.0f, 0.01f);
  MakeVcam("C", {30, 60, 0}, 30);
  Frames(1);
  ExpectShownNear(Shown(), {30, 0, 0}, 0.01f);  // no jump
  Frames(30);
  // Half way from the captured (30, 0, 0) to C at (30, 60, 0); starting from B instead would give
  // x = 45.
  ExpectShownNear(Shown(), {30, 30, 0}, 0.01f);
}

TEST_F(RigTest, FollowAndLookAtTargetsWithOffsets) {
  auto* car = GameObject::Create("Car");
  car->GetTransform()->SetPositionAndRotation({10, 0, 0}, Quat::Euler(0, 90, 0));  // facing +X
  VirtualCamera* v = MakeVcam("Chase", {0, 0, 0}, 10);
  v->SetFollow(car->GetTransform());
  v->SetBody(BodyMode::Follow);
  v->SetFollowOffset({0, 2, -5});  // behind and above the car, in its own space
  v->SetAim(AimMode::LookAt);      // no look-at of its own: the follow target
  v->SetLookAtOffset({0, 2, 0});
  Frames(1);
  // The car faces +X, so 5 m behind it is x = 5. The aim point (10, 2, 0) is level with the
  // camera, so the view is flat.
  ExpectShownNear(Shown(), {5, 2, 0});
  ExpectShownNear(camera->GetTransform()->Forward(), {1, 0, 0});

  // The brain runs after late update, so a target moved there is followed in the same frame.
  car->GetTransform()->SetPosition({20, 0, 0});
  Frames(1);
  ExpectShownNear(Shown(), {15, 2, 0});

  // A look-at target of its own wins over the follow target.
  auto* sign = GameObject::Create("Sign");
  sign->GetTransform()->SetPosition({15, 0, 10});  // plus the look-at offset: level with the camera
  v->SetLookAt(sign->GetTransform());
  Frames(1);
  // From (15, 2, 0) to (15, 2, 10) is straight along +Z.
  ExpectShownNear(camera->GetTransform()->Forward(), {0, 0, 1});
}

// No body mode is set here: an enabled OrbitalFollow places the camera by itself. The second half
// forces a pose on a camera that is given neither target nor aim.
TEST_F(RigTest, OrbitalFollowAndForcedPositions) {
  auto* spot = GameObject::Create("Spot");
  spot->GetTransform()->SetPosition({0, 0, 0});
  VirtualCamera* v = MakeVcam("Garage", {0, 0, 0}, 10);
  auto* orbit = v->GetGameObject()->AddComponent<OrbitalFollow>();
  orbit->SetRadius(4.0f);
  orbit->SetHorizontalAxisValue(-180.0f);
  v->SetFollow(spot->GetTransform());
  v->SetAim(AimMode::LookAt);
  Frames(1);
  ExpectShownNear(Shown(), {0, 0, 4});  // turned half way round: in front of the spot
  ExpectShownNear(camera->GetTransform()->Forward(), {0, 0, -1});

  // Without a body, a forced pose is kept from frame to frame.
  VirtualCamera* shot = MakeVcam("Shot", {0, 0, 0}, 20);
  shot->ForceCameraPosition({3, 4, 5}, Quat::Euler(0, 45, 0));
  // Readable before a frame has run, because the forced pose goes into the state as well as the
  // transform.
  ExpectShownNear(shot->State().rawPosition, {3, 4, 5});
  // Two frames, so that the pose must survive being read back from the object.
  Frames(2);
  ExpectShownNear(Shown(), {3, 4, 5});
  EXPECT_NEAR(Quat::Angle(camera->GetTransform()->Rotation(), Quat::Euler(0, 45, 0)), 0.0f, 0.1f);
}

namespace {
// Records the stages it hears and pushes the camera up after the body.
class StageProbe : public VirtualCameraExtension {
 public:
  std::vector<PipelineStage> stages;
  float lastDelta = -1.0f;
  void PostPipelineStageCallback(VirtualCamera&, PipelineStage stage, CameraState& state, float dt) override {
    stages.push_back(stage);
    lastDelta = dt;
    if (stage == PipelineStage::Body) {
      // Adds to the raw pose, so it builds up from frame to frame, while the lens is set afresh
      // from the camera's own each time.
      state.rawPosition.y += 1.0f;
      state.lens.fieldOfView = 75.0f;
    }
  }
};
}  // namespace

TEST_F(RigTest, ExtensionsHearEachStageAndShapeTheState) {
  VirtualCamera* v = MakeVcam("V", {0, 0, 0}, 10);
  auto* probe = v->GetGameObject()->AddComponent<StageProbe>();
  EXPECT_EQ(probe->GetVirtualCamera(), v);
  Frames(1, 0.05f);
  EXPECT_EQ(probe->stages, (std::vector<PipelineStage>{PipelineStage::Body, PipelineStage::Aim, PipelineStage::Noise,
                                                       PipelineStage::Finalize}));
  EXPECT_FLOAT_EQ(probe->lastDelta, 0.05f);
  ExpectShownNear(Shown(), {0, 1, 0});
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 75.0f);
  // The raw pose is kept on the camera's object, so the next frame starts from it.
  Frames(1);
  ExpectShownNear(Shown(), {0, 2, 0});
  // Updated once per frame even with two brains.
  auto* second = GameObject::Create("Second")->AddComponent<CameraBrain>();
  (void)second;
  // Cleared so that the count covers one frame: four stages, where a second update would make
  // eight.
  probe->stages.clear();
  Frames(1);
  EXPECT_EQ(probe->stages.size(), 4u);
}

namespace {
// One smooth noise wave and one cosine for position, so both kinds of wave are in play. Axes left
// out have amplitude 0 and add nothing.
std::shared_ptr<NoiseSettings> Profile() {
  auto p = std::make_shared<NoiseSettings>();
  NoiseChannel c;
  c.x = {1.3f, 0.4f, false};
  c.y = {0.7f, 0.2f, true};
  p->positionNoise.push_back(c);
  NoiseChannel o;
  o.z = {2.0f, 3.0f, false};
  p->orientationNoise.push_back(o);
  return p;
}
}  // namespace

TEST_F(RigTest, NoiseIsTheSameForTheSameSeedAndScalesWithItsGains) {
  auto profile = Profile();
  // Builds a new world per run, so no object carries over to the next path, and returns the shown
  // position after each of 20 frames.
  auto shake = [&](std::uint32_t seed, float amplitude, float frequency) {
    world.reset();
    world = std::make_unique<World>();
    auto* go = GameObject::Create("Main Camera");
    camera = go->AddComponent<Camera>();
    go->AddComponent<CameraBrain>();
    VirtualCamera* v = MakeVcam("V", {0, 0, 0}, 10);
    auto* noise = v->GetGameObject()->AddComponent<CameraNoise>();
    noise->SetNoiseProfile(profile);
    noise->SetSeed(seed);
    noise->SetAmplitudeGain(amplitude);
    noise->SetFrequencyGain(frequency);
    std::vector<Vector3> path;
    for (int i = 0; i < 20; ++i) {
      Frames(1);
      path.push_back(Shown());
      // The shake rides on the raw pose: the object itself does not wander.
      EXPECT_EQ(v->GetTransform()->Position(), Vector3(0));
    }
    return path;
  };
  const auto a = shake(7, 1.0f, 1.0f);
  const auto again = shake(7, 1.0f, 1.0f);
  const auto other = shake(8, 1.0f, 1.0f);
  const auto twice = shake(7, 2.0f, 1.0f);
  const auto still = shake(7, 0.0f, 1.0f);
  // Exact equality: the same seed must repeat to the last bit.
  EXPECT_EQ(a, again);
  EXPECT_NE(a, other);
  for (std::size_t i = 0; i < a.size(); ++i) {
    ExpectShownNear(twice[i], a[i] * 2.0f, 1e-4f);
    EXPECT_EQ(still[i], Vector3(0));
  }
  // Rules out a shake that stands still, for which the comparison with the doubled path would pass
  // as zeros.
  float moved = 0;
  for (const Vector3& p : a) moved = std::max(moved, Vec3::Magnitude(p));
  EXPECT_GT(moved, 0.01f);
  // Frequency gain 0 holds the noise clock still: the offset stays where it started.
  const auto frozen = shake(7, 1.0f, 0.0f);
  for (const Vector3& p : frozen) ExpectShownNear(p, frozen[0], 1e-6f);
}

TEST(NoiseSettingsTest, LoadsFromContentAndSumsItsLayers) {
  // The type must be known by name before $type in the JSON can be looked up.
  RegisterCameraTypes();
  const auto json = engine::serialization::Json::parse(R"({"$type":"Engine.Camera.NoiseSettings",
    "positionNoise":[{"x":{"frequency":1,"amplitude":2,"constant":true}},
                     {"x":{"frequency":1,"amplitude":1,"constant":true}}],
    "orientationNoise":[]})");
  std::string error;
  auto asset = assets::CreateDataAssetFromJson(json, &error);
  ASSERT_NE(asset, nullptr) << error;
  // The loader hands back a general data asset; the cast shows that the type name picked the right
  // class.
  auto* noise = dynamic_cast<NoiseSettings*>(asset.get());
  ASSERT_NE(noise, nullptr);
  // Two cosines of peak-to-peak 2 and 1: 1.5 at time 0, -1.5 half a cycle later.
  EXPECT_NEAR(noise->GetCombinedPositionNoise(0.0f).x, 1.5f, 1e-5f);
  EXPECT_NEAR(noise->GetCombinedPositionNoise(0.5f).x, -1.5f, 1e-5f);
  EXPECT_EQ(noise->GetCombinedOrientationNoise(3.0f), Vector3(0));
}

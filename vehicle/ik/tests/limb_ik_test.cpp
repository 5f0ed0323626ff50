#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"
#include "vehicle/ik/driver_character.h"
#include "vehicle/ik/humanoid_character_ik.h"
#include "vehicle/ik/limb_ik.h"

namespace vehicle::ik {
namespace {

using engine::Vector3;

constexpr float kTol = 1e-3f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// A limb of two unit bones under a character root, and a free target.
class LimbIKTest : public engine::testing::WorldFixture {
 protected:
  // Upper bone from the origin along x, lower bone on along `lowerDirection`.
  template <class Limb>
  void Build(Limb& limb, const Vector3& lowerDirection = Vector3(0, 0, 1)) {
    root = engine::GameObject::Create("Root")->GetTransform();
    bone1 = engine::GameObject::Create("Upper", root)->GetTransform();
    bone2 = engine::GameObject::Create("Lower", bone1)->GetTransform();
    bone3 = engine::GameObject::Create("End", bone2)->GetTransform();
    target = engine::GameObject::Create("Target")->GetTransform();
    bone2->SetPosition(Vector3(1, 0, 0));
    bone3->SetPosition(Vector3(1, 0, 0) + lowerDirection);
    target->SetPosition(bone3->Position());
    limb.root = root;
    limb.target = target;
    limb.bone1 = bone1;
    limb.bone2 = bone2;
    limb.bone3 = bone3;
  }

  engine::Transform* root = nullptr;
  engine::Transform* bone1 = nullptr;
  engine::Transform* bone2 = nullptr;
  engine::Transform* bone3 = nullptr;
  engine::Transform* target = nullptr;
};

TEST_F(LimbIKTest, LegReachesClampsAndHoldsItsAimByTargetDistance) {
  struct Case {
    const char* name;
    Vector3 target;
    Vector3 expectedEnd;   // where the end bone must be
    Vector3 expectedKnee;  // NaN x: only checked to keep the bone lengths
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"within reach", {1.2f, 0, 0.9f}, {1.2f, 0, 0.9f}, {nan, 0, 0}},
      // Beyond reach the chain straightens and points at the target.
      {"out of reach", {4, 0, 0}, {2, 0, 0}, {1, 0, 0}},
      {"out of reach, sideways", {0, 0, -5}, {0, 0, -2}, {0, 0, -1}},
      // On the upper joint there is no direction to aim along: the knee keeps its place.
      {"on the upper joint", {0, 0, 0}, {nan, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LegIK leg;
    Build(leg);
    leg.Initialize();
    ASSERT_TRUE(leg.Initiated());
    target->SetPosition(c.target);
    leg.Solve();
    if (!std::isnan(c.expectedEnd.x)) ExpectNear(bone3->Position(), c.expectedEnd);
    if (!std::isnan(c.expectedKnee.x)) ExpectNear(bone2->Position(), c.expectedKnee);
    EXPECT_NEAR(engine::Vec3::Distance(bone1->Position(), bone2->Position()), 1.0f, kTol);
    EXPECT_NEAR(engine::Vec3::Distance(bone2->Position(), bone3->Position()), 1.0f, kTol);
    // The chain bends in its own plane.
    EXPECT_NEAR(bone2->Position().y, 0.0f, kTol);
    engine::Object::DestroyImmediate(root->GetGameObject());
    engine::Object::DestroyImmediate(target->GetGameObject());
  }
}

TEST_F(LimbIKTest, WeightsGateTheAimAndTheEndRotation) {
  struct Case {
    const char* name;
    float positionWeight, rotationWeight;
    bool endAtTarget, endTurnedLikeTarget;
  };
  const Case cases[] = {
      {"full", 1, 1, true, true},
      {"above one acts as one", 3, 2, true, true},
      {"no position weight", 0, 1, false, true},
      {"no rotation weight", 1, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LegIK leg;
    Build(leg);
    leg.positionWeight = c.positionWeight;
    leg.rotationWeight = c.rotationWeight;
    leg.Initialize();
    const Vector3 endBefore = bone3->Position();
    const engine::Quaternion turn = engine::Quat::AngleAxis(60, Vector3(0, 1, 0));
    target->SetPositionAndRotation(Vector3(1.3f, 0, 0.5f), turn);
    leg.Solve();
    if (c.endAtTarget) {
      ExpectNear(bone3->Position(), target->Position());
    } else {
      ExpectNear(bone3->Position(), endBefore);
    }
    EXPECT_EQ(engine::Quat::Angle(bone3->Rotation(), turn) < 0.1f, c.endTurnedLikeTarget);
    engine::Object::DestroyImmediate(root->GetGameObject());
    engine::Object::DestroyImmediate(target->GetGameObject());
  }
}

TEST_F(LimbIKTest, StraightArmTakesItsBendNormalFromTheRootsForwardAndBendsTowardsTheElbowHint) {
  ArmIK arm;
  Build(arm, Vector3(1, 0, 0));  // shoulder, elbow and hand in a line
  engine::Transform* hint = engine::GameObject::Create("Elbow hint")->GetTransform();
  hint->SetPosition(Vector3(1, -3, 0));
  arm.bendGoal = hint;
  arm.Initialize();
  ExpectNear(arm.Solver().bendNormal, Vector3(0, -1, 0));

  target->SetPosition(Vector3(1.5f, 0, 0));
  arm.Solve();
  ExpectNear(bone3->Position(), target->Position());
  // The elbow goes out towards the hint, below the shoulder-hand line.
  EXPECT_LT(bone2->Position().y, -0.5f);
  // The stored normal is not changed by solving.
  ExpectNear(arm.Solver().bendNormal, Vector3(0, -1, 0));
}

TEST_F(LimbIKTest, LimbWithoutAllThreeBonesStaysUninitialisedAndDoesNothing) {
  LegIK leg;
  Build(leg);
  leg.bone2 = nullptr;
  leg.Initialize();
  EXPECT_FALSE(leg.Initiated());
  target->SetPosition(Vector3(0.5f, 0, 0.5f));
  leg.Solve();
  leg.RestoreDefaultPose();
  ExpectNear(bone3->Position(), Vector3(1, 0, 1));
}

TEST_F(LimbIKTest, FingerWeightsAreScaledByTotalWeightAndZeroTotalLeavesTheFinger) {
  FingerIK finger;
  Build(finger);
  finger.Initialize();
  target->SetPosition(Vector3(1.3f, 0, 0.6f));
  finger.totalWeight = 0;
  finger.Solve();
  ExpectNear(bone3->Position(), Vector3(1, 0, 1));
  finger.totalWeight = 0.5f;
  finger.positionWeight = 2;  // 2 x 0.5: the whole way
  finger.Solve();
  ExpectNear(bone3->Position(), target->Position());
}

// The character resets in each physics step and solves in the frame after it; a frame with no
// physics step before it shows the last solve unchanged.
TEST_F(LimbIKTest, CharacterSolvesOnlyInFramesAfterAPhysicsStep) {
  auto* character = engine::GameObject::Create("Driver")->AddComponent<HumanoidCharacterIK>();
  Build(character->rightLegIK);
  const float fixed = engine::Time::FixedDeltaTime();
  Frames(1, fixed);  // starts the character
  target->SetPosition(Vector3(1.2f, 0, 0.9f));
  Frames(1, fixed);
  ExpectNear(bone3->Position(), Vector3(1.2f, 0, 0.9f));

  target->SetPosition(Vector3(0.8f, 0, 1.1f));
  Frames(1, fixed * 0.25f);  // no physics step in this frame
  ExpectNear(bone3->Position(), Vector3(1.2f, 0, 0.9f));
  Frames(1, fixed);
  ExpectNear(bone3->Position(), Vector3(0.8f, 0, 1.1f));
  EXPECT_EQ(character->Limbs().size(), 4u);
}

// Fingers left out of the per-frame limbs are posed once when the character starts.
TEST_F(LimbIKTest, FingersNotUpdatedKeepTheirStartPose) {
  auto* character = engine::GameObject::Create("Driver")->AddComponent<HumanoidCharacterIK>();
  character->leftFingers.emplace_back();
  Build(character->leftFingers.back());
  target->SetPosition(Vector3(1.2f, 0, 0.9f));
  const float fixed = engine::Time::FixedDeltaTime();
  Frames(1, fixed);
  ExpectNear(bone3->Position(), Vector3(1.2f, 0, 0.9f));
  target->SetPosition(Vector3(0.8f, 0, 1.1f));
  Frames(3, fixed);
  ExpectNear(bone3->Position(), Vector3(1.2f, 0, 0.9f));
  EXPECT_EQ(character->Limbs().size(), 4u);
}

// A driver placed without a car or a character stands still and says nothing.
TEST_F(LimbIKTest, DriverWithoutACarDoesNothing) {
  auto* go = engine::GameObject::Create("Driver");
  go->AddComponent<DriverCharacter>();
  go->GetTransform()->SetLocalPosition(Vector3(1, 2, 3));
  Frames(3);
  ExpectNear(go->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace vehicle::ik

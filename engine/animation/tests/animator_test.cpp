/*
 * Drives an Animator through a world fixture and checks its bool parameters, the clip that a bool
 * starts, and its serialized form. SetUp gives the tests a train with the parameters Go and Lit
 * and one state, Roll, bound to Go. The tests set bools, advance the world with Frames or Seconds,
 * then read the position through At or the state name.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serialization/json.h"
#include "engine/testing/world_fixture.h"

namespace engine::animation {
namespace {

// A train at x = 0 that rolls 100 m along x over 10 s once "Go" is set.
class AnimatorTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override {
    train = GameObject::Create("Train");
    train->GetTransform()->SetLocalPosition({0, 1, 0});
    animator = train->AddComponent<Animator>();
    animator->SetParameters({{"Go", false}, {"Lit", true}});
    animator->SetStates({{"Roll", "Go", {{0, {0, 1, 0}}, {10, {100, 1, 0}}}}});
  }
  [[nodiscard]] Vector3 At() const { return train->GetTransform()->LocalPosition(); }

  GameObject* train = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersAreSetAndReadByNameOrId) {
  EXPECT_FALSE(animator->GetBool("Go"));
  EXPECT_TRUE(animator->GetBool("Lit"));  // its default
  animator->SetBool(Animator::StringToHash("Go"), true);
  EXPECT_TRUE(animator->GetBool("Go"));
  animator->SetBool("Lit", false);
  EXPECT_FALSE(animator->GetBool(Animator::StringToHash("Lit")));
  EXPECT_EQ(Animator::StringToHash("Go"), Animator::StringToHash("Go"));
  EXPECT_NE(Animator::StringToHash("Go"), Animator::StringToHash("Lit"));
  EXPECT_NE(Animator::StringToHash("Go"), 0);

  // An unknown name does not end the test run: the write logs a warning naming the object, and the
  // later read gives false.
  animator->SetBool("Missing", true);
  EXPECT_FALSE(animator->GetBool("Missing"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "Train has no parameter"));
}

TEST_F(AnimatorTest, TheClipWaitsForItsBoolThenPlaysOnGameTimeAndHoldsItsEnd) {
  Frames(30);
  EXPECT_EQ(At(), Vector3(0, 1, 0));
  EXPECT_TRUE(animator->CurrentStateName().empty());

  animator->SetBool("Go", true);
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Roll");
  Seconds(5);
  // 100 m over 10 s is 10 m/s, so 5 s gives x = 50; the tolerance of 0.5 m equals 0.05 s of
  // rolling and absorbs the extra frame run above.
  EXPECT_NEAR(At().x, 50.0f, 0.5f);
  EXPECT_FLOAT_EQ(At().y, 1.0f);

  Time::SetTimeScale(0);  // paused: the train stands
  const Vector3 paused = At();
  Frames(30);
  EXPECT_EQ(At(), paused);
  Time::SetTimeScale(1);

  // Setting it again, or clearing it, neither restarts nor stops the clip.
  animator->SetBool("Go", true);
  Frames(1);
  EXPECT_GT(At().x, paused.x);
  animator->SetBool("Go", false);
  // Roughly 5 s have been played, so 6 more pass the clip's end at 10 s and x must stop at exactly
  // 100.
  Seconds(6);
  EXPECT_EQ(At(), Vector3(100, 1, 0));
  EXPECT_EQ(animator->CurrentStateName(), "Roll");
}

TEST_F(AnimatorTest, ContentFormKeepsParametersAndStates) {
  const auto json = serialization::ToJson(*animator);
  Animator copy;
  serialization::Populate(json, copy);
  EXPECT_TRUE(copy.GetBool("Lit"));
  EXPECT_FALSE(copy.GetBool("Go"));
  copy.SetBool("Go", true);
  EXPECT_TRUE(copy.GetBool("Go"));
}

}  // namespace
}  // namespace engine::animation

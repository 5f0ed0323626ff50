/*
 * Checks the easing curves as a group and by value: each must start at 0, end at 1, depend only on
 * the fraction of the duration and find itself again by name. A table then pins chosen points, and
 * a last test covers overshoot, unknown names and a zero duration.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace engine::tween {
namespace {

// Kept by hand: a curve added to the enum is tested only once it is listed here as well.
constexpr Ease kAll[] = {Ease::Unset,        Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,
                         Ease::InQuad,       Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,
                         Ease::InOutCubic,   Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,
                         Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,
                         Ease::InCirc,       Ease::OutCirc,    Ease::InOutCirc, Ease::InElastic,  Ease::OutElastic,
                         Ease::InOutElastic, Ease::InBack,     Ease::OutBack,   Ease::InOutBack,  Ease::InBounce,
                         Ease::OutBounce,    Ease::InOutBounce};

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndScalesWithDuration) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-3f);
    // 0.3 of 1 and 0.6 of 2 are the same fraction. The elastic curves pass because their default
    // period grows with the duration.
    EXPECT_NEAR(Evaluate(e, 0.3f), Evaluate(e, 0.6f, 2.0f), 1e-5f);
    // The lookup returns the first match, so this holds only while no two curves share a name.
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
}

TEST(EaseTest, MidpointsMatchTheStandardCurves) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Worked out from the formulas. InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975,
  // already below zero.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      // The library's unset value reads as its default curve.
      {Ease::Unset, 0.5f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, BackAndElasticOvershootAndUnknownNamesAreRejected) {
  float maxBack = 0, minElastic = 1;
  for (int i = 0; i <= 100; ++i) {
    maxBack = std::max(maxBack, Evaluate(Ease::OutBack, i / 100.0f));
    minElastic = std::min(minElastic, Evaluate(Ease::InElastic, i / 100.0f));
  }
  // Both limits lie outside 0..1, so a curve that stays within that range fails.
  EXPECT_GT(maxBack, 1.05f);
  EXPECT_LT(minElastic, -0.01f);
  // Names are compared exactly, case included, and an empty name is not taken as Unset.
  EXPECT_FALSE(EaseFromName("outsine").has_value());
  EXPECT_FALSE(EaseFromName("").has_value());
  EXPECT_EQ(Evaluate(Ease::InQuad, 3.0f, 0.0f), 1.0f);  // no duration: already at the end
}

}  // namespace
}  // namespace engine::tween

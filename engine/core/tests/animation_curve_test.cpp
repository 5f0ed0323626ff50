#include <gtest/gtest.h>

#include "engine/core/animation_curve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, InterpolatesBetweenKeysAndHoldsOutsideThem) {
  const AnimationCurve line = AnimationCurve::Linear(0, 10, 100, 0);
  EXPECT_FLOAT_EQ(line.Evaluate(-5), 10);
  EXPECT_FLOAT_EQ(line.Evaluate(25), 7.5f);
  EXPECT_FLOAT_EQ(line.Evaluate(50), 5);
  EXPECT_FLOAT_EQ(line.Evaluate(150), 0);

  // Flat tangents ease in and out: the middle is the mean, the quarter is not a quarter.
  const AnimationCurve eased({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(eased.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(eased.Evaluate(0.25f), 0.15625f);

  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0.4f).Evaluate(1e6f), 0.4f);
  // Keys given out of order are sorted.
  EXPECT_FLOAT_EQ(AnimationCurve({{1, 1, 1, 1}, {0, 0, 1, 1}}).Evaluate(0.5f), 0.5f);
}

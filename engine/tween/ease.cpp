/*
 * Turns a time and a duration into eased progress with one switch over the curve, and maps curves
 * to names and back through a table indexed by the enum's value. The bounce curves are all built
 * from the out-bounce, and the elastic ones share a helper for amplitude and phase. Nothing is
 * kept between calls, so a result depends only on the arguments.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas with the same steepness, 7.5625 = 2.75 squared, which meet at height 1. The
// offsets and the added heights belong together: changing one alone makes the curve jump at a
// join. At t = 0.5 the second arc applies: 0.5 - 1.5/2.75 is about -0.04545, and 7.5625 times its
// square plus 0.75 is 0.765625.
float OutBounce(float t, float d) {
  t /= d;
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
// The out-bounce reversed in time and value, so halfway it gives 1 - 0.765625 = 0.234375.
float InBounce(float t, float d) { return 1 - OutBounce(d - t, d); }

// Phase shift of the elastic curves; an amplitude below 1 is raised to 1.
float ElasticShift(float& amplitude, float period) {
  // The amplitude is a reference, so the caller's own value is raised as well. A quarter period is
  // what the formula below gives for an amplitude of 1.
  if (amplitude < 1) {
    amplitude = 1;
    return period / 4;
  }
  // The amplitude is at least 1 here, which keeps the argument within asin's domain. This shift
  // makes amplitude times sine equal -1 at time 0, so the curves meet their end values without a
  // jump.
  return period / kTwoPi * std::asin(1 / amplitude);
}

// The order must match the Ease enum, because both lookups use the position as the enum's value.
// An entry left out would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce"};

}  // namespace

float Evaluate(Ease ease, float t, float d, float s, float period) {
  // No duration counts as finished, which also keeps the divisions by d below from dividing by
  // zero.
  if (d <= 0) return 1;
  switch (ease) {
    case Ease::Linear: return t / d;
    case Ease::InSine: return -std::cos(t / d * kHalfPi) + 1;
    case Ease::OutSine: return std::sin(t / d * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t / d) - 1);
    case Ease::InQuad: t /= d; return t * t;
    // Shares the OutQuad code directly and does not read kDefaultEase, so a change of the default
    // has to be made here too.
    case Ease::Unset:
    case Ease::OutQuad: t /= d; return -t * (t - 2);
    case Ease::InOutQuad:
      // Dividing by half the duration makes t run from 0 to 2, with 1 as the midpoint. A quarter
      // of the way t is 0.5, giving 0.5 * 0.25 = 0.125. The other in-out powers split the same
      // way.
      t /= d * 0.5f;
      if (t < 1) return 0.5f * t * t;
      t -= 1;
      return -0.5f * (t * (t - 2) - 1);
    case Ease::InCubic: t /= d; return t * t * t;
    case Ease::OutCubic: t = t / d - 1; return t * t * t + 1;
    case Ease::InOutCubic:
      t /= d * 0.5f;
      if (t < 1) return 0.5f * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t + 2);
    case Ease::InQuart: t /= d; return t * t * t * t;
    case Ease::OutQuart: t = t / d - 1; return -(t * t * t * t - 1);
    case Ease::InOutQuart:
      t /= d * 0.5f;
      if (t < 1) return 0.5f * t * t * t * t;
      t -= 2;
      return -0.5f * (t * t * t * t - 2);
    case Ease::InQuint: t /= d; return t * t * t * t * t;
    case Ease::OutQuint: t = t / d - 1; return t * t * t * t * t + 1;
    case Ease::InOutQuint:
      t /= d * 0.5f;
      if (t < 1) return 0.5f * t * t * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t * t * t + 2);
    // The power is still about 0.001 at the start, so an exact 0 needs its own test.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * (t / d - 1));
    case Ease::OutExpo: return t == d ? 1 : -std::pow(2.0f, -10 * t / d) + 1;
    case Ease::InOutExpo:
      if (t == 0) return 0;
      if (t == d) return 1;
      t /= d * 0.5f;
      if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
      t -= 1;
      return 0.5f * (-std::pow(2.0f, -10 * t) + 2);
    case Ease::InCirc: t /= d; return -(std::sqrt(1 - t * t) - 1);
    case Ease::OutCirc: t = t / d - 1; return std::sqrt(1 - t * t);
    case Ease::InOutCirc:
      t /= d * 0.5f;
      if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
      t -= 2;
      return 0.5f * (std::sqrt(1 - t * t) + 1);
    case Ease::InElastic: {
      if (t == 0) return 0;
      t /= d;
      if (t == 1) return 1;
      if (period == 0) period = d * 0.3f;
      // Must run before s is used, since it may raise s. Shift and period are in time units, hence
      // t * d in the sine.
      const float shift = ElasticShift(s, period);
      t -= 1;
      return -(s * std::pow(2.0f, 10 * t) * std::sin((t * d - shift) * kTwoPi / period));
    }
    case Ease::OutElastic: {
      if (t == 0) return 0;
      t /= d;
      if (t == 1) return 1;
      if (period == 0) period = d * 0.3f;
      const float shift = ElasticShift(s, period);
      return s * std::pow(2.0f, -10 * t) * std::sin((t * d - shift) * kTwoPi / period) + 1;
    }
    case Ease::InOutElastic: {
      if (t == 0) return 0;
      t /= d * 0.5f;
      // Here t runs from 0 to 2, so the end is 2 and not 1.
      if (t == 2) return 1;
      if (period == 0) period = d * (0.3f * 1.5f);
      const float shift = ElasticShift(s, period);
      t -= 1;
      if (t < 0) return -0.5f * (s * std::pow(2.0f, 10 * t) * std::sin((t * d - shift) * kTwoPi / period));
      return s * std::pow(2.0f, -10 * t) * std::sin((t * d - shift) * kTwoPi / period) * 0.5f + 1;
    }
    case Ease::InBack: t /= d; return t * t * ((s + 1) * t - s);
    case Ease::OutBack: t = t / d - 1; return t * t * ((s + 1) * t + s) + 1;
    case Ease::InOutBack:
      t /= d * 0.5f;
      // Applies to both halves; the default overshoot of 1.70158 becomes about 2.595.
      s *= 1.525f;
      if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
      t -= 2;
      return 0.5f * (t * t * ((s + 1) * t + s) + 2);
    case Ease::InBounce: return InBounce(t, d);
    case Ease::OutBounce: return OutBounce(t, d);
    case Ease::InOutBounce:
      if (t < d * 0.5f) return InBounce(t * 2, d) * 0.5f;
      return OutBounce(t * 2 - d, d) * 0.5f + 0.5f;
  }
  // Reached only by a value outside the enum, which is treated as linear.
  return t / d;
}

std::string_view EaseName(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace engine::tween

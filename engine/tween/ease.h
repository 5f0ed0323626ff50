#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::tween {

// The standard easing curves. Unset is what a data asset's ease field holds before it is
// chosen; it evaluates as the library's default curve.
enum class Ease : std::uint8_t {
  Unset,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// The curve's value at `time` of `duration` (0 at the start, 1 at the end; back and elastic
// leave 0..1 on the way). Time outside 0..duration is not clamped. `overshoot` is the back
// curves' overshoot and the elastic curves' amplitude; a `period` of 0 picks the default.
float Evaluate(Ease ease, float time, float duration = 1.0f, float overshoot = kDefaultOvershoot, float period = 0.0f);

// Names as content files write them ("Linear", "OutSine", "Unset").
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine::tween

#pragma once
#include <vector>

namespace engine {

// One key of a curve: a value at a time, with the slopes on each side.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  template <class V>
  void VisitFields(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
  bool operator==(const Keyframe&) const = default;
};

// A keyframed float curve (tuning tables authored as curves): cubic Hermite between keys,
// held at the first and last key's value outside them. Keys are kept sorted by time.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // One value everywhere.
  static AnimationCurve Constant(float value);

  // 0 for a curve without keys.
  [[nodiscard]] float Evaluate(float time) const;
  [[nodiscard]] const std::vector<Keyframe>& Keys() const { return keys; }
  [[nodiscard]] int Length() const { return static_cast<int>(keys.size()); }

  template <class V>
  void VisitFields(V& v) {
    v("keys", keys);
  }
  void OnAfterDeserialize();
  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> keys;
};

}  // namespace engine

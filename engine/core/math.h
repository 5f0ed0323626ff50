/*
 * Supplies the vector, quaternion and colour types of the engine and the small functions that work
 * on them. The scalar helpers come first because the vector and quaternion code builds on them,
 * mainly for clamping and for converting between degrees and radians. Most of it is stateless
 * inline code; the longer functions are only declared here. Interpolation clamps t to 0..1 unless
 * the name says Unclamped. Vectors too short to give a direction yield zero results instead of a
 * division by zero.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

namespace engine {

// The engine's axes: +Y up, +Z forward, +X right (a left-handed world as the game's
// content is authored). Angles at the API are degrees.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;
// Grid cells and index ranges.
using Vector2Int = glm::ivec2;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Compares the floats exactly, so computed colours that differ by rounding are unequal.
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static Color Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // Scales alpha as well and does not clamp: White() * 0.5f is half transparent, and a factor
  // above 1 gives channels above 1.
  Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float. It vanishes when added to ordinary values, so it is no tolerance
// for comparing them; Approximately is.
inline constexpr float Epsilon = 1.401298e-45f;

// A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// 15 between 10 and 20 gives 0.5. Equal ends return 0 instead of dividing by zero, and a may be
// greater than b.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
  // The tolerance grows with the values: 1000000 and 1000000.5 are equal. Near zero it is tiny, so
  // 0 and 1e-7 are not.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.0f);
}
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself ends the movement exactly there: from 2 to 10 by 3 gives 5, 8, 10.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
// floor rather than truncation wraps negative input upwards: Repeat(-30, 360) is 330. The clamp
// catches rounding just outside the range.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Rises for one length and falls for the next: PingPong(5, 3) is 3 - |5 - 3| = 1.
  return length - std::fabs(t - length);
}
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // Picks the shorter way round, in (-180, 180]: from 350 to 10 is 20, and from 10 to 350 is 340 -
  // 360 = -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // Flat at both ends, so motion starts and stops gently: t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
// Critically damped spring towards target, as game cameras and gauges use it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
// In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// A plain cast would round towards zero; here -1.5 gives -2.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
}  // namespace Mathf

namespace Vec3 {
inline Vector3 Zero() { return {0, 0, 0}; }
inline Vector3 One() { return {1, 1, 1}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Down() { return {0, -1, 0}; }
inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Back() { return {0, 0, -1}; }
inline Vector3 Right() { return {1, 0, 0}; }
inline Vector3 Left() { return {-1, 0, 0}; }

inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vector3& v) { return glm::length2(v); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
inline Vector3 Normalized(const Vector3& v) {
  float m = glm::length(v);
  // Tiny vectors become exactly zero, and the quaternion functions test for that to detect a
  // missing direction.
  return m > 1e-5f ? v / m : Vector3(0);
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = glm::length(d);
  // The zero test matters when maxDelta is negative: equal points would otherwise divide by zero
  // below.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}
inline Vector3 Project(const Vector3& v, const Vector3& n) {
  float s = glm::length2(n);
  // Dividing by the squared length means n need not be a unit vector: (3, 4, 0) on (0, 2, 0) gives
  // (0, 4, 0).
  return s < 1e-12f ? Vector3(0) : n * (glm::dot(v, n) / s);
}
// With a zero normal the projection is zero and v comes back unchanged.
inline Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) { return v - Project(v, n); }
inline Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float m = glm::length(v);
  // Only shortens; a vector within the limit keeps its exact value.
  return m > maxLength ? v / m * maxLength : v;
}
// Unsigned angle in degrees.
inline float Angle(const Vector3& a, const Vector3& b) {
  float d = std::sqrt(glm::length2(a) * glm::length2(b));
  if (d < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(Mathf::Clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
// Signed angle in degrees around the axis (positive is clockwise looking along the axis).
inline float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  Vector3 c = glm::cross(from, to);
  // Forward to right around up has its cross product along +Y, so the angle is +90. Parallel
  // vectors have a zero cross product and count as positive.
  float s = Mathf::Sign(axis.x * c.x + axis.y * c.y + axis.z * c.z);
  return a * s;
}
inline Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
}  // namespace Vec3

namespace Quat {
// The scalar part w comes first in this constructor.
inline Quaternion Identity() { return {1, 0, 0, 0}; }
// Rotation by euler angles in degrees: Z first, then X, then Y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles in degrees in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// The axis may have any length; a near-zero one gives the identity.
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear interpolation.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Unsigned, from 0 to 180.
float Angle(const Quaternion& a, const Quaternion& b);
inline Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
inline Quaternion Normalize(const Quaternion& q) { return glm::normalize(q); }
}  // namespace Quat

}  // namespace engine

/*
 * Turns a noise profile into an offset for a given time: Combine adds up the layers axis by axis,
 * and each wave works out its own value. Nothing is kept between calls, so equal inputs give equal
 * results.
 */
#include "engine/camera/noise_settings.h"

#include <cmath>
#include <cstdint>

namespace engine::camera {

namespace {

// A fixed pseudo-random value in [0, 1) per lattice point: the same on every machine.
float Lattice(std::int64_t i) {
  auto h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

// Smooth value noise in [0, 1].
float ValueNoise(float t) {
  const float f = std::floor(t);
  const auto i = static_cast<std::int64_t>(f);
  const float u = t - f;
  // The slope is zero at both lattice points, so neighbouring cells join without a kink.
  const float s = u * u * (3.0f - 2.0f * u);
  return Lattice(i) + (Lattice(i + 1) - Lattice(i)) * s;
}

Vector3 Combine(const std::vector<NoiseChannel>& channels, float time, const Vector3& offsets) {
  Vector3 sum(0);
  for (const NoiseChannel& c : channels) {
    sum.x += c.x.GetValueAt(time, offsets.x);
    sum.y += c.y.GetValueAt(time, offsets.y);
    sum.z += c.z.GetValueAt(time, offsets.z);
  }
  return sum;
}

}  // namespace

float NoiseParams::GetValueAt(float time, float timeOffset) const {
  // The offset is added after the frequency is applied, so it counts cycles, not seconds.
  const float t = frequency * time + timeOffset;
  if (constant) return std::cos(t * 2.0f * Mathf::PI) * amplitude * 0.5f;
  return (ValueNoise(t) - 0.5f) * amplitude;
}

Vector3 NoiseSettings::GetCombinedPositionNoise(float time, const Vector3& timeOffsets) const {
  return Combine(positionNoise, time, timeOffsets);
}

Vector3 NoiseSettings::GetCombinedOrientationNoise(float time, const Vector3& timeOffsets) const {
  return Combine(orientationNoise, time, timeOffsets);
}

}  // namespace engine::camera

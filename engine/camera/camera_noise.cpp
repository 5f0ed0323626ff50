/*
 * Adds repeatable shake to a camera state by sampling a noise profile along its own clock. The
 * seed fixes where on the noise curve each axis starts, and Apply writes only to the corrections,
 * leaving the raw pose untouched.
 */
#include "engine/camera/camera_noise.h"

#include <random>

namespace engine::camera {

void CameraNoise::SetSeed(std::uint32_t seed) {
  _seed = seed;
  // A fixed engine and distribution range, so a seed means the same shake everywhere.
  std::mt19937 rng(seed);
  // Offsets run from -1000 to 1000 in steps of 0.001; a remainder of 1500000 gives 500.
  auto next = [&rng] { return static_cast<float>(rng() % 2000001u) / 1000.0f - 1000.0f; };
  _positionOffsets = {next(), next(), next()};
  _orientationOffsets = {next(), next(), next()};
  _noiseTime = 0.0f;
  _seeded = true;
}

void CameraNoise::Apply(CameraState& state, float deltaTime) {
  if (!_seeded) SetSeed(_seed);
  // A negative delta time holds the clock still, but the shake at that moment is still applied.
  if (deltaTime >= 0.0f) _noiseTime += deltaTime * _frequencyGain;
  if (!_profile || _amplitudeGain == 0.0f) return;
  const Vector3 p = _profile->GetCombinedPositionNoise(_noiseTime, _positionOffsets) * _amplitudeGain;
  // The noise is in camera axes, so it is rotated into the world. This comes before the
  // orientation shake below, which would otherwise tilt the offset as well.
  state.positionCorrection += state.CorrectedOrientation() * p;
  const Vector3 o = _profile->GetCombinedOrientationNoise(_noiseTime, _orientationOffsets) * _amplitudeGain;
  state.orientationCorrection = state.orientationCorrection * Quat::Euler(o);
}

}  // namespace engine::camera

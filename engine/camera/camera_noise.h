#pragma once
#include <cstdint>
#include <memory>

#include "engine/camera/camera_state.h"
#include "engine/camera/noise_settings.h"
#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace engine::camera {

// The noise stage of the virtual camera on the same object: shakes the picture by a profile,
// scaled by the gains. The same seed gives the same shake.
class CameraNoise : public Component {
 public:
  ENGINE_CLONEABLE(CameraNoise)
  [[nodiscard]] const std::shared_ptr<const NoiseSettings>& NoiseProfile() const { return _profile; }
  void SetNoiseProfile(std::shared_ptr<const NoiseSettings> profile) { _profile = std::move(profile); }
  [[nodiscard]] float AmplitudeGain() const { return _amplitudeGain; }
  void SetAmplitudeGain(float gain) { _amplitudeGain = gain; }
  [[nodiscard]] float FrequencyGain() const { return _frequencyGain; }
  void SetFrequencyGain(float gain) { _frequencyGain = gain; }

  [[nodiscard]] std::uint32_t Seed() const { return _seed; }
  // Picks the per-axis time offsets of this seed and restarts the noise clock.
  void SetSeed(std::uint32_t seed);
  [[nodiscard]] float NoiseTime() const { return _noiseTime; }

  // Advances the noise clock and adds the shake to the state's corrections.
  void Apply(CameraState& state, float deltaTime);

  // Content form of the gains and seed; the profile is given by code.
  template <class V>
  void VisitFields(V& v) {
    v("_amplitudeGain", _amplitudeGain);
    v("_frequencyGain", _frequencyGain);
    v("_seed", _seed);
  }
  // A seed read from content takes effect on the next update.
  void OnAfterDeserialize() { _seeded = false; }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  std::shared_ptr<const NoiseSettings> _profile;
  float _amplitudeGain = 1.0f;
  float _frequencyGain = 1.0f;
  std::uint32_t _seed = 0;
  Vector3 _positionOffsets{0};
  Vector3 _orientationOffsets{0};
  float _noiseTime = 0.0f;
  bool _seeded = false;
};

}  // namespace engine::camera

ENGINE_TYPE_NAME(engine::camera::CameraNoise, "Engine.Camera.CameraNoise");

#pragma once
#include <array>

#include "engine/audio/voice.h"
#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace engine::audio {

class AudioListener;
class AudioMixerGroup;

// A car's engine sound, synthesized from what the car tells it every frame: a few oscillators
// on the firing frequency (their pitch follows the rpm, their brightness the load and pedal) and
// wind noise that grows with speed. Silent at 0 rpm or while the object is inactive.
class EngineSound : public Component {
 public:
  static constexpr float kIdleRpm = 800.0f;

  EngineSound() = default;
  // A copy (Instantiate) keeps the settings and starts silent, with its own voice.
  EngineSound(const EngineSound& other);
  ENGINE_CLONEABLE(EngineSound)
  void RemapReferences(const ObjectMap& map) override { map.Remap(_listener); }

  // Content form: the settings; the readings come from the car every frame.
  template <class V>
  void VisitFields(V& v) {
    v("_maxCarSpeed", _maxCarSpeed);
    v("_maxEngineRpm", _maxEngineRpm);
    v("_simulatedGasPedal", _simulatedGasPedal);
    v("_masterVolume", _masterVolume);
    v("_windMasterVolume", _windMasterVolume);
    v("_spatialBlend", _spatialBlend);
  }
  // Brings authored values into their ranges, as the setters do.
  void OnAfterDeserialize();

  [[nodiscard]] float EngineRpm() const { return _engineRpm; }
  void SetEngineRpm(float rpm);
  [[nodiscard]] float EngineLoad() const { return _engineLoad; }
  void SetEngineLoad(float load);  // clamped to 0..1
  // Metres per second.
  [[nodiscard]] float CarSpeed() const { return _carSpeed; }
  void SetCarSpeed(float metresPerSecond);
  [[nodiscard]] float MaxCarSpeed() const { return _maxCarSpeed; }  // km/h
  void SetMaxCarSpeed(float kmh);
  [[nodiscard]] float MaxEngineRpm() const { return _maxEngineRpm; }
  void SetMaxEngineRpm(float rpm);

  [[nodiscard]] bool GasPedalPressing() const { return _gasPedalPressing; }
  void SetGasPedalPressing(bool pressed) { _gasPedalPressing = pressed; }
  // When simulated, the sound presses the pedal itself whenever the load is up; the game turns it
  // off and feeds the pedal.
  [[nodiscard]] bool SimulatedGasPedal() const { return _simulatedGasPedal; }
  void SetSimulatedGasPedal(bool simulated) { _simulatedGasPedal = simulated; }
  [[nodiscard]] bool IsShifting() const { return _isShifting; }
  void SetIsShifting(bool shifting) { _isShifting = shifting; }
  [[nodiscard]] bool IsReversing() const { return _isReversing; }
  void SetIsReversing(bool reversing) { _isReversing = reversing; }

  [[nodiscard]] AudioListener* GetAudioListener() const { return _listener.Get(); }
  void SetAudioListener(AudioListener* listener) { _listener = listener; }

  [[nodiscard]] float MasterVolume() const { return _masterVolume; }
  void SetMasterVolume(float v);  // 0..1
  [[nodiscard]] float WindMasterVolume() const { return _windMasterVolume; }
  void SetWindMasterVolume(float v);  // 0..1
  [[nodiscard]] float SpatialBlend() const { return _spatialBlend; }
  void SetSpatialBlend(float v);
  [[nodiscard]] AudioMixerGroup* OutputGroup() const { return _output; }
  void SetOutputGroup(AudioMixerGroup* group) { _output = group; }

  // The engine's firing frequency in Hz (4 cylinders: rpm / 30).
  [[nodiscard]] float FiringFrequency() const;
  // The synthesized voice for the current readings (before distance and group), id included.
  [[nodiscard]] Voice BuildVoice() const;
  [[nodiscard]] bool IsSounding() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  float _engineRpm = 0;
  float _engineLoad = 0;
  float _carSpeed = 0;
  float _maxCarSpeed = 250;
  float _maxEngineRpm = 7000;
  bool _gasPedalPressing = false;
  bool _simulatedGasPedal = true;
  bool _isShifting = false;
  bool _isReversing = false;
  Ref<AudioListener> _listener;
  float _masterVolume = 1;
  float _windMasterVolume = 1;
  float _spatialBlend = 1;
  AudioMixerGroup* _output = nullptr;
  std::uint64_t _voiceId = 0;
};

}  // namespace engine::audio

ENGINE_TYPE_NAME(engine::audio::EngineSound, "Engine.Audio.EngineSound");

/*
 * Copies engine, gearbox and pedal readings from the parent vehicle to one active engine sound,
 * and switches between an exterior and an interior sound by camera angle. OnEnable collects the
 * sounds and starts a delayed first choice; Update then feeds the active sound and chooses again
 * when the angle changes. LateUpdate writes the shifting flag last, so it reflects the gearbox
 * after the frame's updates.
 */
#include "vehicle/behaviours/engine_sound_bridge.h"

#include <cmath>

#include "engine/audio/audio_reverb_zone.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/tasks/awaiters.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "vehicle/cameras/game_camera_service.h"

namespace vehicle::behaviours {

// A resolver without a camera service leaves one set earlier in place.
void EngineSoundBridge::Inject(engine::di::IObjectResolver& resolver) {
  if (auto s = resolver.TryResolve<cameras::IGameCameraService>()) _cameraService = std::move(s);
}

// An empty result means the pedal keeps its last state. The order of tests matters: equal throttle
// and brake read as released even during a shift, and a shift outranks the brakes. With throttle
// 0.8, brake 0.3, active brakes and no shift the result is empty; with throttle 0 it would be
// released.
std::optional<bool> EngineSoundBridge::PedalFor(float throttle, float brake, bool shifting, bool brakesActive,
                                                bool releaseAtShifting) {
  const float v = throttle - brake;
  if (v == 0) return false;
  if (shifting) return releaseAtShifting ? std::optional<bool>(false) : std::nullopt;
  if (brakesActive) return throttle == 0 ? std::optional<bool>(false) : std::nullopt;
  // Pressed here covers every throttle there is: a rule for v > 1 could never hold (v is in [-1, 1]).
  return true;
}

void EngineSoundBridge::OnEnable() {
  _engineSounds.clear();
  // Inactive children are included, because ChooseSound keeps one of the two sounds inactive.
  GetComponentsInChildren(_engineSounds, true);
  _vehicleController = GetComponentInParent<engine::vehiclekit::VehicleController>(true);
  engine::audio::AudioListener* listener = nullptr;
  if (engine::camera::Camera* main = engine::camera::Camera::Main())
    listener = main->GetComponent<engine::audio::AudioListener>();
  if (auto* car = _vehicleController.Get()) _maxRpm = car->Engine().RevLimiterRpm();
  for (engine::audio::EngineSound* s : _engineSounds) {
    s->SetMaxCarSpeed(250);
    s->SetMaxEngineRpm(_maxRpm);
    s->SetSimulatedGasPedal(false);
    if (listener) s->SetAudioListener(listener);
  }
  ChooseAfterDelayAsync().Forget();
}

engine::Task<> EngineSoundBridge::ChooseAfterDelayAsync() {
  // Enabling again within the delay raises the counter, so an older wait finds a different number
  // and leaves the choice to the newest. The token ends the wait if the component is destroyed.
  const int generation = ++_startGeneration;
  auto token = GetCancellationTokenOnDestroy();
  co_await engine::Delay(kStartDelay, engine::DelayType::Scaled, token);
  if (generation == _startGeneration && IsActiveAndEnabled()) ChooseSound();
}

void EngineSoundBridge::ChooseSound() {
  // A lone sound serves every angle, so there is nothing to switch. Without a known angle the
  // exterior sound, index 0, is used.
  if (_engineSounds.size() < 2) return;
  const std::optional<core::vehicles::GameCameraType> angle =
      _cameraService ? _cameraService->CurrentVehicleCameraAngle() : std::nullopt;
  const bool interior = angle && *angle == interiorCameraType;
  _engineSounds[1]->GetGameObject()->SetActive(interior);
  _engineSounds[0]->GetGameObject()->SetActive(!interior);
  _lastCameraType = angle;
  _activeSoundIndex = interior ? 1 : 0;
}

engine::audio::EngineSound* EngineSoundBridge::Active() const {
  if (_activeSoundIndex < 0 || _activeSoundIndex >= static_cast<int>(_engineSounds.size())) return nullptr;
  return _engineSounds[static_cast<std::size_t>(_activeSoundIndex)];
}

void EngineSoundBridge::Update() {
  engine::vehiclekit::VehicleController* car = _vehicleController.Get();
  engine::audio::EngineSound* s = Active();
  if (!car || !engine::IsAlive(s)) return;
  const auto& engine = car->Engine();
  if (s->IsEnabled() && engine.IsRunning()) {
    if (car->SoundManager().IsEngineRunningSoundActive()) car->SoundManager().SetEngineRunningSoundState(true);
    const float range = engine.RevLimiterRpm() - engine.IdleRpm();
    // Maps idle to 0 and the limiter to 1. With idle 1000, limiter 7000 and 4000 rpm the share is
    // 0.5, so the sound gets 3500 if _maxRpm is 7000. An empty range gives 0 instead of a division
    // by zero.
    const float share = range > 0 ? (engine.Rpm() - engine.IdleRpm()) / range : 0.0f;
    s->SetEngineRpm(_maxRpm * share);
    s->SetCarSpeed(std::abs(car->ForwardSpeed()));
    s->SetEngineLoad(engine.Load());
    const auto& input = car->Input();
    const bool shifting = car->Transmission().IsShifting();
    if (std::optional<bool> pressed =
            PedalFor(input.Throttle(), input.Brake(), shifting, car->Brakes().IsActive(), releaseGasAtShifting))
      s->SetGasPedalPressing(*pressed);
    if (!shifting && input.VerticalInput() != 0) s->SetIsShifting(false);
    s->SetIsReversing(car->Transmission().Gear() < 0);
  } else {
    s->SetEngineRpm(0);
  }
  const bool on = car->IsActiveAndEnabled() && engine.Ignition();
  if (auto* reverb = GetComponent<engine::audio::AudioReverbZone>()) reverb->SetEnabled(on);
  // The sound object follows the ignition, and is only touched when its state differs.
  if (s->GetGameObject()->ActiveSelf() != on) s->GetGameObject()->SetActive(on);
  if (_cameraService && _cameraService->CurrentVehicleCameraAngle() != _lastCameraType && _engineSounds.size() >= 2)
    ChooseSound();
}

void EngineSoundBridge::LateUpdate() {
  engine::vehiclekit::VehicleController* car = _vehicleController.Get();
  if (engine::audio::EngineSound* s = Active(); car && engine::IsAlive(s))
    s->SetIsShifting(car->Transmission().IsShifting());
}

}  // namespace vehicle::behaviours

/*
 * Applies game settings to a car when it reports that it is initialised: steering first, then
 * weather assists, then the idle brake. The catalogue entry is looked up on first need and kept.
 * In rain or snow the assists depend on whose car this is, which may not be known yet; a pending
 * flag then makes Update ask again until there is an answer or no level service.
 */
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"

#include "core/vehicles/vehicle_config.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/injection/service_locator.h"

namespace vehicle::behaviours {

// The services and the pending flag keep their defaults, so a copy does not inherit a wait and
// needs Inject or the setters to get its services.
VehicleInitializerBehaviour::VehicleInitializerBehaviour(const VehicleInitializerBehaviour& other)
    : VehicleBehaviour(other),
      _vehicleConfigId(other._vehicleConfigId),
      _vehicleConfig(other._vehicleConfig),
      _frontCameraObject(other._frontCameraObject),
      _rearCameraObject(other._rearCameraObject) {}

void VehicleInitializerBehaviour::Inject(engine::di::IObjectResolver& resolver) {
  VehicleBehaviour::Inject(resolver);
  // A failed lookup leaves the member alone, so a service given earlier through a setter survives.
  if (auto s = resolver.TryResolve<contracts::IGamePhaseSource>()) _coreService = std::move(s);
  if (auto s = resolver.TryResolve<contracts::IVehicleSpawner>()) _vehicleSpawner = std::move(s);
}

core::vehicles::VehicleConfig* VehicleInitializerBehaviour::GetVehicleConfig() {
  // A failed lookup is not remembered: the reference stays empty and the next call searches again.
  if (!_vehicleConfig && !_vehicleConfigId.empty()) {
    if (auto* catalogue = core::vehicles::VehicleDataContainer::Instance())
      _vehicleConfig = catalogue->GetVehicleConfig(_vehicleConfigId);
  }
  return _vehicleConfig.Get();
}

void VehicleInitializerBehaviour::SetVehicleConfig(core::vehicles::VehicleConfig* config) {
  _vehicleConfig = config;
  // The id must change together with the reference. If clearing kept the old id, the next
  // GetVehicleConfig would bring the old entry back.
  _vehicleConfigId = config ? config->vehicleId : std::string();
}

void VehicleInitializerBehaviour::OnVehicleInitialized() {
  std::shared_ptr<contracts::ILevelVehicleContext> levelService;
  foundation::injection::ServiceLocator::TryResolve(levelService);
  if (GetVehicleConfig()) ApplySteeringConfig();
  ApplyWeatherAssists(levelService.get());
  if (_coreService && _coreService->CurrentGamePhase() == contracts::GamePhase::MainMenu) {
    if (auto* vehicle = GetVehicleController()) vehicle->Brakes().SetBrakeWhileIdle(false);
  }
}

void VehicleInitializerBehaviour::ApplySteeringConfig() {
  core::vehicles::VehicleConfig* config = GetVehicleConfig();
  engine::vehiclekit::VehicleController* vehicle = GetVehicleController();
  if (!config || !vehicle) return;
  const core::vehicles::SteeringConfig& s = config->steeringConfig;
  auto& steering = vehicle->Steering();
  // Without a curve the steering keeps the one it has, while the two limits below are still
  // applied.
  if (const engine::AnimationCurve* curve = s.GetSpeedSensitiveSteeringCurve(this)) {
    // The lambda holds its own copy of the curve, so it does not depend on the config staying
    // alive.
    steering.SetSpeedSensitiveSteeringCurve([c = *curve](float t) { return c.Evaluate(t); });
  }
  steering.SetMaxSpeedForMinSteerAngle(s.maxSpeedForMinSteerAngle);
  steering.SetMaximumSteerAngle(s.maximumSteerAngle);
}

void VehicleInitializerBehaviour::SetAssists(bool on) {
  engine::vehiclekit::VehicleController* vehicle = GetVehicleController();
  if (!vehicle) return;
  if (auto* esp = vehicle->StabilityControl()) esp->SetEnabled(on);
  if (auto* tcs = vehicle->TractionControl()) tcs->SetEnabled(on);
}

void VehicleInitializerBehaviour::ApplyWeatherAssists(const contracts::ILevelVehicleContext* levelService) {
  // Cleared first so that each early return counts as settled; only the unknown-player branch sets
  // it again.
  _assistsPending = false;
  if (!levelService) return;
  const contracts::LevelWeather weather = levelService->Weather();
  // Tested first, so sunny wins if the level also sets rainy or snowy.
  if (weather.sunny) {
    SetAssists(true);
    return;
  }
  // With none of the three flags set, the assists stay as they are.
  if (!weather.rainy && !weather.snowy) return;
  // The race names the player's car right after spawning it, which may be after the kit has
  // set the car up: decide only once the answer is known, so the player's car is not given the
  // assists meant for computer drivers.
  std::optional<bool> local = TryCheckIsLocalPlayer();
  // Tests whether there is an answer, not what it is: a known false goes on to the line that sets
  // the assists.
  if (!local) {
    _assistsPending = true;
    return;
  }
  // On a rainy level the player's car gets SetAssists(false) and any other car SetAssists(true).
  SetAssists(!*local);
}

void VehicleInitializerBehaviour::Update() {
  if (!_assistsPending) return;
  std::shared_ptr<contracts::ILevelVehicleContext> levelService;
  foundation::injection::ServiceLocator::TryResolve(levelService);
  // Without a level there is no weather to decide by, so the wait ends instead of repeating every
  // frame.
  if (!levelService) {
    _assistsPending = false;
    return;
  }
  ApplyWeatherAssists(levelService.get());
}

void VehicleInitializerBehaviour::OnRemoved() {
  if (_vehicleSpawner) _vehicleSpawner->NotifyVehicleRemoved(GetVehicleController());
}

void VehicleInitializerBehaviour::SetCameraObjectsActive(bool active) {
  if (auto* front = _frontCameraObject.Get()) front->SetActive(active);
  if (auto* rear = _rearCameraObject.Get()) rear->SetActive(active);
}

}  // namespace vehicle::behaviours

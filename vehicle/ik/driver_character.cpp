/*
 * Seats a driver in a car and moves its limbs with the controls. Setup finds the car and its
 * config, builds one rig for the feet and one for the arms, and poses the fingers once. Each
 * update places the body and passes fresh car readings to the rigs; until setup has succeeded, it
 * is tried again first.
 */
#include "vehicle/ik/driver_character.h"

#include "core/vehicles/vehicle_config.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "foundation/behaviours/behaviour_controller.h"
#include "vehicle/contracts/vehicle_config_source.h"

namespace vehicle::ik {

void DriverCharacter::Initialize() {
  if (!vehicleController) {
    // A car assigned beforehand wins; otherwise it is looked for on the root object of the
    // hierarchy.
    if (engine::Transform* root = GetTransform()->Root()) {
      vehicleController = engine::Ref(root->GetGameObject()->GetComponent<engine::vehiclekit::VehicleController>());
    }
  }
  engine::vehiclekit::VehicleController* car = vehicleController.Get();
  HumanoidCharacterIK* character = ik.Get();
  if (car == nullptr || character == nullptr) return;

  core::vehicles::VehicleConfig* config = nullptr;
  // The car's initializer holds its catalogue entry.
  if (auto* behaviours = car->GetGameObject()->GetComponent<foundation::behaviours::BehaviourController>()) {
    // The search goes by interface, so whichever behaviour supplies a config will do.
    auto* holder = behaviours->FindCachedIf(
        [](foundation::behaviours::BehaviourBase<>* b) { return dynamic_cast<contracts::IVehicleConfigSource*>(b); });
    if (auto* source = dynamic_cast<contracts::IVehicleConfigSource*>(holder)) config = source->GetVehicleConfig();
  }
  _vehicleConfig = engine::Ref(config);
  _steeringWheel = car->Steering().SteeringWheel();
  // Leaves the rigs unbuilt, which is what makes Update call this again.
  if (config == nullptr) return;

  core::vehicles::IKConfig& ikConfig = config->ikConfig;
  _rigs[0] =
      std::make_unique<FeetIKRig>(character->rightLegIK.target.Get(), character->leftLeftIK.target.Get(), ikConfig);
  _rigs[1] = std::make_unique<ArmsIKRig>(ikConfig, character->leftArmIK, character->rightArmIK, _steeringWheel);
  // Read once: an unauthored rotation is reported here, not every frame.
  _driverRotation = ikConfig.DriverRotation(car);
  GetTransform()->SetLocalPositionAndRotation(ikConfig.driverPosition, _driverRotation);
  FingerIKGroup(character->leftFingers, character->rightFingers).Update(ikConfig, Readings());
}

DriverCarReadings DriverCharacter::Readings() const {
  DriverCarReadings readings;
  readings.deltaTime = engine::Time::DeltaTime();
  // Without a car only the frame time is filled in, and the other fields keep their defaults.
  if (const auto* car = vehicleController.Get()) {
    readings.car = car->GetTransform();
    readings.verticalInput = car->Input().VerticalInput();
    readings.isShifting = car->Transmission().IsShifting();
  }
  return readings;
}

void DriverCharacter::Update() {
  // A car set up after the driver started has its config only now.
  if (!_vehicleConfig || !_rigs[0]) Initialize();
  core::vehicles::VehicleConfig* config = _vehicleConfig.Get();
  // Checking the first rig is enough for both, since Initialize builds them together.
  if (config == nullptr || !_rigs[0] || !vehicleController) return;
  core::vehicles::IKConfig& ikConfig = config->ikConfig;
  // The position is read from the config every frame, so a change to it shows at once, while a
  // changed rotation needs a new Initialize.
  GetTransform()->SetLocalPositionAndRotation(ikConfig.driverPosition, _driverRotation);
  // Taken once, so both rigs work from the same values.
  const DriverCarReadings readings = Readings();
  for (auto& rig : _rigs) rig->Update(ikConfig, readings);
}

}  // namespace vehicle::ik

#pragma once
#include <array>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/remap_fields.h"
#include "engine/core/transform.h"
#include "engine/core/type_name.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/injection/injectable_component.h"
#include "vehicle/ik/driver_ik_rigs.h"
#include "vehicle/ik/humanoid_character_ik.h"

namespace core::vehicles {
class VehicleConfig;
}

namespace vehicle::ik {

// Seats the driver figure in its car and, every frame, moves its hands and feet towards the
// car's pose targets: feet by the pedals, hands on the wheel and to the gear lever.
class DriverCharacter final : public foundation::injection::InjectableComponent {
 public:
  ENGINE_CLONEABLE(DriverCharacter)
  DriverCharacter() = default;
  // A copy finds its own car when it starts.
  DriverCharacter(const DriverCharacter& other)
      : foundation::injection::InjectableComponent(other), ik(other.ik), vehicleController(other.vehicleController) {}

  engine::Ref<HumanoidCharacterIK> ik;
  // The car; when unset, the controller on the root object of the driver's hierarchy.
  engine::Ref<engine::vehiclekit::VehicleController> vehicleController;

  template <class V>
  void VisitFields(V& v) {
    v("ik", ik);
    v("vehicleController", vehicleController);
  }
  ENGINE_REMAP_VISITED_FIELDS()

  // Finds the car's config and wheel, builds the rigs, seats the driver and poses the fingers.
  void Initialize();

 protected:
  void Start() override { Initialize(); }
  void Update() override;

 private:
  [[nodiscard]] DriverCarReadings Readings() const;

  engine::Transform* _steeringWheel = nullptr;
  engine::Quaternion _driverRotation{1, 0, 0, 0};
  engine::Ref<core::vehicles::VehicleConfig> _vehicleConfig;
  std::array<std::unique_ptr<IDriverIKRig>, 2> _rigs;  // the feet rig, then the arms rig
};

}  // namespace vehicle::ik

ENGINE_TYPE_NAME(vehicle::ik::DriverCharacter, "Vehicle.IK.DriverCharacter");

#pragma once

namespace core::vehicles {
class VehicleConfig;
}

namespace vehicle::contracts {

// What holds a car's catalogue entry (its initializer), for the parts of the car that read it
// without knowing the car's behaviours.
class IVehicleConfigSource {
 public:
  virtual ~IVehicleConfigSource() = default;
  [[nodiscard]] virtual core::vehicles::VehicleConfig* GetVehicleConfig() = 0;
};

}  // namespace vehicle::contracts

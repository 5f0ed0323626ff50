#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/vehicles/vehicle_config.h"
#include "engine/core/type_name.h"
#include "foundation/containers/data_container.h"

namespace core::vehicles {

// The car catalogue: every car config in the garage's order. One instance, the built-in
// resource "VehicleDataContainer"; its configs are held in the asset itself.
class VehicleDataContainer : public foundation::containers::DataContainerBaseSO<VehicleDataContainer, VehicleConfig> {
 public:
  // Defined beside the type registration, so that any use of the class links it.
  ~VehicleDataContainer() override;

  // The first config with this id; none, with the error "<id> not found", when no config has it.
  [[nodiscard]] VehicleConfig* GetVehicleConfig(std::string_view id) const;
  // Every config's id in catalogue order, built on the first call and kept (for authoring
  // tools); empty when the catalogue is missing.
  static const std::vector<std::string>& GetVehicleIdList();
};

}  // namespace core::vehicles

ENGINE_TYPE_NAME(core::vehicles::VehicleDataContainer, "Core.Vehicles.VehicleDataContainer");

#pragma once
#include <string>

#include "engine/core/type_name.h"

namespace core::vehicles {

class VehicleConfig;

// A car known by its id, as saved records and levels hold it.
struct OwnedVehicleData {
  std::string vehicleId;

  OwnedVehicleData() = default;
  explicit OwnedVehicleData(std::string id) : vehicleId(std::move(id)) {}

  // The catalogue's config of the id; none (logged by the catalogue) when it has none or the
  // catalogue is missing.
  [[nodiscard]] VehicleConfig* GetVehicleConfig() const;
  // Takes the config's id, or none for no config.
  void SetVehicleConfig(const VehicleConfig* config);
  [[nodiscard]] bool HasVehicleConfig() const { return GetVehicleConfig() != nullptr; }

  template <class V>
  void VisitFields(V& v) {
    v("vehicleId", vehicleId);
  }
};

}  // namespace core::vehicles

ENGINE_TYPE_NAME(core::vehicles::OwnedVehicleData, "Core.Vehicles.OwnedVehicleData");

/*
 * Finds car configs by scanning the catalogue in order, and keeps a list of their ids between
 * calls. The list sits in a function-local cache beside a reference to the catalogue it was built
 * from, and is rebuilt when that source changes.
 */
#include "core/vehicles/vehicle_data_container.h"

#include "engine/core/log.h"

namespace core::vehicles {

namespace {
struct IdListCache {
  std::vector<std::string> ids;
  engine::Ref<VehicleDataContainer> builtFrom;  // null once that catalogue is unloaded
  // Tells a list built with no catalogue from one whose catalogue was unloaded since; builtFrom is
  // null in both cases.
  bool builtFromCatalogue = false;
  bool built = false;
};
IdListCache& Cache() {
  static IdListCache cache;
  return cache;
}
}  // namespace

VehicleConfig* VehicleDataContainer::GetVehicleConfig(std::string_view id) const {
  for (const auto& config : _dataList) {
    if (config && config->vehicleId == id) return config.get();
  }
  engine::Debug::LogError(std::string(id) + " not found", this);
  return nullptr;
}

const std::vector<std::string>& VehicleDataContainer::GetVehicleIdList() {
  IdListCache& cache = Cache();
  VehicleDataContainer* instance = Instance();
  // Kept for the run; a catalogue loaded afresh (a new world in tests) builds it again.
  const bool sameSource = cache.builtFromCatalogue ? (instance && cache.builtFrom.Get() == instance) : !instance;
  if (cache.built && sameSource) return cache.ids;
  // Callers hold a reference to this same vector, so a rebuild changes what they see.
  cache.ids.clear();
  if (instance) {
    for (const auto& config : instance->_dataList)
      if (config) cache.ids.push_back(config->vehicleId);
  }
  cache.builtFrom = instance;
  cache.builtFromCatalogue = instance != nullptr;
  cache.built = true;
  return cache.ids;
}

VehicleDataContainer::~VehicleDataContainer() = default;

}  // namespace core::vehicles

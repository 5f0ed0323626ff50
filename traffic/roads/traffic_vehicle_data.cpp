/*
 * Resolves traffic vehicle types against the one global list and derives the pool id of a model.
 * The type lookups all end in FindDefinition, where id 0 matches nothing, and a missing list
 * counts as having no types.
 */
#include "traffic/roads/traffic_vehicle_data.h"

#include <chrono>

#include "traffic/roads/stable_hash.h"

namespace traffic::roads {

TrafficVehicleTypes::~TrafficVehicleTypes() = default;
TrafficVehicleData::~TrafficVehicleData() = default;
TrafficVehicleContainer::~TrafficVehicleContainer() = default;

bool TrafficVehicleTypeDefinition::IsValid() const {
  if (_id == 0) return false;
  const TrafficVehicleTypes* types = TrafficVehicleTypes::Instance();
  return types && types->FindDefinition(_id) != nullptr;
}

// The pointer aims into vehicleTypes and may dangle once that list changes; DefinitionOf hands out
// a copy instead.
const TrafficVehicleTypeDefinition* TrafficVehicleTypes::FindDefinition(int id) const {
  if (id == 0) return nullptr;
  for (const auto& d : vehicleTypes)
    if (d._id != 0 && d._id == id) return &d;
  return nullptr;
}

bool TrafficVehicleTypes::ContainsDefinition(const TrafficVehicleTypeDefinition& definition) const {
  return FindDefinition(definition._id) != nullptr;
}

bool TrafficVehicleTypes::ContainsType(const TrafficVehicleType& type) const {
  return FindDefinition(type._id) != nullptr;
}

const std::pair<std::vector<TrafficVehicleTypeDefinition>, std::vector<std::string>>&
TrafficVehicleTypes::GetAllVehicleTypes() {
  using Clock = std::chrono::system_clock;
  static std::optional<std::pair<std::vector<TrafficVehicleTypeDefinition>, std::vector<std::string>>> cache;
  static Clock::time_point cachedAt;
  const auto now = Clock::now();
  if (cache && now - cachedAt < std::chrono::seconds(5)) return *cache;
  // Rebuilding destroys the old lists, so a caller must not keep references into them across
  // another call. The new lists run in parallel: name i belongs to definition i.
  cache.emplace();
  if (const TrafficVehicleTypes* types = Instance()) {
    for (const auto& d : types->vehicleTypes) {
      if (!d.IsValid()) continue;
      cache->first.push_back(d);
      cache->second.push_back(d._typeName);
    }
  }
  cachedAt = now;
  return *cache;
}

std::optional<TrafficVehicleTypeDefinition> DefinitionOf(const TrafficVehicleType& type) {
  if (type._id == 0) return std::nullopt;
  const TrafficVehicleTypes* types = TrafficVehicleTypes::Instance();
  if (!types) return std::nullopt;
  if (const auto* d = types->FindDefinition(type._id)) return *d;
  return std::nullopt;
}

std::int32_t TrafficVehicleData::UniqueId() const {
  // -1 marks an id not yet computed. The key or name must be set before the first call, as later
  // changes do not reach a cached id.
  if (!_isUniqueIdentifierIntDirty && _cachedUniqueIdentifierInt != -1) return _cachedUniqueIdentifierInt;
  _cachedUniqueIdentifierInt = ComputeStableHash(SourceKey().empty() ? Name() : SourceKey());
  _isUniqueIdentifierIntDirty = false;
  return _cachedUniqueIdentifierInt;
}

}  // namespace traffic::roads

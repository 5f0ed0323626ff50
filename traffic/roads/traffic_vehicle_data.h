#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/prefab.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "foundation/containers/data_container.h"
#include "foundation/loader/loadable_asset_reference.h"
#include "foundation/utilities/singleton_data_asset.h"
#include "foundation/utilities/weighted_random_picker.h"
#include "traffic/roads/traffic_level_data.h"

namespace traffic::roads {

// A named traffic vehicle type of the global list; id 0 means no type.
class TrafficVehicleTypeDefinition {
 public:
  TrafficVehicleTypeDefinition() = default;
  TrafficVehicleTypeDefinition(int id, std::string name)
      : _id(static_cast<std::int16_t>(id)), _typeName(std::move(name)) {}

  std::int16_t _id = 0;
  std::string _typeName;

  [[nodiscard]] int Id() const { return _id; }
  // Non-zero and listed in the global type list.
  [[nodiscard]] bool IsValid() const;
  bool operator==(const TrafficVehicleTypeDefinition& o) const { return _id == o._id; }
  [[nodiscard]] int GetHashCode() const { return _id; }
  [[nodiscard]] std::string ToString() const { return _typeName + ":" + std::to_string(_id); }
  [[nodiscard]] int CompareTo(const TrafficVehicleTypeDefinition& o) const {
    return _id < o._id ? -1 : (_id > o._id ? 1 : 0);
  }

  template <class V>
  void VisitFields(V& v) {
    v("_id", _id);
    v("_typeName", _typeName);
  }
};

// The global list of traffic vehicle types; one instance, the resource "TrafficVehicleTypes".
class TrafficVehicleTypes : public foundation::utilities::SingletonDataAsset<TrafficVehicleTypes> {
 public:
  ~TrafficVehicleTypes() override;

  std::vector<TrafficVehicleTypeDefinition> vehicleTypes;

  // The first listed definition with the (non-zero) id, else none.
  [[nodiscard]] const TrafficVehicleTypeDefinition* FindDefinition(int id) const;
  [[nodiscard]] bool ContainsDefinition(const TrafficVehicleTypeDefinition& definition) const;
  [[nodiscard]] bool ContainsType(const TrafficVehicleType& type) const;
  // The valid definitions and their names, rebuilt at most every 5 s of wall-clock time.
  static const std::pair<std::vector<TrafficVehicleTypeDefinition>, std::vector<std::string>>& GetAllVehicleTypes();

  template <class V>
  void VisitFields(V& v) {
    v("vehicleTypes", vehicleTypes);
  }
};

// The definition of a type reference, looked up in the global list; none for id 0 or an
// unlisted id (looked up again on the next call).
[[nodiscard]] std::optional<TrafficVehicleTypeDefinition> DefinitionOf(const TrafficVehicleType& type);

// One body colour of a traffic model and its pick weight.
struct TrafficVehicleColorData : foundation::utilities::IWeightedItem {
  engine::Color color{1, 1, 1, 1};
  float chance = 100.0f;

  [[nodiscard]] float Percentage() const override { return chance; }
  template <class V>
  void VisitFields(V& v) {
    v("color", color);
    v("chance", chance);
  }
};

class TrafficVehicleContainer;

// One traffic model: its object template, its type and its colour table.
class TrafficVehicleData
    : public foundation::containers::DataContainerItemBaseSOAddressable<TrafficVehicleContainer, TrafficVehicleData> {
 public:
  ~TrafficVehicleData() override;

  foundation::loader::LoadableAssetReference<engine::assets::Prefab> vehicleTemplateReference;
  TrafficVehicleType _vehicleType;
  std::vector<TrafficVehicleColorData> _colors;

  [[nodiscard]] const foundation::loader::LoadableAssetReference<engine::assets::Prefab>& VehicleTemplateReference()
      const {
    return vehicleTemplateReference;
  }
  [[nodiscard]] const TrafficVehicleType& VehicleType() const { return _vehicleType; }
  [[nodiscard]] const std::vector<TrafficVehicleColorData>& Colors() const { return _colors; }
  // The model's pool id: the stable hash of its content address (of its name when it has
  // none), so two models that share a name still get pools of their own.
  [[nodiscard]] std::int32_t UniqueId() const;

  template <class V>
  void VisitFields(V& v) {
    v("vehicleTemplateReference", vehicleTemplateReference);
    v("_vehicleType", _vehicleType);
    v("_colors", _colors);
  }

 private:
  mutable std::int32_t _cachedUniqueIdentifierInt = -1;
  mutable bool _isUniqueIdentifierIntDirty = true;
};

// Every traffic model, by address; the resource "TrafficVehicleContainer".
class TrafficVehicleContainer
    : public foundation::containers::DataContainerBaseSOAddressable<TrafficVehicleContainer, TrafficVehicleData> {
 public:
  ~TrafficVehicleContainer() override;
};

// The traffic settings of a map: the models that may be loaded for its levels.
struct TrafficSystemGameMapData {
  std::vector<foundation::loader::LoadableAssetReference<TrafficVehicleData>> spawnableTrafficVehicles;

  template <class V>
  void VisitFields(V& v) {
    v("spawnableTrafficVehicles", spawnableTrafficVehicles);
  }
};

}  // namespace traffic::roads

ENGINE_TYPE_NAME(traffic::roads::TrafficVehicleTypes, "Traffic.Roads.TrafficVehicleTypes");
ENGINE_TYPE_NAME(traffic::roads::TrafficVehicleData, "Traffic.Roads.TrafficVehicleData");
ENGINE_TYPE_NAME(traffic::roads::TrafficVehicleContainer, "Traffic.Roads.TrafficVehicleContainer");

#pragma once
#include <string>
#include <vector>

#include "devtools/utilities/value_utilities.h"
#include "engine/assets/asset_reference.h"
#include "engine/core/type_name.h"
#include "foundation/containers/data_container.h"
#include "traffic/roads/traffic_vehicle_data.h"

namespace core::level {

class GameMapData;

// The maps, by address.
class GameMapDataContainer
    : public foundation::containers::DataContainerBaseSOAddressable<GameMapDataContainer, GameMapData> {};

// A map levels are played on.
class GameMapData
    : public foundation::containers::DataContainerItemBaseSOAddressable<GameMapDataContainer, GameMapData> {
 public:
  std::string mapName = "Default Map";  // shown upper-cased on the race loading screen
  bool useBaseScene = false;
  devtools::utilities::AssetReferenceScene baseScene;                 // loaded after the level's own scene when used
  std::vector<engine::assets::AssetReference> mapScenes;              // authored; not read by the game
  traffic::roads::TrafficSystemGameMapData trafficSystemGameMapData;  // the traffic models of the map

  // Whether the map has a base scene to load with the level.
  [[nodiscard]] bool HasBaseSceneToLoad() const { return useBaseScene && baseScene.RuntimeKeyIsValid(); }

  template <class V>
  void VisitFields(V& v) {
    v("mapName", mapName);
    v("useBaseScene", useBaseScene);
    v("baseScene", baseScene);
    v("mapScenes", mapScenes);
    v("trafficSystemGameMapData", trafficSystemGameMapData);
  }
};

}  // namespace core::level

ENGINE_TYPE_NAME(core::level::GameMapData, "Core.Level.GameMapData");
ENGINE_TYPE_NAME(core::level::GameMapDataContainer, "Core.Level.GameMapDataContainer");

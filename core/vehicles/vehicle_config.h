#pragma once
#include <string>
#include <vector>

#include "core/vehicles/camera_config.h"
#include "core/vehicles/ik_config.h"
#include "core/vehicles/steering_config.h"
#include "foundation/containers/data_container.h"
#include "engine/assets/prefab.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "foundation/loader/loadable_asset_reference.h"

namespace core::vehicles {

class VehicleDataContainer;

// One car the player can drive or meet as an opponent: an item of the car catalogue.
class VehicleConfig : public foundation::containers::DataContainerItemBaseSO<VehicleDataContainer, VehicleConfig> {
 public:
  // The shader property id of "_Color" (not read by the game).
  [[nodiscard]] static int BodyColorHash();

  // Defined beside the type registration, so that any use of the class links it.
  ~VehicleConfig() override;

  // The car's key everywhere; equal to the asset's name by authoring convention.
  std::string vehicleId;
  // The car's object template, instantiated by the spawners.
  foundation::loader::LoadableAssetReference<engine::assets::Prefab> vehiclePrefabReference;
  SteeringConfig steeringConfig;
  float scoreBonusSpeed = 100.0f;      // km/h above which the speed score accrues
  float highSpeedBonusSpeed = 200.0f;  // km/h above which the high-speed score applies
  int maxMultiplierComboCount = 10;
  int bonusScoreComboMultiplier = 50;
  int baseOvertakeScore = 100;
  // The car's camera set; none until authored.
  CameraConfigContainerReference cameraConfigContainer;
  IKConfig ikConfig;
  VehicleDisplayData displayData;
  engine::Color defaultVehicleColor{0.0f, 0.0f, 0.0f, 0.0f};
  std::vector<engine::Color> alternativeVehicleColors;

  // Whether vehicleId equals the asset's name (an authoring check).
  [[nodiscard]] bool IsIdMatchingAssetName() const { return vehicleId == Name(); }

  template <class V>
  void VisitFields(V& v) {
    v("vehicleId", vehicleId);
    v("vehiclePrefabReference", vehiclePrefabReference);
    v("steeringConfig", steeringConfig);
    v("scoreBonusSpeed", scoreBonusSpeed);
    v("highSpeedBonusSpeed", highSpeedBonusSpeed);
    v("maxMultiplierComboCount", maxMultiplierComboCount);
    v("bonusScoreComboMultiplier", bonusScoreComboMultiplier);
    v("baseOvertakeScore", baseOvertakeScore);
    v("cameraConfigContainer", cameraConfigContainer);
    v("ikConfig", ikConfig);
    v("displayData", displayData);
    v("defaultVehicleColor", defaultVehicleColor);
    v("alternativeVehicleColors", alternativeVehicleColors);
  }
};

}  // namespace core::vehicles

ENGINE_TYPE_NAME(core::vehicles::VehicleConfig, "Core.Vehicles.VehicleConfig");

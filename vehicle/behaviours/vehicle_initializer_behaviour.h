#pragma once
#include <memory>
#include <string>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "vehicle/behaviours/vehicle_behaviour.h"
#include "vehicle/contracts/vehicle_config_source.h"

namespace core::vehicles {
class VehicleConfig;
}

namespace vehicle::behaviours {

// Makes a car ready for the game: names its catalogue entry, applies the entry's steering
// limits and the level's weather assists, relaxes the brakes in the main menu, holds the car's
// two camera objects and tells the spawner when the car goes away.
class VehicleInitializerBehaviour final : public VehicleBehaviour, public contracts::IVehicleConfigSource {
 public:
  VehicleInitializerBehaviour() = default;
  VehicleInitializerBehaviour(const VehicleInitializerBehaviour& other);
  ENGINE_CLONEABLE(VehicleInitializerBehaviour)

  // Content form: the catalogue entry by its vehicle id; the camera objects by path.
  template <class V>
  void VisitFields(V& v) {
    v("_vehicleConfig", _vehicleConfigId);
    v("_frontCameraObject", _frontCameraObject);
    v("_rearCameraObject", _rearCameraObject);
  }
  ENGINE_REMAP_VISITED_FIELDS()

  void Inject(engine::di::IObjectResolver& resolver) override;

  // The car's catalogue entry (looked up by id in the catalogue on first use), or none.
  [[nodiscard]] core::vehicles::VehicleConfig* GetVehicleConfig() override;
  void SetVehicleConfig(core::vehicles::VehicleConfig* config);
  void ApplySteeringConfig();
  void ApplyWeatherAssists(const contracts::ILevelVehicleContext* levelService);
  // Shows or hides both camera objects.
  void SetCameraObjectsActive(bool active);
  [[nodiscard]] engine::GameObject* FrontCameraObject() const { return _frontCameraObject.Get(); }
  [[nodiscard]] engine::GameObject* RearCameraObject() const { return _rearCameraObject.Get(); }
  void SetCameraObjects(engine::GameObject* front, engine::GameObject* rear) {
    _frontCameraObject = front;
    _rearCameraObject = rear;
  }
  // The weather assists wait for the vehicle service to name the player's car.
  [[nodiscard]] bool AreWeatherAssistsPending() const { return _assistsPending; }

  void SetCoreService(std::shared_ptr<contracts::IGamePhaseSource> s) { _coreService = std::move(s); }
  void SetVehicleSpawner(std::shared_ptr<contracts::IVehicleSpawner> s) { _vehicleSpawner = std::move(s); }

 protected:
  void OnVehicleInitialized() override;
  void OnRemoved() override;
  void Update() override;

 private:
  void SetAssists(bool on);

  std::string _vehicleConfigId;
  engine::Ref<core::vehicles::VehicleConfig> _vehicleConfig;
  engine::Ref<engine::GameObject> _frontCameraObject;
  engine::Ref<engine::GameObject> _rearCameraObject;
  std::shared_ptr<contracts::IGamePhaseSource> _coreService;
  std::shared_ptr<contracts::IVehicleSpawner> _vehicleSpawner;
  bool _assistsPending = false;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleInitializerBehaviour, "Vehicle.Behaviours.VehicleInitializerBehaviour");

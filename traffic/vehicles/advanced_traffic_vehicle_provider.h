#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "foundation/loader/load_response.h"
#include "traffic/vehicles/traffic_vehicle_source.h"

namespace traffic::vehicles {

// Loads a map's traffic models and their templates for a level and keeps one pool per model.
// It holds those loads itself until SetReleased (at the latest its destruction): cars taken are
// tracked so that the end of the race puts every one of them back, then the pools go, then the
// models.
class AdvancedTrafficVehicleProvider final : public ITrafficVehicleSource {
 public:
  AdvancedTrafficVehicleProvider();
  ~AdvancedTrafficVehicleProvider() override;
  AdvancedTrafficVehicleProvider(const AdvancedTrafficVehicleProvider&) = delete;
  AdvancedTrafficVehicleProvider& operator=(const AdvancedTrafficVehicleProvider&) = delete;

  [[nodiscard]] const std::vector<const roads::TrafficVehicleData*>& LoadedVehicleData() const override {
    return loadedVehicleData;
  }
  engine::Task<> LoadTrafficVehicleData(const roads::TrafficSystemGameMapData* mapTrafficData,
                                        engine::GameObject* levelScopeObject) override;
  engine::Task<> LoadVehiclesForPool() override;
  TrafficVehicle* GetVehicle(const roads::TrafficVehicleData* data) override;
  void ReturnVehicle(TrafficVehicle* vehicle) override;
  [[nodiscard]] bool IsReleased() const override { return !*_alive; }
  void SetReleased(bool released) override;

  // The parent of cars in use: "Traffic_Parent", made on first use.
  engine::Transform* TrafficParent();
  void SetTrafficParent(engine::Transform* parent) { trafficParent = parent; }
  // The loader's liveness test for pending loads: false once released.
  [[nodiscard]] bool IsAlive() const { return *_alive; }
  [[nodiscard]] const std::vector<std::int32_t>& RegisteredPoolIds() const { return registeredPoolIds; }
  [[nodiscard]] int VehiclesInUse() const { return static_cast<int>(_inUse.size()); }

 private:
  std::vector<const roads::TrafficVehicleData*> loadedVehicleData;
  std::vector<std::shared_ptr<foundation::loader::ProvidedAsset>> _uses;
  engine::Ref<engine::GameObject> levelScope;
  engine::Ref<engine::Transform> trafficParent;
  engine::Ref<engine::GameObject> _templateRoot;  // inactive holder of the pools' templates
  std::vector<std::int32_t> registeredPoolIds;
  std::vector<engine::Ref<TrafficVehicle>> _inUse;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace traffic::vehicles

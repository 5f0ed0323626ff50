#include "traffic/vehicles/advanced_traffic_vehicle_provider.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/assets/prefab.h"
#include "engine/core/log.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/loader/provided_asset.h"
#include "foundation/pooling/independent_pool_manager.h"
#include "traffic/vehicles/traffic_body_behaviour.h"
#include "traffic/vehicles/traffic_vehicle.h"

namespace traffic::vehicles {

using foundation::loader::AddressableLoader;
using foundation::loader::AssetLoadParams;
using foundation::loader::AssetReleaseMethodType;
using foundation::pooling::IndependentPoolManager;

namespace {
// One asset for the provider; nothing when the provider was released while it loaded, with the
// use let go at once (nobody would let go of it later).
template <class T>
engine::Task<std::optional<foundation::loader::LoadResponse<T>>> LoadUnlessReleased(
    const engine::assets::AssetReference* reference, std::shared_ptr<AssetLoadParams> params,
    std::shared_ptr<bool> alive) {
  // Named locals: temporaries inside a co_await expression are not safe with this compiler.
  AddressableLoader::LivenessPredicate predicate = [alive] { return *alive; };
  auto load = AddressableLoader::TryGetOrLoadAssetWithPredicate<T>(reference, params, predicate);
  auto response = co_await load;
  if (!*alive) {
    if (const auto& use = response.ProvidedAssetHandle()) use->Release();
    co_return std::nullopt;
  }
  co_return std::move(response);
}
}  // namespace

AdvancedTrafficVehicleProvider::AdvancedTrafficVehicleProvider() { _inUse.reserve(64); }

AdvancedTrafficVehicleProvider::~AdvancedTrafficVehicleProvider() {
  if (!IsReleased()) SetReleased(true);
}

engine::Task<> AdvancedTrafficVehicleProvider::LoadTrafficVehicleData(
    const roads::TrafficSystemGameMapData* mapTrafficData, engine::GameObject* levelScopeObject) {
  loadedVehicleData.clear();
  if (!mapTrafficData) {
    engine::Debug::LogError("Map is null");
    co_return;
  }
  if (mapTrafficData->spawnableTrafficVehicles.empty()) {
    engine::Debug::Log("spawnableTrafficVehicles is null or empty");
    co_return;
  }
  if (!levelScopeObject) {
    engine::Debug::LogError("lifeTimeScope is null");
    co_return;
  }
  levelScope = levelScopeObject;
  // The provider holds its models itself and lets go of them in SetReleased, after the last car
  // that reads them: a load that ended with the level scope's object could go first, as the
  // world's teardown destroys objects in no order of ours.
  auto params = std::make_shared<AssetLoadParams>(AssetReleaseMethodType::ByReferenceCount);
  std::shared_ptr<bool> alive = _alive;
  for (const auto& reference : mapTrafficData->spawnableTrafficVehicles) {
    if (!reference.RuntimeKeyIsValid()) continue;
    auto load = LoadUnlessReleased<roads::TrafficVehicleData>(&reference, params, alive);
    auto loaded = co_await load;
    if (!loaded) co_return;
    auto& response = *loaded;
    // Held also when it is of another type, so that SetReleased ends it.
    if (response.ProvidedAssetHandle()) _uses.push_back(response.ProvidedAssetHandle());
    if (!response.IsSuccess() || !response.Result()) continue;
    loadedVehicleData.push_back(response.Result());
  }
}

engine::Task<> AdvancedTrafficVehicleProvider::LoadVehiclesForPool() {
  if (loadedVehicleData.empty()) co_return;
  auto params = std::make_shared<AssetLoadParams>(AssetReleaseMethodType::ByReferenceCount);
  std::shared_ptr<bool> alive = _alive;
  foundation::pooling::PoolObjectProperties properties;
  properties.initialSize = 1;
  properties.poolIncreaseSize = 2;
  properties.maxPoolSize = 50;
  properties.poolOptions = foundation::pooling::PoolOptions::TriggerPoolCallbacks;
  const std::vector<const roads::TrafficVehicleData*> models = loadedVehicleData;
  for (std::size_t i = 0; i < models.size(); ++i) {
    const roads::TrafficVehicleData* model = models[i];
    auto load = LoadUnlessReleased<engine::assets::Prefab>(&model->VehicleTemplateReference(), params, alive);
    auto loaded = co_await load;
    if (!loaded) co_return;
    auto& response = *loaded;
    if (response.ProvidedAssetHandle()) _uses.push_back(response.ProvidedAssetHandle());
    if (!response.IsSuccess() || !response.Result()) continue;
    const std::int32_t id = model->UniqueId();
    if (std::find(registeredPoolIds.begin(), registeredPoolIds.end(), id) != registeredPoolIds.end()) {
      // Two models would share one pool, and the second model's cars would be the first's.
      engine::Debug::LogError(engine::LogTag{"AdvancedTrafficVehicleProvider"},
                              "" + model->Name() + " has the pool id of a model already pooled; it is left out");
      continue;
    }
    if (!_templateRoot) {
      auto* root = engine::GameObject::Create("TrafficTemplates");
      root->SetActive(false);
      _templateRoot = root;
    }
    engine::GameObject* templ = response.Result()->InstantiateTemplate(_templateRoot->GetTransform());
    if (!templ) continue;
    auto* vehicle = templ->GetComponent<TrafficVehicle>();
    if (!vehicle) {
      engine::Debug::LogError(engine::LogTag{"AdvancedTrafficVehicleProvider"},
                              "the template of " + model->Name() + " has no TrafficVehicle");
      engine::Object::Destroy(templ);
      continue;
    }
    // Such a car would fail its initialisation when first driven and run without its other
    // behaviours (no lights, no sensor, no letting go of the road): none is made.
    if (auto* body = templ->GetComponentInChildren<TrafficBodyBehaviour>(true); body && !body->HasValidBody()) {
      engine::Debug::LogError(engine::LogTag{"AdvancedTrafficVehicleProvider"},
                              "the template of " + model->Name() + " has an invalid body[0]; its cars are left out");
      engine::Object::Destroy(templ);
      continue;
    }
    vehicle->SetVehicleData(model);
    IndependentPoolManager::RegisterObjectPool(templ->Name(), id, templ, properties);
    registeredPoolIds.push_back(id);
  }
}

engine::Transform* AdvancedTrafficVehicleProvider::TrafficParent() {
  if (!trafficParent) trafficParent = engine::GameObject::Create("Traffic_Parent")->GetTransform();
  return trafficParent.Get();
}

TrafficVehicle* AdvancedTrafficVehicleProvider::GetVehicle(const roads::TrafficVehicleData* data) {
  if (!data || IsReleased()) return nullptr;
  const std::int32_t id = data->UniqueId();
  if (std::find(registeredPoolIds.begin(), registeredPoolIds.end(), id) == registeredPoolIds.end()) return nullptr;
  auto* vehicle = IndependentPoolManager::GetByComponent<TrafficVehicle>(id, TrafficParent());
  if (vehicle) _inUse.emplace_back(vehicle);
  return vehicle;
}

void AdvancedTrafficVehicleProvider::ReturnVehicle(TrafficVehicle* vehicle) {
  if (!vehicle) return;
  auto it = std::find_if(_inUse.begin(), _inUse.end(), [vehicle](const auto& r) { return r.Get() == vehicle; });
  if (it != _inUse.end()) {
    *it = _inUse.back();
    _inUse.pop_back();
  }
  if (!vehicle->VehicleData()) {
    engine::Object::Destroy(vehicle->GetGameObject());
    return;
  }
  IndependentPoolManager::Return(vehicle->GetGameObject(), vehicle->VehicleData()->UniqueId());
}

void AdvancedTrafficVehicleProvider::SetReleased(bool released) {
  if (released) {
    // Cars still on the road go back first, so none stays alive and undriven once its pool ends.
    while (!_inUse.empty()) {
      TrafficVehicle* vehicle = _inUse.back().Get();
      _inUse.pop_back();
      if (vehicle && vehicle->IsAlive()) {
        if (vehicle->VehicleData() && !IsReleased())
          IndependentPoolManager::Return(vehicle->GetGameObject(), vehicle->VehicleData()->UniqueId());
        else engine::Object::Destroy(vehicle->GetGameObject());
      }
    }
    trafficParent.Reset();
    for (std::int32_t id : registeredPoolIds) IndependentPoolManager::DeregisterObjectPool(id);
    registeredPoolIds.clear();
    if (auto* root = _templateRoot.Get()) engine::Object::Destroy(root);
    _templateRoot.Reset();
    // Last, the models and templates: nothing of this provider reads them from here on.
    loadedVehicleData.clear();
    std::vector<std::shared_ptr<foundation::loader::ProvidedAsset>> uses;
    uses.swap(_uses);
    for (auto& use : uses)
      if (use && !use->IsDisposed()) use->Release();
  }
  *_alive = !released;
}

}  // namespace traffic::vehicles

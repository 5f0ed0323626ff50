#pragma once
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/testing/world_fixture.h"
#include "engine/vehiclekit/vehicle_controller.h"

namespace engine::vehiclekit::testing {

// A straight flat road along +z, `width` wide, made of triangles (wheels need a mesh or plane).
inline GameObject* MakeRoad(float length, float width = 20.0f, float cell = 10.0f) {
  std::vector<Vector3> v;
  std::vector<int> idx;
  const int nx = std::max(1, int(width / cell)), nz = std::max(1, int(length / cell));
  for (int z = 0; z <= nz; ++z)
    for (int x = 0; x <= nx; ++x) v.emplace_back(-width * 0.5f + x * cell, 0.0f, -50.0f + z * cell);
  auto at = [&](int x, int z) { return z * (nx + 1) + x; };
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      idx.insert(idx.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  GameObject* go = GameObject::Create("Road");
  go->SetLayer(Layers::NameToLayer("Road"));
  go->AddComponent<physics::MeshCollider>(std::move(v), std::move(idx));
  return go;
}

class VehicleFixture : public engine::testing::WorldFixture {
 protected:
  VehicleFixture() {
    Layers::SetName(8, "Road");
    Layers::SetName(9, "PlayerVehicle");
    Layers::SetName(10, "TrafficVehicle");
  }
  ~VehicleFixture() override { Layers::ResetToDefaults(); }

  VehicleController* MakeCar(const Vector3& at, const VehicleTuning& tuning = VehicleTuning{}) {
    GameObject* go = GameObject::Create("Car");
    go->SetLayer(9);
    go->GetTransform()->SetPosition(at);
    auto* car = go->AddComponent<VehicleController>(tuning);
    car->Input().SetAutoSetInput(false);
    return car;
  }
  void Steps(int n) { world->StepFrames(n, world->GetTime().fixedDeltaTime); }
  static float Upright(const VehicleController& car) {
    return Vec3::Dot(car.GetTransform()->Up(), Vector3(0, 1, 0));
  }
};

}  // namespace engine::vehiclekit::testing

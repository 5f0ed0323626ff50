/*
 * Builds a ground mesh and a car for physics tests, and gives their fixture fixed-length steps and
 * a checked layer lookup. Layers are static state shared between tests, so the fixture's
 * destructor resets them.
 */
#include "engine/testing/scene/physics_scene.h"

#include <algorithm>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/vehiclekit/vehicle_controller.h"

namespace engine::testing {

GameObject* MakeGround(const GroundGrid& g) {
  std::vector<Vector3> v;
  std::vector<int> idx;
  // Only whole cells are made, at least one each way. A width of 95 with cells of 10 gives 9 cells
  // from -47.5 to 42.5, so sizes should be multiples of the cell to stay centred.
  const int nx = std::max(1, int(g.width / g.cellWidth)), nz = std::max(1, int(g.length / g.cellLength));
  for (int z = 0; z <= nz; ++z)
    for (int x = 0; x <= nx; ++x) v.emplace_back(-g.width * 0.5f + x * g.cellWidth, 0.0f, g.zStart + z * g.cellLength);
  // Vertices are stored row by row along x, nx + 1 to a row: with nx = 10, corner (2, 1) is vertex
  // 13.
  auto at = [&](int x, int z) { return z * (nx + 1) + x; };
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      // The corner order sets the facing: +z first, then +x, gives a normal along +y. Swapping two
      // indices would turn the face down.
      idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      idx.insert(idx.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  GameObject* go = GameObject::Create(g.name);
  go->SetLayer(g.layer);
  go->AddComponent<physics::MeshCollider>(std::move(v), std::move(idx));
  return go;
}

vehiclekit::VehicleController* MakeCar(const Vector3& at, const vehiclekit::VehicleTuning& tuning, bool codeInput) {
  GameObject* go = GameObject::Create("Car");
  go->SetLayer(Layers::NameToLayer("PlayerVehicle"));
  go->GetTransform()->SetPosition(at);
  auto* car = go->AddComponent<vehiclekit::VehicleController>(tuning);
  if (codeInput) car->Input().SetAutoSetInput(false);
  return car;
}

PhysicsSceneFixture::~PhysicsSceneFixture() { Layers::ResetToDefaults(); }

void PhysicsSceneFixture::Steps(int n) { world->StepFrames(n, world->GetTime().fixedDeltaTime); }

int PhysicsSceneFixture::LayerNamed(const char* name) {
  const int layer = Layers::NameToLayer(name);
  EXPECT_GE(layer, 0) << "the game's settings name no layer \"" << name << "\"";
  // EXPECT_GE records the failure but does not stop the test, so a negative number is raised to 0
  // for the code that follows.
  return std::max(layer, 0);
}

}  // namespace engine::testing

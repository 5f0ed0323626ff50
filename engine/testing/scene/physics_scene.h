#pragma once
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/testing/world_fixture.h"
#include "engine/vehiclekit/vehicle_tuning.h"

namespace engine::vehiclekit {
class VehicleController;
}

namespace engine::testing {

// A flat grid of triangles at height 0 (wheel rays need a mesh or a plane, not a long box):
// centred on the origin across x, from zStart along +z, faces up.
struct GroundGrid {
  float width = 100.0f;
  float length = 100.0f;
  float cellWidth = 10.0f;
  float cellLength = 10.0f;
  float zStart = -50.0f;
  const char* name = "Ground";
  int layer = 0;
};
GameObject* MakeGround(const GroundGrid& grid);

// A car of the vehicle kit on the "PlayerVehicle" layer; input comes from code (the test) unless
// asked otherwise.
vehiclekit::VehicleController* MakeCar(const Vector3& at, const vehiclekit::VehicleTuning& tuning = {},
                                       bool codeInput = true);

// A fresh world whose layers are the game's (content/project_settings.json, as every world
// fixture reads them), put back to the engine's own afterwards, stepped a fixed step at a time.
class PhysicsSceneFixture : public WorldFixture {
 protected:
  ~PhysicsSceneFixture() override;
  // Whole fixed steps: frames of exactly one fixed step each.
  void Steps(int n);
  // The number of a layer the game's settings name; fails the test when it is not named.
  static int LayerNamed(const char* name);
};

}  // namespace engine::testing

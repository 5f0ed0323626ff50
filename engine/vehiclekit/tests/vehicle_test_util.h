#pragma once
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/testing/scene/physics_scene.h"
#include "engine/vehiclekit/vehicle_controller.h"

namespace engine::vehiclekit::testing {

// A straight flat road along +z, `width` wide, made of triangles (wheels need a mesh or plane).
inline GameObject* MakeRoad(float length, float width = 20.0f, float cell = 10.0f) {
  return engine::testing::MakeGround({width, length, cell, cell, -50.0f, "Road", Layers::NameToLayer("Road")});
}

class VehicleFixture : public engine::testing::PhysicsSceneFixture {
 protected:
  static VehicleController* MakeCar(const Vector3& at, const VehicleTuning& tuning = VehicleTuning{}) {
    return engine::testing::MakeCar(at, tuning);
  }
  static float Upright(const VehicleController& car) { return Vec3::Dot(car.GetTransform()->Up(), Vector3(0, 1, 0)); }
};

}  // namespace engine::vehiclekit::testing

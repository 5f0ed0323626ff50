#pragma once
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world_fixture.h"

namespace engine::physics::testing {

// A flat grid of square cells at height 0, cells of `cell` metres, centred on the origin in x
// and starting at z = zStart. Winding faces up.
inline GameObject* MakeGround(float width, float length, float cell = 10.0f, float zStart = -50.0f,
                              const char* name = "Ground") {
  std::vector<Vector3> v;
  std::vector<int> idx;
  const int nx = std::max(1, int(width / cell)), nz = std::max(1, int(length / cell));
  for (int z = 0; z <= nz; ++z)
    for (int x = 0; x <= nx; ++x) v.emplace_back(-width * 0.5f + x * cell, 0.0f, zStart + z * cell);
  auto at = [&](int x, int z) { return z * (nx + 1) + x; };
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      idx.insert(idx.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  GameObject* go = GameObject::Create(name);
  go->AddComponent<MeshCollider>(std::move(v), std::move(idx));
  return go;
}

inline Rigidbody* MakeBox(const Vector3& position, const Vector3& size = Vector3(1), float mass = 1.0f,
                          const char* name = "Box") {
  GameObject* go = GameObject::Create(name);
  go->GetTransform()->SetPosition(position);
  go->AddComponent<BoxCollider>(size);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetMass(mass);
  return rb;
}

inline BoxCollider* MakeStaticBox(const Vector3& position, const Vector3& size, const char* name = "Wall") {
  GameObject* go = GameObject::Create(name);
  go->GetTransform()->SetPosition(position);
  return go->AddComponent<BoxCollider>(size);
}

// A fresh world with named layers; the layer names are put back afterwards.
class PhysicsFixture : public engine::testing::WorldFixture {
 protected:
  PhysicsFixture() {
    Layers::SetName(8, "Road");
    Layers::SetName(9, "PlayerVehicle");
    Layers::SetName(10, "TrafficVehicle");
  }
  ~PhysicsFixture() override { Layers::ResetToDefaults(); }
  PhysicsWorld& Sim() { return world->GetExtension<PhysicsWorld>(); }
  // Whole fixed steps: frames of exactly one fixed step each.
  void Steps(int n) { world->StepFrames(n, world->GetTime().fixedDeltaTime); }
};

}  // namespace engine::physics::testing

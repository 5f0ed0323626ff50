#pragma once
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/scene/physics_scene.h"

namespace engine::physics::testing {

// A flat grid of square cells at height 0, cells of `cell` metres, centred on the origin in x
// and starting at z = zStart. Winding faces up.
inline GameObject* MakeGround(float width, float length, float cell = 10.0f, float zStart = -50.0f,
                              const char* name = "Ground") {
  return engine::testing::MakeGround({width, length, cell, cell, zStart, name});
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

// A fresh world with the game's named layers.
class PhysicsFixture : public engine::testing::PhysicsSceneFixture {
 protected:
  PhysicsWorld& Sim() { return world->GetExtension<PhysicsWorld>(); }
};

}  // namespace engine::physics::testing

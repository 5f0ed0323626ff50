#pragma once
// The flat mesh road the physics, traffic and opponent benchmarks drive on: four lanes each way,
// two-lane strips 20 m long, starting 100 m behind the origin, on the "Road" layer (8).
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace bench {

constexpr float kLaneWidth = 3.5f;

inline engine::GameObject* MakeMeshRoad(float length) {
  std::vector<engine::Vector3> v;
  std::vector<int> idx;
  const float width = 8 * kLaneWidth, cell = 20;
  const int nx = 4, nz = int(length / cell);
  for (int z = 0; z <= nz; ++z)
    for (int x = 0; x <= nx; ++x) v.emplace_back(-width * 0.5f + x * (width / nx), 0.0f, -100.0f + z * cell);
  auto at = [&](int x, int z) { return z * (nx + 1) + x; };
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      idx.insert(idx.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  engine::GameObject* road = engine::GameObject::Create("Road");
  road->SetLayer(8);
  road->AddComponent<engine::physics::MeshCollider>(std::move(v), std::move(idx));
  return road;
}

}  // namespace bench

#include "foundation/pooling/particle_effect_pool.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace foundation::pooling {

using engine::render::ParticleSystem;

void ParticleEffectPool::Initialize() {
  engine::GameObject* root = engine::GameObject::Create("Particle Pool");
  engine::World::Current().Scenes().DontDestroyOnLoad(root);
  _particlePoolParent = root->GetTransform();
  _particles.clear();
  _particles.emplace(FrictionParticleKey, _frictionParticle);
  _particles.emplace(VehicleHitParticleKey, _vehicleHitParticle);
  _particles.emplace(VehicleHitFrontKey, _vehicleHitParticleFront);
  _particlePool.clear();
  for (const auto& [key, settings] : _particles) _particlePool[key];
}

ParticleSystem* ParticleEffectPool::Get(std::string_view key) {
  auto settings = _particles.find(key);
  if (settings == _particles.end()) return nullptr;
  auto& queue = _particlePool.find(key)->second;
  // An idle instance that something destroyed meanwhile (its scene, a caller) is passed over.
  while (!queue.empty()) {
    ParticleSystem* idle = queue.front().Get();
    queue.pop_front();
    if (!idle) continue;
    idle->GetGameObject()->SetActive(true);
    return idle;
  }
  engine::GameObject* go = engine::GameObject::Create(std::string(key));
  go->SetActive(false);  // settings before the effect makes its buffers
  auto* effect = go->AddComponent<ParticleSystem>();
  effect->Settings() = settings->second;
  go->SetActive(true);
  return effect;
}

void ParticleEffectPool::Release(std::string_view key, ParticleSystem* instance) {
  auto queue = _particlePool.find(key);
  if (queue == _particlePool.end() || !engine::IsAlive(instance)) return;
  // One going down with its object (a car being destroyed) goes with it: moving it out of a
  // hierarchy that is being taken apart would leave that hierarchy pointing at it.
  for (const engine::Transform* t = instance->GetTransform(); t; t = t->Parent())
    if (t->GetGameObject()->IsDestroyPending()) return;
  if (instance->IsDestroyPending()) return;
  // Given back twice, it would be handed to two callers at once.
  if (std::any_of(queue->second.begin(), queue->second.end(),
                  [&](const engine::Ref<ParticleSystem>& idle) { return idle.Get() == instance; }))
    return;
  instance->Clear();
  instance->GetGameObject()->SetActive(false);
  instance->GetTransform()->SetParent(_particlePoolParent.Get());
  queue->second.emplace_back(instance);
}

std::size_t ParticleEffectPool::IdleCount(std::string_view key) const {
  auto queue = _particlePool.find(key);
  return queue == _particlePool.end() ? 0 : queue->second.size();
}

}  // namespace foundation::pooling

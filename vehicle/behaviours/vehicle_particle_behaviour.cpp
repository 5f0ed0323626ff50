#include "vehicle/behaviours/vehicle_particle_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tasks/awaiters.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/pooling/particle_effect_pool.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"

namespace vehicle::behaviours {

using foundation::pooling::ParticleEffectPool;

VehicleParticleBehaviour::VehicleParticleBehaviour(const VehicleParticleBehaviour& other)
    : VehicleBehaviour(other),
      enableFrontHitParticle(other.enableFrontHitParticle),
      frictionParticleSpawnRotation(other.frictionParticleSpawnRotation),
      frictionParticleSpawnOffset(other.frictionParticleSpawnOffset),
      slipParticleSpawnRotation(other.slipParticleSpawnRotation),
      slipParticleSpawnOffset(other.slipParticleSpawnOffset) {}

void VehicleParticleBehaviour::OnInitialized() {
  if (auto* c = GetBehaviourController()) _crashBehaviour = c->GetBehaviour<VehicleCrashBehaviour>();
  _hits.reserve(8);
  _crashSub = VehicleCrashBehaviour::OnDynamicCollision.SubscribeScoped([this](const VehicleCollisionData&) {
    if (IsMine()) HandleCrash();
  });
  _staticStartSub =
      VehicleCrashBehaviour::OnStaticCollisionStarted.SubscribeScoped([this](const VehicleCollisionData&) {
        if (IsMine()) HandleStaticCollisionStarted();
      });
  // Raised for every car whose scrape ends: only this car's own end stops its stream.
  _staticEndSub = VehicleCrashBehaviour::OnStaticCollisionEnded.SubscribeScoped([this](const VehicleCollisionData&) {
    if (_crashBehaviour && !_crashBehaviour->IsInStaticCollision()) HandleStaticCollisionEnded();
  });
}

// The crash and scrape-start events are raised for the player's car only.
bool VehicleParticleBehaviour::IsMine() { return _crashBehaviour && TryCheckIsLocalPlayer().value_or(false); }

void VehicleParticleBehaviour::OnRemoved() {
  _crashSub.Reset();
  _staticStartSub.Reset();
  _staticEndSub.Reset();
  // Effects still playing go back to the pool (one under a car being destroyed goes with it:
  // the pool passes dead ones over).
  ReleaseAll();
}

void VehicleParticleBehaviour::ReleaseAll() {
  StopFriction();
  auto* pool = ParticleEffectPool::Instance();
  for (Hit& hit : _hits)
    if (pool) pool->Release(hit.key, hit.effect.Get());
  _hits.clear();
}

void VehicleParticleBehaviour::HandleCrash() {
  const float a = _crashBehaviour->CurrentDynamicCollision.Angle;
  if (a > 64.0f && a < 120.0f) {
    if (enableFrontHitParticle)
      PlayHit(ParticleEffectPool::VehicleHitFrontKey, engine::Vector3(0), engine::Vector3(0, 0, 1.2f));
  } else {
    PlayHit(ParticleEffectPool::VehicleHitParticleKey, slipParticleSpawnRotation, slipParticleSpawnOffset);
  }
}

void VehicleParticleBehaviour::PlayHit(const char* key, const engine::Vector3& localRotation,
                                       const engine::Vector3& localOffset) {
  auto* pool = ParticleEffectPool::Instance();
  engine::vehiclekit::VehicleController* car = GetVehicleController();
  if (!pool || !car) return;
  if (!pool->IsInitialized()) pool->Initialize();  // the first crash of a run that did not set it up
  engine::render::ParticleSystem* p = pool->Get(key);
  if (!p) return;
  engine::Transform* t = p->GetTransform();
  t->SetParent(car->GetTransform());
  t->SetPosition(_crashBehaviour->CurrentDynamicCollision.FirstContactPoint);
  t->SetLocalEulerAngles(localRotation);
  t->SetLocalPosition(t->LocalPosition() + localOffset);
  p->SetLooping(false);
  p->Play();
  _hits.push_back({engine::Ref<engine::render::ParticleSystem>(p), key,
                   engine::Time::UnscaledTime() + static_cast<double>(kHitLifetime)});
  if (!_releasing) ReleaseHitsAsync().Forget();
}

engine::Task<> VehicleParticleBehaviour::ReleaseHitsAsync() {
  _releasing = true;
  auto token = GetCancellationTokenOnDestroy();
  while (!_hits.empty()) {
    co_await engine::NextFrame(token);
    const double now = engine::Time::UnscaledTime();
    auto* pool = ParticleEffectPool::Instance();
    for (std::size_t i = 0; i < _hits.size();) {
      if (_hits[i].releaseAt > now) {
        ++i;
        continue;
      }
      // A dead effect (gone with something else) is not touched: the pool passes it over.
      if (pool) pool->Release(_hits[i].key, _hits[i].effect.Get());
      _hits[i] = _hits.back();
      _hits.pop_back();
    }
  }
  _releasing = false;
}

void VehicleParticleBehaviour::HandleStaticCollisionStarted() { StartFrictionAfterDelayAsync().Forget(); }

engine::Task<> VehicleParticleBehaviour::StartFrictionAfterDelayAsync() {
  auto token = GetCancellationTokenOnDestroy();
  co_await engine::Delay(kFrictionDelay, engine::DelayType::Unscaled, token);
  StartFriction();
}

void VehicleParticleBehaviour::StartFriction() {
  if (!_crashBehaviour || !_crashBehaviour->IsInStaticCollision() || !IsInitialized()) return;
  auto* pool = ParticleEffectPool::Instance();
  engine::vehiclekit::VehicleController* car = GetVehicleController();
  if (!pool || !car) return;
  if (!pool->IsInitialized()) pool->Initialize();  // the first crash of a run that did not set it up
  // A second start while a stream still plays gives the first one back: no stream is left
  // looping with nobody to stop it.
  StopFriction();
  engine::render::ParticleSystem* p = pool->Get(ParticleEffectPool::FrictionParticleKey);
  if (!p) return;
  _frictionParticle = p;
  engine::Transform* t = p->GetTransform();
  t->SetParent(car->GetTransform());
  const float s = _crashBehaviour->CurrentStaticCollision.CollisionDirectionLeftRight.x;
  const auto& wheels = car->Wheels();
  const std::size_t wheel = s > 0 ? 3 : 2;
  if (wheel < wheels.size()) t->SetPosition(wheels[wheel]->WorldPosition());
  const engine::Vector3 local = t->LocalPosition();
  const engine::Vector3& o = frictionParticleSpawnOffset;
  t->SetLocalPosition({local.x - s * o.x, local.y + o.y, local.z + o.z});
  t->SetLocalEulerAngles(frictionParticleSpawnRotation);
  p->SetLooping(true);
  p->Play();
}

void VehicleParticleBehaviour::HandleStaticCollisionEnded() { StopFriction(); }

void VehicleParticleBehaviour::StopFriction() {
  engine::render::ParticleSystem* p = _frictionParticle.Get();
  _frictionParticle = nullptr;
  if (!p) return;
  p->Stop();
  if (auto* pool = ParticleEffectPool::Instance()) pool->Release(ParticleEffectPool::FrictionParticleKey, p);
}

}  // namespace vehicle::behaviours

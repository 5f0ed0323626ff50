#pragma once
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/render/particle_system.h"
#include "vehicle/behaviours/vehicle_behaviour.h"

namespace vehicle::behaviours {

class VehicleCrashBehaviour;
struct VehicleCollisionData;

// Plays a car's crash particles from the shared pool: a short hit at the contact point (one kind
// for hits from the side, one for hits along the car) and a looping friction stream at a rear
// wheel while the car scrapes along a wall. Only its own car's crashes and scrapes move it.
class VehicleParticleBehaviour final : public VehicleBehaviour {
 public:
  VehicleParticleBehaviour() = default;
  VehicleParticleBehaviour(const VehicleParticleBehaviour& other);
  ENGINE_CLONEABLE(VehicleParticleBehaviour)

  bool enableFrontHitParticle = true;
  engine::Vector3 frictionParticleSpawnRotation{195, 0, 0};
  engine::Vector3 frictionParticleSpawnOffset{0.12f, 0.1f, 1.7f};
  engine::Vector3 slipParticleSpawnRotation{0, 0, 0};
  engine::Vector3 slipParticleSpawnOffset{0, -0.3f, 0};

  template <class V>
  void VisitFields(V& v) {
    v("enableFrontHitParticle", enableFrontHitParticle);
    v("frictionParticleSpawnRotation", frictionParticleSpawnRotation);
    v("frictionParticleSpawnOffset", frictionParticleSpawnOffset);
    v("slipParticleSpawnRotation", slipParticleSpawnRotation);
    v("slipParticleSpawnOffset", slipParticleSpawnOffset);
  }

  [[nodiscard]] engine::render::ParticleSystem* FrictionParticle() const { return _frictionParticle.Get(); }
  // Hit effects not yet given back.
  [[nodiscard]] std::size_t HitsInFlight() const { return _hits.size(); }

  static constexpr float kHitLifetime = 0.8f;    // seconds of unscaled time
  static constexpr float kFrictionDelay = 0.3f;  // a scrape shorter than this shows nothing

 protected:
  void OnInitialized() override;
  void OnRemoved() override;

 private:
  struct Hit {
    engine::Ref<engine::render::ParticleSystem> effect;
    const char* key;
    double releaseAt;  // unscaled time
  };
  [[nodiscard]] bool IsMine();
  void HandleCrash();
  void HandleStaticCollisionStarted();
  void HandleStaticCollisionEnded();
  void PlayHit(const char* key, const engine::Vector3& localRotation, const engine::Vector3& localOffset);
  void StartFriction();
  void StopFriction();
  void ReleaseAll();
  engine::Task<> ReleaseHitsAsync();
  engine::Task<> StartFrictionAfterDelayAsync();

  engine::Ref<engine::render::ParticleSystem> _frictionParticle;
  VehicleCrashBehaviour* _crashBehaviour = nullptr;
  std::vector<Hit> _hits;
  bool _releasing = false;
  engine::Subscription _crashSub, _staticStartSub, _staticEndSub;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleParticleBehaviour, "Vehicle.Behaviours.VehicleParticleBehaviour");

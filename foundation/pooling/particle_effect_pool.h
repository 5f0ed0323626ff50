#pragma once
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_name.h"
#include "engine/render/particle_system.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace foundation::pooling {

// Reuses the instances of a car's three crash effects, so a crash makes no effect objects once
// the pool has grown: the resource "ParticleEffectPool" holds the effects' settings.
class ParticleEffectPool final : public utilities::SingletonDataAsset<ParticleEffectPool> {
 public:
  static constexpr const char* FrictionParticleKey = "frictionParticle";
  static constexpr const char* VehicleHitParticleKey = "fx_vehicleHit";
  static constexpr const char* VehicleHitFrontKey = "fx_vehicleHitFront";

  engine::render::ParticleSettings _frictionParticle;
  engine::render::ParticleSettings _vehicleHitParticle;
  engine::render::ParticleSettings _vehicleHitParticleFront;

  template <class V>
  void VisitFields(V& v) {
    v("_frictionParticle", _frictionParticle);
    v("_vehicleHitParticle", _vehicleHitParticle);
    v("_vehicleHitParticleFront", _vehicleHitParticleFront);
  }

  // Makes the pool's root ("Particle Pool", kept across scene loads) and one empty queue per key.
  void Initialize();
  [[nodiscard]] bool IsInitialized() const { return _particlePoolParent.Get() != nullptr; }
  // An active instance of the key's effect (the one idle longest, else a new one); none for an
  // unknown key. The caller places and parents it.
  engine::render::ParticleSystem* Get(std::string_view key);
  // Gives an instance back: inactive, under the pool's root, at the end of its key's queue. An
  // unknown key, a dead instance or one already given back changes nothing.
  void Release(std::string_view key, engine::render::ParticleSystem* instance);
  // Idle instances of a key (for tests and the debug tools).
  [[nodiscard]] std::size_t IdleCount(std::string_view key) const;
  [[nodiscard]] engine::Transform* Root() const { return _particlePoolParent.Get(); }

 private:
  std::map<std::string, engine::render::ParticleSettings, std::less<>> _particles;
  std::map<std::string, std::deque<engine::Ref<engine::render::ParticleSystem>>, std::less<>> _particlePool;
  engine::Ref<engine::Transform> _particlePoolParent;
};

}  // namespace foundation::pooling

ENGINE_TYPE_NAME(foundation::pooling::ParticleEffectPool, "Foundation.Pooling.ParticleEffectPool");

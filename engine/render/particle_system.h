#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"

namespace engine::render {

class Material;
class Mesh;
class Renderer;

// How an effect emits and moves its particles. Directions are in the effect's own space: particles
// leave along +y within `spread` degrees of it.
struct ParticleSettings {
  int maxParticles = 64;  // fixed at creation: steady frames allocate nothing
  float duration = 1.0f;  // seconds of emission per cycle
  bool looping = false;
  float rate = 0.0f;  // particles a second while emitting
  int burst = 0;      // particles at the start of each cycle
  float lifetime = 0.6f;
  float speed = 4.0f;  // metres a second at birth, varied by a quarter either way
  float spread = 30.0f;
  float gravity = 9.81f;  // metres a second squared, downwards in the world
  float drag = 0.0f;      // share of the speed lost a second
  float startSize = 0.15f, endSize = 0.05f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  std::uint32_t seed = 1;

  template <class V>
  void VisitFields(V& v) {
    v("maxParticles", maxParticles);
    v("duration", duration);
    v("looping", looping);
    v("rate", rate);
    v("burst", burst);
    v("lifetime", lifetime);
    v("speed", speed);
    v("spread", spread);
    v("gravity", gravity);
    v("drag", drag);
    v("startSize", startSize);
    v("endSize", endSize);
    v("startColor", startColor);
    v("endColor", endColor);
    v("seed", seed);
  }
};

// Emits, moves and draws particles as quads that face the main camera, through a blended
// renderer on the same object. Particles live in the world: moving the effect after they left
// does not move them. Every buffer is made once, so playing frames allocate nothing.
class ParticleSystem : public Component {
 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other) : Component(other), _settings(other._settings) {}
  ENGINE_CLONEABLE(ParticleSystem)

  [[nodiscard]] ParticleSettings& Settings() { return _settings; }
  void SetSettings(const ParticleSettings& settings);
  [[nodiscard]] bool IsLooping() const { return _settings.looping; }
  void SetLooping(bool looping) { _settings.looping = looping; }
  // Starts a cycle from its beginning (the burst, then the rate).
  void Play();
  // Stops emitting; particles in the air finish their lives.
  void Stop();
  // Stops emitting and takes every particle away.
  void Clear();
  [[nodiscard]] bool IsEmitting() const { return _emitting; }
  // Emitting, or particles still in the air.
  [[nodiscard]] bool IsPlaying() const { return _emitting || _alive > 0; }
  [[nodiscard]] int ParticleCount() const { return _alive; }
  // One simulation step (the frame's scaled time); the frame loop calls it.
  void Simulate(float deltaTime);

  template <class V>
  void VisitFields(V& v) {
    v("_settings", _settings);
  }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void LateUpdate() override;

 private:
  struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 0;
  };
  void Allocate();
  void Emit(int count);
  void WriteQuads();
  float Random01();

  ParticleSettings _settings;
  std::vector<Particle> _particles;  // the first _alive are in the air
  int _alive = 0;
  bool _emitting = false;
  float _cycleTime = 0, _emitDebt = 0;
  std::uint32_t _random = 1;
  std::shared_ptr<Mesh> _mesh;
  Material* _material = nullptr;
};

}  // namespace engine::render

ENGINE_TYPE_NAME(engine::render::ParticleSystem, "Engine.Render.ParticleSystem");

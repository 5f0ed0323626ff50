/*
 * Simulates particles in world space and rewrites one quad per pool slot into a single mesh on
 * each LateUpdate. Allocate sizes pool and mesh together, Emit appends to the living particles,
 * Simulate ages and compacts them, and WriteQuads turns them towards the camera. All of them rely
 * on the living particles filling the first _alive slots without gaps.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine::render {

// Drops the particles in the air and restarts the random sequence from the seed, while an effect
// that is emitting goes on doing so.
void ParticleSystem::SetSettings(const ParticleSettings& settings) {
  _settings = settings;
  Allocate();
}

void ParticleSystem::OnCreated() {
  Component::OnCreated();
  // Runs before the renderer is set up because it creates the _mesh handed over below.
  Allocate();
  Renderer* renderer = GetComponent<Renderer>();
  if (!renderer) renderer = GetGameObject()->AddComponent<Renderer>();
  _material = Material::Create("Particles");
  _material->SetRenderQueue(Material::TransparentQueue + 100);
  renderer->SetSharedMaterial(_material);
  renderer->SetMesh(_mesh);
}

void ParticleSystem::OnDestroyed() {
  if (_material) Object::Destroy(_material);
  _material = nullptr;
  Component::OnDestroyed();
}

void ParticleSystem::Allocate() {
  // At least one slot and at most 4096: a setting of 0 gives 1.
  const int capacity = std::clamp(_settings.maxParticles, 1, 4096);
  _particles.assign(static_cast<std::size_t>(capacity), Particle{});
  _alive = 0;
  // The xorshift in Random01 would stay at zero forever from a zero state, so seed 0 becomes 1.
  _random = _settings.seed ? _settings.seed : 1;
  std::vector<MeshVertex> vertices(static_cast<std::size_t>(capacity) * 4);
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>(capacity) * 6);
  for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(capacity); ++q)
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
  if (!_mesh) _mesh = std::make_shared<Mesh>();
  _mesh->SetTriangles(std::move(vertices), std::move(indices));
  if (Renderer* renderer = GetComponent<Renderer>()) renderer->SetMesh(_mesh);
}

float ParticleSystem::Random01() {
  _random ^= _random << 13;
  _random ^= _random >> 17;
  _random ^= _random << 5;
  // The low 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
  return static_cast<float>(_random & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleSystem::Play() {
  _emitting = true;
  _cycleTime = 0;
  _emitDebt = 0;
  Emit(_settings.burst);
}

void ParticleSystem::Stop() { _emitting = false; }

void ParticleSystem::Clear() {
  _emitting = false;
  _alive = 0;
  WriteQuads();
}

void ParticleSystem::Emit(int count) {
  const Transform* t = GetTransform();
  const Vector3 origin = t->Position();
  const Quaternion rotation = t->Rotation();
  const float spread = _settings.spread * Mathf::Deg2Rad;
  // Once the pool is full the remaining particles are dropped, not kept for later.
  for (int i = 0; i < count && _alive < static_cast<int>(_particles.size()); ++i) {
    // A direction in a cone around the effect's +y.
    const float around = Random01() * 2.0f * Mathf::PI;
    // The square root keeps directions from bunching around the axis: a sample of 0.25 already
    // leans half the spread.
    const float away = std::sqrt(Random01()) * spread;
    const Vector3 local(std::sin(away) * std::cos(around), std::cos(away), std::sin(away) * std::sin(around));
    Particle& p = _particles[static_cast<std::size_t>(_alive++)];
    p.position = origin;
    p.velocity = rotation * local * (_settings.speed * (0.75f + 0.5f * Random01()));
    p.age = 0;
    p.lifetime = _settings.lifetime * (0.8f + 0.4f * Random01());
  }
}

void ParticleSystem::Simulate(float dt) {
  // Written as a negation so that a NaN step is turned away too.
  if (!(dt > 0)) return;
  if (_emitting) {
    _cycleTime += dt;
    _emitDebt += _settings.rate * dt;
    // Whole particles leave now and the fraction waits: at rate 40 and a step of 1/16 s the debt
    // is 2.5, so 2 leave and 0.5 stays, and the next step emits 3.
    const int due = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(due);
    Emit(due);
    if (_cycleTime >= _settings.duration) {
      if (_settings.looping) {
        _cycleTime = 0;
        Emit(_settings.burst);
      } else {
        _emitting = false;
      }
    }
  }
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at zero stops a long step from
  // reversing it.
  const float keep = std::max(0.0f, 1.0f - _settings.drag * dt);
  for (int i = 0; i < _alive;) {
    Particle& p = _particles[static_cast<std::size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = _particles[static_cast<std::size_t>(--_alive)];  // the last takes its place
      // i stays put, so the particle just moved into this slot is still aged and moved in this
      // step.
      continue;
    }
    p.velocity.y -= _settings.gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    ++i;
  }
}

void ParticleSystem::LateUpdate() {
  Simulate(Time::DeltaTime());
  WriteQuads();
}

void ParticleSystem::WriteQuads() {
  if (!_mesh) return;
  std::vector<MeshVertex>& vertices = _mesh->EditVertices();
  // Particles are in world space but the mesh is drawn through the object's transform, so the
  // inverse cancels that transform out.
  const Matrix4x4 toLocal = glm::inverse(GetTransform()->LocalToWorldMatrix());
  Vector3 right(1, 0, 0), up(0, 1, 0), facing(0, 0, -1);
  if (const camera::Camera* cam = camera::Camera::Main()) {
    const Quaternion r = cam->GetTransform()->Rotation();
    right = r * Vector3(1, 0, 0);
    up = r * Vector3(0, 1, 0);
    facing = -(r * Vector3(0, 0, 1));
  }
  // A w of 0 leaves the translation out, as a direction needs.
  const Vector3 normal = glm::normalize(Vector3(toLocal * Vector4(facing, 0.0f)));
  for (std::size_t q = 0; q < _particles.size(); ++q) {
    MeshVertex* v = &vertices[q * 4];
    if (static_cast<int>(q) >= _alive) {
      // Unused slots collapse to a transparent point, so the mesh keeps its size whatever the
      // number alive.
      for (int k = 0; k < 4; ++k) v[k].position = Vector3(0), v[k].color = Color(0, 0, 0, 0);
      continue;
    }
    const Particle& p = _particles[q];
    const float t = std::clamp(p.age / std::max(p.lifetime, 1e-4f), 0.0f, 1.0f);
    // With sizes 0.15 to 0.05, halfway through life the quad is 0.1 wide and half is 0.05.
    const float half = 0.5f * (_settings.startSize + (_settings.endSize - _settings.startSize) * t);
    const Color c = Color::Lerp(_settings.startColor, _settings.endColor, t);
    const Vector3 corners[4] = {p.position + (-right - up) * half, p.position + (right - up) * half,
                                p.position + (right + up) * half, p.position + (-right + up) * half};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      v[k].position = Vector3(toLocal * Vector4(corners[k], 1.0f));
      v[k].normal = normal;
      v[k].uv = uvs[k];
      v[k].color = c;
    }
  }
  _mesh->VerticesChanged();
}

}  // namespace engine::render

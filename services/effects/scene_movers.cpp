#include "services/effects/scene_movers.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serialization/type_registry.h"
#include "services/effects/motion_blur_activator.h"

namespace services::effects {

void BasicMover::Update() {
  engine::Transform* t = GetTransform();
  t->SetLocalPosition(t->LocalPosition() + _moveSpeed * engine::Time::DeltaTime());
}

void WindTurbine::LateUpdate() {
  GetTransform()->Rotate(rotationAngle * (engine::Time::DeltaTime() * speedMultiplier), engine::Space::Self);
}

void RegisterEffectsTypes() {
  auto& registry = engine::serialization::TypeRegistry::Instance();
  if (registry.FindOf<BasicMover>()) return;
  registry.RegisterAll<BasicMover, WindTurbine, MotionBlurActivator>();
}

}  // namespace services::effects

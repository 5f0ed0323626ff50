#pragma once
#include <memory>

#include "engine/animation/animator.h"
#include "engine/assets/object_ref_json.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/render/reflection_probe.h"
#include "engine/tasks/task.h"
#include "foundation/injection/injectable_component.h"

namespace engine::physics {
class Collider;
}
namespace vehicle::contracts {
class IVehicleService;
}

namespace services::effects {

// Slides a prop along its parent's axes at a steady speed (units per second of game time).
class BasicMover final : public engine::Component {
 public:
  ENGINE_CLONEABLE(BasicMover)
  engine::Vector3 _moveSpeed{0.0f};

  template <class V>
  void VisitFields(V& v) {
    v("_moveSpeed", _moveSpeed);
  }

 protected:
  void Update() override;
};

// Spins a prop (a wind turbine's rotor) about its own axes, after everything else has moved it.
class WindTurbine final : public engine::Component {
 public:
  ENGINE_CLONEABLE(WindTurbine)
  engine::Vector3 rotationAngle{0.0f};  // degrees per second, before the multiplier
  float speedMultiplier = 40;

  template <class V>
  void VisitFields(V& v) {
    v("rotationAngle", rotationAngle);
    v("speedMultiplier", speedMultiplier);
  }

 protected:
  void LateUpdate() override;
};

// Has a probe that renders on demand capture the scene once it has settled: `delay` seconds of
// game time after the start (a paused game holds the wait).
class ReflectionProbeUpdate final : public engine::Component {
 public:
  ENGINE_CLONEABLE(ReflectionProbeUpdate)
  engine::Ref<engine::render::ReflectionProbe> reflectionProbe;
  float delay = 10;

  template <class V>
  void VisitFields(V& v) {
    v("reflectionProbe", reflectionProbe);
    v("delay", delay);
  }
  void RemapReferences(const engine::ObjectMap& map) override { map.Remap(reflectionProbe); }

 protected:
  void Start() override;

 private:
  engine::Task<> RenderAfterDelay(engine::CancellationToken token);
};

// Sets the train's "TrainTrigger" when the player's own car drives into the trigger collider
// beside it; traffic and computer opponents (on the same layer) never start the train.
class TrainAnimationStarter final : public foundation::injection::InjectableComponent {
 public:
  ENGINE_CLONEABLE(TrainAnimationStarter)
  engine::Ref<engine::animation::Animator> TrainAnimationController;

  template <class V>
  void VisitFields(V& v) {
    v("TrainAnimationController", TrainAnimationController);
  }
  void RemapReferences(const engine::ObjectMap& map) override { map.Remap(TrainAnimationController); }
  void Inject(engine::di::IObjectResolver& resolver) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override { _entered.Reset(); }

 private:
  void OnTriggerEnter(engine::physics::Collider& other);

  std::shared_ptr<vehicle::contracts::IVehicleService> _vehicleService;
  int _playerVehicleLayer = -1;
  engine::Subscription _entered;
};

// Makes the scene props and effect switches known to content files.
void RegisterEffectsTypes();

}  // namespace services::effects

ENGINE_TYPE_NAME(services::effects::BasicMover, "Services.Effects.BasicMover");
ENGINE_TYPE_NAME(services::effects::WindTurbine, "Services.Effects.WindTurbine");
ENGINE_TYPE_NAME(services::effects::ReflectionProbeUpdate, "Services.Effects.ReflectionProbeUpdate");
ENGINE_TYPE_NAME(services::effects::TrainAnimationStarter, "Services.Effects.TrainAnimationStarter");

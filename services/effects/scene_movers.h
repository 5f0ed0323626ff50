#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"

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

// Makes the scene props and effect switches known to content files.
void RegisterEffectsTypes();

}  // namespace services::effects

ENGINE_TYPE_NAME(services::effects::BasicMover, "Services.Effects.BasicMover");
ENGINE_TYPE_NAME(services::effects::WindTurbine, "Services.Effects.WindTurbine");

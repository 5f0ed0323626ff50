#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "race/tracking/race_triggers.h"

namespace race::tracking {

// On a checkpoint prop beside its trigger collider: counts each racing car once.
class CheckpointTrigger : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override { _entered.Reset(); }

 private:
  Checkpoint _checkpoint;
  engine::Subscription _entered;
};

// On a finish line or speed trap prop beside its trigger collider.
class FinishLineTrigger : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override { _entered.Reset(); }

 private:
  FinishLine _line;
  engine::Subscription _entered;
};

}  // namespace race::tracking

ENGINE_TYPE_NAME(race::tracking::CheckpointTrigger, "Race.Tracking.CheckpointTrigger");
ENGINE_TYPE_NAME(race::tracking::FinishLineTrigger, "Race.Tracking.FinishLineTrigger");

/*
 * Decides each frame which parts of an opponent's indicator are on, by writing flags to a target
 * component on the car. Set-up finds or adds that component and caches the main camera; without
 * either, the frame update does nothing. The race-finished event turns everything off and stops
 * further updates, so the flags stay off.
 */
#include "vehicle/behaviours/vehicle_target_indicator_behaviour.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/utilities/re_mapper.h"
#include "traffic/ai/vehicle_ai_data.h"
#include "vehicle/behaviours/race_finished_event.h"
#include "vehicle/behaviours/vehicle_ai_behaviour.h"

namespace vehicle::behaviours {

using engine::indicators::OffScreenIndicatorTarget;

OffScreenIndicatorTarget* VehicleTargetIndicatorBehaviour::Target() const { return _target.Get(); }

void VehicleTargetIndicatorBehaviour::OnInitialized() {
  if (auto* c = GetBehaviourController()) _aiBehaviour = c->GetBehaviour<VehicleAIBehaviour>();
  _camera = engine::camera::Camera::Main();
  // The player does not point at their own car: no target, so the overlay draws no arrow on it.
  if (CheckIsLocalPlayer()) return;
  if (auto* car = GetVehicleController()) {
    engine::GameObject* go = car->GetGameObject();
    OffScreenIndicatorTarget* target = go->GetComponent<OffScreenIndicatorTarget>();
    if (!target) {
      target = go->AddComponent<OffScreenIndicatorTarget>();
      // Only a target added here gets the default colour; one already on the car keeps its own.
      target->targetColor = DefaultColor;
    }
    target->needBoxIndicator = false;
    target->needDistanceText = false;
    _target = target;
  }
  _raceFinishedSub = RaceFinishedEvent().SubscribeScoped([this] { HideIndicators(); });
}

void VehicleTargetIndicatorBehaviour::OnRemoved() { _raceFinishedSub = {}; }

void VehicleTargetIndicatorBehaviour::HideIndicators() {
  // Set along with the flags, because Update would otherwise switch them on again in the next
  // frame.
  _raceFinished = true;
  if (auto* target = Target()) {
    target->needBoxIndicator = false;
    target->needArrowIndicator = false;
    target->needDistanceText = false;
  }
}

void VehicleTargetIndicatorBehaviour::Update() {
  if (!IsInitialized() || _raceFinished || CheckIsLocalPlayer()) return;
  UpdateIndicator();
}

void VehicleTargetIndicatorBehaviour::UpdateIndicator() {
  auto* target = Target();
  engine::camera::Camera* camera = _camera.Get();
  if (!target || !camera) return;
  const auto* container = traffic::ai::VehicleAIDataContainer::Instance();
  // With no container the band is 0 to 0, so in practice no box shows, while the off-screen arrow
  // and distance still work.
  const engine::Vector2 band =
      container ? traffic::ai::ValueOr(container->boxIndicatorActivationRange, engine::Vector2(0)) : engine::Vector2(0);
  const float d = target->GetDistanceFromCamera(camera->GetTransform()->Position());
  const bool inBand = band.x <= d && d <= band.y;
  const engine::Vector3 p = camera->WorldToScreenPoint(GetVehicleController()->GetTransform()->Position());
  const bool onScreen = OffScreenIndicatorTarget::IsOnScreen(p, camera->PixelWidth(), camera->PixelHeight());
  // Three outcomes: on screen within the band gives the box, on screen outside it gives nothing,
  // and off screen gives arrow and distance whatever the range. Both ends of the band count as
  // inside.
  target->needBoxIndicator = inBand && onScreen;
  target->needArrowIndicator = !onScreen;
  target->needDistanceText = !onScreen;
  isVisible = onScreen;
  if (inBand && onScreen) {
    // The input range starts at OffsetRemapStart, not at band.x: a distance of 5 maps to 0 and
    // band.y maps to 1.
    const float t = foundation::utilities::ReMapper::ReMap(d, OffsetRemapStart, band.y, 0, 1);
    const engine::AnimationCurve& curve =
        container ? traffic::ai::CurveOr(container->indicatorOffsetPositionCurve, traffic::ai::ZeroCurve())
                  : traffic::ai::ZeroCurve();
    target->imageOffset = engine::Vector2(0, curve.Evaluate(t));
    distanceNormalized = t;
  } else if (!onScreen) {
    // The arrow is drawn without the box's offset. On screen but out of the band, the last offset
    // stays, with nothing shown to use it.
    target->imageOffset = engine::Vector2(0);
  }
}

}  // namespace vehicle::behaviours

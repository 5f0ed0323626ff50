/*
 * Moves and turns scene props, captures a reflection probe after a wait, and starts a train
 * animation from a trigger. The two movers scale by frame time, so their speed does not depend on
 * the frame rate. The train starter acts on a contact only with the vehicle service injected, the
 * subscription made on enabling and the layer number found in Start.
 */
#include "services/effects/scene_movers.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/di/resolver.h"
#include "engine/physics/collider.h"
#include "engine/serialization/type_registry.h"
#include "engine/tasks/awaiters.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "services/effects/motion_blur_activator.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace services::effects {
namespace {

const int kTrainTriggerId = engine::animation::Animator::StringToHash("TrainTrigger");

}  // namespace

void BasicMover::Update() {
  engine::Transform* t = GetTransform();
  t->SetLocalPosition(t->LocalPosition() + _moveSpeed * engine::Time::DeltaTime());
}

void WindTurbine::LateUpdate() {
  // With rotationAngle 0.5 and speedMultiplier 40, half a second of frames adds 10 degrees.
  GetTransform()->Rotate(rotationAngle * (engine::Time::DeltaTime() * speedMultiplier), engine::Space::Self);
}

void ReflectionProbeUpdate::Start() {
  // The destroy token ends the wait with this component, because the coroutine reads its fields
  // after resuming.
  if (reflectionProbe) RenderAfterDelay(GetCancellationTokenOnDestroy()).Forget();
}

engine::Task<> ReflectionProbeUpdate::RenderAfterDelay(engine::CancellationToken token) {
  co_await engine::Delay(delay, engine::DelayType::Scaled, token);
  // The probe may have gone with its object in the meantime.
  if (engine::render::ReflectionProbe* probe = reflectionProbe.Get()) probe->RenderProbe();
}

void TrainAnimationStarter::Inject(engine::di::IObjectResolver& resolver) { resolver.TryResolve(_vehicleService); }

void TrainAnimationStarter::OnEnable() {
  auto* trigger = GetComponent<engine::physics::Collider>();
  if (!trigger) {
    engine::Debug::LogError(engine::LogTag{"TrainAnimationStarter"}, "No trigger collider beside the train starter",
                            this);
    return;
  }
  _entered =
      trigger->OnTriggerEnter.SubscribeScoped([this](engine::physics::Collider& other) { OnTriggerEnter(other); });
}

void TrainAnimationStarter::Start() { _playerVehicleLayer = engine::Layers::NameToLayer("PlayerVehicle"); }

void TrainAnimationStarter::OnTriggerEnter(engine::physics::Collider& other) {
  engine::GameObject* root = other.RootObject();
  // The layer number is -1 until Start has run, so a contact before that is ignored.
  if (!root || _playerVehicleLayer < 0 || root->Layer() != _playerVehicleLayer || !_vehicleService) return;
  // Opponents share the player's layer: only the car the player drives starts the train.
  const engine::vehiclekit::VehicleController* player = _vehicleService->GetActiveLocalVehicle();
  if (!player || player->GetGameObject() != root) return;
  // Nothing here sets it back to false, and a later pass simply sets it again.
  if (auto* animator = TrainAnimationController.Get()) animator->SetBool(kTrainTriggerId, true);
}

void RegisterEffectsTypes() {
  auto& registry = engine::serialization::TypeRegistry::Instance();
  // One type stands for the whole list, so a repeated call registers nothing twice.
  if (registry.FindOf<BasicMover>()) return;
  registry.RegisterAll<BasicMover, WindTurbine, MotionBlurActivator, ReflectionProbeUpdate, TrainAnimationStarter>();
}

}  // namespace services::effects

/*
 * Connects a car behaviour to its injected vehicle service and to the vehicle kit's set-up.
 * Initialize either runs OnVehicleInitialized at once or subscribes to the kit's event, and
 * RemoveBehaviour drops that subscription. The local player check and WaitForInitialization both
 * reach the car through the typed controller, so they have nothing to work with until it is set.
 */
#include "vehicle/behaviours/vehicle_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/injection/scope_registry.h"
#include "foundation/injection/shared_lifetime_scope.h"

namespace vehicle::behaviours {

// Service, cached player answer and subscription are not copied: a clone belongs to another car
// and must work them out itself.
VehicleBehaviour::VehicleBehaviour(const VehicleBehaviour& other)
    : foundation::behaviours::GameBehaviour<VehicleBehaviourController>(other) {}

void VehicleBehaviour::OnCreated() {
  GameBehaviour::OnCreated();
  foundation::injection::ScopeRegistry::RegisterForInjection(*this);
}

void VehicleBehaviour::OnDestroyed() {
  GameBehaviour::OnDestroyed();
  foundation::injection::ScopeRegistry::UnregisterFromInjection(*this);
}

std::optional<foundation::injection::ScopeTypeId> VehicleBehaviour::ScopeType() {
  if (!scopeType) scopeType = foundation::injection::ScopeTypeId::Of<foundation::injection::SharedLifetimeScope>();
  return scopeType;
}

void VehicleBehaviour::Inject(engine::di::IObjectResolver& resolver) {
  // A failed lookup keeps the service already held, such as one given through SetVehicleService.
  if (auto service = resolver.TryResolve<contracts::IVehicleService>()) _vehicleService = std::move(service);
}

engine::vehiclekit::VehicleController* VehicleBehaviour::GetVehicleController() const {
  VehicleBehaviourController* c = typedController.Get();
  return c ? c->GetVehicleController() : nullptr;
}

void VehicleBehaviour::Initialize(foundation::behaviours::BehaviourController* controller) {
  if (IsInitialized()) return;
  GameBehaviour::Initialize(controller);
  engine::vehiclekit::VehicleController* vehicle = GetVehicleController();
  // The base may decline to initialise, and without a car there is no event to wait for; in both
  // cases OnVehicleInitialized does not run from here.
  if (!IsInitialized() || !vehicle) return;
  if (vehicle->IsInitialized()) {
    OnVehicleInitialized();
    return;
  }
  // Kept after the event fired, as the kit raises it once.
  _vehicleInitializedSub = vehicle->OnInitialized.SubscribeScoped([this] { OnVehicleInitialized(); });
  isWaitingForVehicle = true;
}

void VehicleBehaviour::RemoveBehaviour() {
  // Dropped before the base removal, so a car that becomes ready later does not call into a
  // removed behaviour.
  if (isWaitingForVehicle) {
    _vehicleInitializedSub.Reset();
    isWaitingForVehicle = false;
  }
  GameBehaviour::RemoveBehaviour();
}

std::optional<bool> VehicleBehaviour::TryCheckIsLocalPlayer() {
  if (isLocalPlayerChecked) return isLocalPlayer;
  if (!_vehicleService) return std::nullopt;
  engine::vehiclekit::VehicleController* active = _vehicleService->GetActiveLocalVehicle();
  engine::vehiclekit::VehicleController* mine = GetVehicleController();
  // An unknown active car is not cached, so the next call tries again. Once one is known the
  // answer is final, even if the active car changes later.
  if (!active) return std::nullopt;
  isLocalPlayer = mine && active->GetGameObject() == mine->GetGameObject();
  isLocalPlayerChecked = true;
  return isLocalPlayer;
}

bool VehicleBehaviour::CheckIsLocalPlayer() {
  if (std::optional<bool> known = TryCheckIsLocalPlayer()) return *known;
  if (!_vehicleService)
    engine::Debug::LogWarning("IsLocalPlayer control is performed when _vehicleService is empty", this);
  else
    engine::Debug::LogWarning("IsLocalPlayer control is performed when _vehicleService.ActiveLocalVehicle is empty",
                              this);
  // Still the initial false here, as TryCheckIsLocalPlayer writes it only when it has an answer.
  return isLocalPlayer;
}

engine::Task<> VehicleBehaviour::WaitForInitialization() {
  auto token = GetCancellationTokenOnDestroy();
  for (;;) {
    engine::vehiclekit::VehicleController* vehicle = GetVehicleController();
    // Tested before the first wait, so a car that is already set up completes without losing a
    // frame.
    if (vehicle && vehicle->IsInitialized()) co_return;
    co_await engine::NextFrame(token);
  }
}

}  // namespace vehicle::behaviours

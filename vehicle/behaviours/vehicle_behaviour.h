#pragma once
#include <memory>
#include <optional>

#include "engine/core/event.h"
#include "engine/tasks/task.h"
#include "foundation/behaviours/behaviour_base.h"
#include "foundation/injection/scope_injectable.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace vehicle::behaviours {

// Base of every concern of a car. It is injected from the shared scope, knows whether its car
// is the local player's, and runs OnVehicleInitialized once the vehicle kit has set the car up
// (at once when it already has).
class VehicleBehaviour : public foundation::behaviours::GameBehaviour<VehicleBehaviourController>,
                         public foundation::injection::IScopeInjectable {
 public:
  using foundation::behaviours::GameBehaviour<VehicleBehaviourController>::Initialize;
  void Initialize(foundation::behaviours::BehaviourController* controller) override;
  void RemoveBehaviour() override;

  std::optional<foundation::injection::ScopeTypeId> ScopeType() override;
  // Subclasses that take services of their own call the base first.
  void Inject(engine::di::IObjectResolver& resolver) override;

  // The vehicle controller of the car; none before initialisation.
  [[nodiscard]] engine::vehiclekit::VehicleController* GetVehicleController() const;
  [[nodiscard]] VehicleBehaviourController* GetBehaviourController() const { return typedController.Get(); }
  // Whether this car is the local player's. Worked out once, as soon as the vehicle service
  // names the active car; until then false (with a warning).
  bool CheckIsLocalPlayer();
  // Like CheckIsLocalPlayer without the warning: none while it cannot be worked out yet.
  std::optional<bool> TryCheckIsLocalPlayer();
  // Completes, checking once per frame, once the car is set up.
  engine::Task<> WaitForInitialization();

  // For tests and tools that build a car without scopes.
  void SetVehicleService(std::shared_ptr<contracts::IVehicleService> service) { _vehicleService = std::move(service); }

 protected:
  VehicleBehaviour() = default;
  VehicleBehaviour(const VehicleBehaviour& other);

  void OnCreated() override;
  void OnDestroyed() override;
  // Runs once the vehicle kit reports the car ready.
  virtual void OnVehicleInitialized() {}

  std::shared_ptr<contracts::IVehicleService> _vehicleService;

 private:
  std::optional<foundation::injection::ScopeTypeId> scopeType;
  bool isLocalPlayerChecked = false;
  bool isLocalPlayer = false;
  bool isWaitingForVehicle = false;
  engine::Subscription _vehicleInitializedSub;
};

}  // namespace vehicle::behaviours

/*
 * Declares race scoring split into small modules behind one interface, with a vehicle component
 * that owns them and keeps the running totals. A module reports through a bool and a score
 * reference, while combo and high-speed changes have class-wide events. Modules keep raw pointers
 * to the car's controller and, in two cases, back to the component, so they must not outlive
 * either. State that spans ticks, such as combo time, lives in the modules.
 */
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "vehicle/behaviours/vehicle_behaviour.h"

namespace core::vehicles {
class VehicleConfig;
}
namespace engine::physics {
class Collider;
}
namespace services::audio {
class IAudioService;
}

namespace vehicle::behaviours {

class VehicleCrashBehaviour;
class VehicleGameplayDynamics;

// None is zero, so a value-initialised OvertakeType means no overtake.
enum class OvertakeType { None = 0, Regular = 1, Close = 2, VeryClose = 3 };

// One scoring module of a race tick.
class IGameplayDynamicsModule {
 public:
  // The component deletes modules through this interface, which is only defined behaviour because
  // the destructor is virtual.
  virtual ~IGameplayDynamicsModule() = default;
  // Whether the module produced a result this tick; its score in delta.
  virtual bool Tick(float& delta) = 0;
};
// Separate from the scoring interface because not every module has state to clear:
// SpeedBonusModule does not implement it. Neither interface derives from the other, so getting
// here from an IGameplayDynamicsModule pointer takes a dynamic_cast.
class IResettableDynamicsModule {
 public:
  virtual ~IResettableDynamicsModule() = default;
  // The reference lets a reset hand back a score as well as clear state.
  virtual void Reset(float& delta) = 0;
};

// Overtakes of traffic close behind the car's rear wheels, with combos.
class OvertakeModule final : public IGameplayDynamicsModule, public IResettableDynamicsModule {
 public:
  OvertakeModule(engine::vehiclekit::VehicleController* car, VehicleGameplayDynamics* owner,
                 engine::Transform* leftCheckPoint, engine::Transform* rightCheckPoint);
  bool Tick(float& delta) override;
  void Reset(float& delta) override;
  [[nodiscard]] int ComboCount() const { return comboCount; }
  [[nodiscard]] float ComboTimeLeft() const { return comboTimeLeft; }
  // Exposed for tests: the kind of overtake the collider makes now.
  OvertakeType ClassifyOvertake(engine::physics::Collider* collider);
  OvertakeType FindOvertake();
  float ScoreOvertake(OvertakeType type);

 private:
  void TickCombo();
  void EndCombo(bool byCrash);

  // Not owned. The owner holds this module, so the pointer must never be used to extend or end the
  // owner's life.
  VehicleGameplayDynamics* owner;
  engine::Ref<VehicleCrashBehaviour> crashBehaviour;
  engine::vehiclekit::VehicleController* car;
  core::vehicles::VehicleConfig* vehicleConfig;
  std::vector<engine::Ref<engine::GameObject>> recentOvertaken;
  engine::Ref<engine::Transform> leftCheckPoint;
  engine::Ref<engine::Transform> rightCheckPoint;
  // Part of the object, so it needs no allocation of its own; it has room for ten colliders at
  // once and starts as all null.
  std::array<engine::physics::Collider*, 10> buffer{};
  float lastOvertakeTime = 0;
  int comboCount = 0;
  float comboTimeLeft = 0;
  bool lastOvertakeOnRight = false;
  std::shared_ptr<services::audio::IAudioService> audioService;
};

class HighSpeedModule final : public IGameplayDynamicsModule, public IResettableDynamicsModule {
 public:
  HighSpeedModule(engine::vehiclekit::VehicleController* car, const core::vehicles::VehicleConfig* config,
                  VehicleGameplayDynamics* owner);
  bool Tick(float& delta) override;
  void Reset(float& delta) override;

 private:
  engine::vehiclekit::VehicleController* car;
  VehicleGameplayDynamics* owner;
  // Has no default value, unlike the two fields below, so the constructor must set it before the
  // first Tick.
  float highSpeedLimit;
  float timeInHighSpeed = 0;
  bool isInHighSpeed = false;
};

class SpeedBonusModule final : public IGameplayDynamicsModule {
 public:
  SpeedBonusModule(engine::vehiclekit::VehicleController* car, const core::vehicles::VehicleConfig* config,
                   VehicleGameplayDynamics* owner);
  bool Tick(float& delta) override;

 private:
  engine::vehiclekit::VehicleController* car;
  // The module keeps this number and no pointer to the config, so a config set later on the
  // component does not reach a module already built.
  float speedBonusLimit;
};

// The player's race score from speed and close overtakes. The race adds it when its progress
// begins, calls InitializeModules, CollectDeltas every progress tick and ResetModules at the end.
class VehicleGameplayDynamics final : public VehicleBehaviour {
 public:
  VehicleGameplayDynamics() = default;
  // Takes only the base part from the other car, so the copy starts with no score, combo or
  // modules. The modules could not be copied anyway: they sit in unique pointers and point back at
  // their own car.
  VehicleGameplayDynamics(const VehicleGameplayDynamics& other) : VehicleBehaviour(other) {}
  ENGINE_CLONEABLE(VehicleGameplayDynamics)
  ~VehicleGameplayDynamics() override;
  template <class V>
  void VisitFields(V& v) {
    v("playComboClips", playComboClips);
  }

  // Class-wide score events.
  static inline engine::Event<bool, float, OvertakeType> OnOvertakeScoreGained;  // right side, score, kind
  // One event object serves all cars and its arguments name none, so a listener cannot tell which
  // car raised it.
  static inline engine::Event<bool, float> OnHighSpeedStatusChanged;             // in high speed, seconds
  static inline engine::Event<int, float> OnComboIndexChanged;                   // combo, bonus total
  static inline engine::Event<float> OnComboDurationUpdated;                     // seconds left
  static inline engine::Event<bool> OnComboEnded;                                // ended by a crash

  virtual void InitializeModules();
  virtual void CollectDeltas();
  virtual void ResetModules();

  [[nodiscard]] float TotalScoreGained() const { return _totalScoreGained; }
  void SetTotalScoreGained(float v) { _totalScoreGained = v; }
  [[nodiscard]] int ComboIndex() const { return _comboIndex; }
  // Stores the number only; OnComboIndexChanged is not raised here, so listeners learn nothing
  // from this call.
  void SetComboIndex(int v) { _comboIndex = v; }
  [[nodiscard]] bool IsActive() const { return _isActive; }
  void SetIsActive(bool v) { _isActive = v; }
  [[nodiscard]] core::vehicles::VehicleConfig* GetVehicleConfig() const { return vehicleConfig; }
  void SetVehicleConfig(core::vehicles::VehicleConfig* config) { vehicleConfig = config; }
  [[nodiscard]] OvertakeModule* Overtakes() const;

  float NegativeScoreTotal = 0;
  float HighSpeedDuration = 0;
  int OvertakeCount = 0;
  bool playComboClips = true;

 private:
  float _totalScoreGained = 0;
  int _comboIndex = 0;
  bool _isActive = false;
  core::vehicles::VehicleConfig* vehicleConfig = nullptr;
  // Each module is its own heap object, so a raw pointer to one stays valid when the vector grows,
  // but not once the module is removed.
  std::vector<std::unique_ptr<IGameplayDynamicsModule>> modules;
  engine::Ref<engine::GameObject> leftCheckPoint;
  engine::Ref<engine::GameObject> rightCheckPoint;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleGameplayDynamics, "Vehicle.Behaviours.VehicleGameplayDynamics");

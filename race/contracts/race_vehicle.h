#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/tasks/task.h"

namespace engine {
class GameObject;
}

namespace race::contracts {

// What the race reads of a car's crash behaviour.
class IRaceCrashSource {
 public:
  virtual ~IRaceCrashSource() = default;
  // A new collision with a moving object in this frame.
  [[nodiscard]] virtual bool HasNewDynamicCollision() const = 0;
  // An ongoing collision with a static object.
  [[nodiscard]] virtual bool IsInStaticCollision() const = 0;
};

// What the race reads and drives of the player car's gameplay dynamics.
class IRaceGameplayDynamics {
 public:
  virtual ~IRaceGameplayDynamics() = default;
  virtual void InitializeModules() = 0;
  virtual void CollectDeltas() = 0;
  virtual void AccumulateModuleValues() = 0;
  virtual void ResetModules() = 0;
  virtual void SetPlayComboClips(bool play) = 0;
  [[nodiscard]] virtual float TotalScoreGained() const = 0;
  [[nodiscard]] virtual int OvertakeCount() const = 0;
  [[nodiscard]] virtual int ComboIndex() const = 0;
  [[nodiscard]] virtual float HighSpeedDuration() const = 0;
};

// The car's lane tracking on the main road, as the race reads it.
class IRaceVehiclePath {
 public:
  virtual ~IRaceVehiclePath() = default;
  // The waypoint index kept for a lane of the main road.
  [[nodiscard]] virtual int GetWaypointIndex(int lane) const = 0;
  // The lane's waypoint with the index clamped into the lane, offset applied.
  [[nodiscard]] virtual engine::Vector3 GetWaypointPosition(int lane, int index) const = 0;
  // Forgets the main steer path's progress (after a placement).
  virtual void ResetMainSteerPath() = 0;
};

// The car's transmission and wheels, as the start gear reads them.
struct RaceDrivetrain {
  std::vector<float> gearRatios;  // reverse (negative) first, then neutral, then forward
  float finalRatio = 1;
  float revLimiterRpm = 6000;
  float firstWheelRadius = 0.3f;
};

// One racing car as the race rules see it. The vehicle piece implements it over its controller
// and behaviours; tests drive a plain fake.
class IRaceVehicle {
 public:
  virtual ~IRaceVehicle() = default;
  [[nodiscard]] virtual std::string Name() const = 0;
  [[nodiscard]] virtual engine::Vector3 Position() const = 0;
  [[nodiscard]] virtual engine::Vector3 Forward() const = 0;
  // Absolute forward speed in km/h.
  [[nodiscard]] virtual float SpeedKmh() const = 0;
  // Signed forward speed in m/s.
  [[nodiscard]] virtual float ForwardSpeed() const = 0;

  // The input handler.
  [[nodiscard]] virtual bool AutoInput() const = 0;
  virtual void SetAutoInput(bool on) = 0;
  virtual void SetThrottle(float value) = 0;
  virtual void SetBrakes(float value) = 0;
  // throttle = v, brakes 0 for v > 0; throttle 0, brakes = -v otherwise.
  virtual void SetVerticalInput(float value) = 0;

  // Rigid body, for the run-up placement.
  virtual void SetRotation(const engine::Quaternion& rotation) = 0;
  [[nodiscard]] virtual engine::Quaternion Rotation() const = 0;
  virtual void SetLinearVelocity(const engine::Vector3& velocity) = 0;
  [[nodiscard]] virtual std::optional<RaceDrivetrain> Drivetrain() const = 0;
  virtual void SetGear(int gear) = 0;
  virtual void SetEngineMaxPower(float power) = 0;

  // Steering stabilizer module; false when the car has no wrapper or module.
  [[nodiscard]] virtual bool HasStabilizer() const = 0;
  [[nodiscard]] virtual bool ShouldCenterLane() const = 0;
  virtual void SetShouldCenterLane(bool on) = 0;
  [[nodiscard]] virtual bool StabilizerEnabled() const = 0;
  virtual void SetStabilizerEnabled(bool on) = 0;

  // Computer driver; false for the player's car.
  [[nodiscard]] virtual bool HasAI() const = 0;
  // Makes the car a computer opponent: adds its driver, then hands the driver its tuning (the
  // asset under the key; the shared default when empty or not found). HasAI is true after.
  virtual engine::Task<> AddComputerDriverAsync(const std::string& aiDataKey) = 0;
  virtual void StartAI() = 0;
  virtual void StopAI() = 0;

  // Engine sound master volume (0 mutes).
  virtual void SetEngineSoundVolume(float volume) = 0;

  // Behaviours the trackers read; null when the car has none.
  [[nodiscard]] virtual IRaceCrashSource* Crash() = 0;
  [[nodiscard]] virtual IRaceGameplayDynamics* Dynamics() = 0;
  [[nodiscard]] virtual IRaceVehiclePath* Path() = 0;
  // The car's root scene object, through which the prop triggers find its tracker; none for a
  // car that is not in a scene.
  [[nodiscard]] virtual const engine::GameObject* RootObject() const { return nullptr; }
};

}  // namespace race::contracts

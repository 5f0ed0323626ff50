#pragma once
#include <array>

#include "engine/core/animation_curve.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace engine::physics {
class Collider;
class Rigidbody;
}  // namespace engine::physics
namespace engine::vehiclekit {
class VehicleController;
}
namespace core::vehicles {
class VehiclePathRuntimeData;
}

namespace traffic::ai {

class VehicleAIFSM;

// What to check of a lane: how many parallel rays, how far apart, and how far along the lane.
struct LaneClearArgs {
  int laneIndex = 0;
  int rayCount = 2;
  float rayWidth = 1.0f;                   // metres between neighbouring rays
  float maxWaypointCheckDistance = 75.0f;  // metres
  explicit LaneClearArgs(int lane) : laneIndex(lane) {}
  LaneClearArgs(int lane, float maxDistance) : laneIndex(lane), maxWaypointCheckDistance(maxDistance) {}
  LaneClearArgs(int lane, float maxDistance, float width, int rays)
      : laneIndex(lane), rayCount(rays), rayWidth(width), maxWaypointCheckDistance(maxDistance) {}
};

// The answer of a check. All empty (not clear, hit distance 0, no object, not occupied) stands
// for a check that could not be made.
struct LaneClearResult {
  bool isClear = false;
  engine::physics::RaycastHit hit;
  // The player's car was seen in the checked stretch without counting as a block.
  bool occupiedByPlayer = false;
};

// The computer driver's eyes: ray casts and sphere overlaps against the traffic and player car
// layers, along the lane points of the car's main path. Allocates nothing per check.
class VehicleSensor {
 public:
  static constexpr float DefaultSpeedScale = 250.0f;  // km/h that maps to 1 on the range curves
  static constexpr float SphereRadius = 1.0f;
  static constexpr float MinSegmentLength = 0.00001f;
  static constexpr int LaneChangeStep = 3;  // waypoints between lane-change rays

  void Initialize(VehicleAIFSM& owner);
  [[nodiscard]] bool IsInitialized() const { return _initialized; }

  void SetDetectPlayer(bool detect);
  void SetEnabled(bool enabled);
  [[nodiscard]] bool DetectPlayer() const { return _detectPlayer; }
  [[nodiscard]] bool IsEnabled() const { return _enabled; }

  // Forward rays along the car, then a check of the followed lane.
  [[nodiscard]] LaneClearResult CheckForward();
  // Only the ray count and width of the arguments are used.
  [[nodiscard]] LaneClearResult CheckForward(const LaneClearArgs& args);
  [[nodiscard]] LaneClearResult CheckLane(const LaneClearArgs& args);
  [[nodiscard]] bool IsLaneChangePathClear(int lane);
  // Some lane that runs the race direction is clear ahead and reachable.
  [[nodiscard]] bool HasAnyClearLane();

  [[nodiscard]] float GetSensorRange() const;
  [[nodiscard]] float GetCutOffRange() const;
  [[nodiscard]] float GetWaypointSpacing() const;
  // ceil(d / spacing); an infinite or undefined quotient gives the smallest int.
  [[nodiscard]] int WaypointCountForDistance(float metres) const;
  [[nodiscard]] float EvaluateRangeBySpeed(float value, const engine::AnimationCurve& curve) const;

  [[nodiscard]] VehicleAIFSM* Owner() const { return _owner; }
  [[nodiscard]] engine::LayerMask CurrentMask() const { return _currentMask; }
  void SetCurrentMask(engine::LayerMask mask) { _currentMask = mask; }
  [[nodiscard]] float SpeedScale() const { return _speedScale; }
  void SetSpeedScale(float kmh) { _speedScale = kmh; }
  [[nodiscard]] engine::LayerMask TrafficMask() const { return _trafficMask; }
  [[nodiscard]] engine::LayerMask PlayerMask() const { return _playerMask; }
  [[nodiscard]] engine::LayerMask TrafficAndPlayerMask() const { return _trafficAndPlayerMask; }

  float rayHeight = 0.5f;

 private:
  enum class SphereOutcome { Nothing, Block, Player };
  [[nodiscard]] bool Ready(const char* level) const;
  [[nodiscard]] engine::vehiclekit::VehicleController* Car() const;
  [[nodiscard]] core::vehicles::VehiclePathRuntimeData* Path() const;
  [[nodiscard]] float Speed() const;
  [[nodiscard]] int StartIndex(int lane) const;
  [[nodiscard]] bool IsOwn(const engine::physics::Collider* c) const;
  [[nodiscard]] bool IsOwn(const engine::physics::Rigidbody* body) const;
  [[nodiscard]] bool IsPlayer(const engine::physics::Collider* c) const;
  // Sphere at a point: the first non-own collider found decides. minSpeedRatio > 0 ignores
  // bodies that the own car outruns by more than that factor.
  SphereOutcome Sphere(const engine::Vector3& at, engine::LayerMask mask, bool playerBlocks, float minSpeedRatio);

  VehicleAIFSM* _owner = nullptr;
  engine::LayerMask _currentMask, _trafficMask, _playerMask, _trafficAndPlayerMask;
  bool _initialized = false, _detectPlayer = false, _enabled = false;
  float _speedScale = DefaultSpeedScale;
  std::array<engine::physics::Collider*, 5> _overlapBuffer{};
};

}  // namespace traffic::ai

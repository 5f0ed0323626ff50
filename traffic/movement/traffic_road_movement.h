#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/type_name.h"
#include "engine/jobs/native_array.h"
#include "traffic/movement/adaptive_job_mode.h"
#include "traffic/movement/traffic_movement_job.h"
#include "traffic/roads/lane_direction.h"
#include "traffic/roads/road_data.h"
#include "traffic/vehicles/traffic_vehicle.h"

namespace traffic::movement {

// Drives every traffic car of one road along its lane. Per-slot state lives in flat arrays that
// a parallel job integrates each physics step; the write-back then moves cars near the
// observer as dynamic bodies and the others kinematically, advances their waypoints and takes
// cars that left their lane off the road.
class TrafficRoadMovement : public engine::Component {
 public:
  TrafficRoadMovement() = default;
  ~TrafficRoadMovement() override;

  // Slot states.
  static constexpr int SlotNeverUsed = 0;
  static constexpr int SlotUsed = 1;
  static constexpr int SlotFreed = -1;

  // Keeps the road and allocates its slots and waypoint table.
  void Setup(const roads::RoadData* road, int roadIndex, int slotCount, roads::LaneDirection referenceDirection);
  // Copies the cars of used slots, in slot order, to the front of the array (sized to the slot
  // count when it differs); entries after the returned count are stale.
  int CollectActiveVehicles(std::vector<vehicles::TrafficVehicle*>& array) const;
  // Places the car on the lane at the waypoint with the lane's speed (km/h). False, with
  // nothing written, when every slot is taken or the lane or waypoint is not on the road.
  bool AddVehicle(vehicles::TrafficVehicle* vehicle, int lane, int waypoint, float laneSpeedKmh);
  // False (logged with the slot's state) for a slot that is not in use.
  bool FreeSlot(int slot);
  [[nodiscard]] int ActiveVehicleCount() const { return _activeVehicleCount; }
  [[nodiscard]] bool HasFreeSlot() const { return _activeVehicleCount < maxTrafficVehicleCount; }

  [[nodiscard]] std::vector<vehicles::TrafficVehicle*> GetActiveVehicles() const;
  void PlaceVehicleOnLane(vehicles::TrafficVehicle* vehicle, int lane, int waypoint, float speedMs = -1);
  void SetAllInputs(const vehicles::TrafficVehicleInput& input);
  void SetSlotInput(int slot, const vehicles::TrafficVehicleInput& input);
  [[nodiscard]] engine::Vector3 GetLaneWaypoint(int lane, int index) const {
    // Inline: the write-back looks up a few waypoints per car every step.
    if (totalWaypointCount <= 0 || lane < 0 || lane >= static_cast<int>(laneStartIndexes.Length()))
      return engine::Vector3(0);
    int flat = laneStartIndexes.Data()[lane] + index;  // both checked here
    flat = flat < 0 ? 0 : (flat > totalWaypointCount - 1 ? totalWaypointCount - 1 : flat);
    return allWaypointPositions.Data()[flat];
  }
  // Whether a car of the lane that the physics scene cannot see (its body out of the
  // simulation, or none) reaches within `margin` of the stretch from a to b, its centre being
  // closer than half its length plus the margin: what a line check for a clear stretch misses.
  [[nodiscard]] bool UnseenCarNear(int lane, const engine::Vector3& a, const engine::Vector3& b, float margin) const;

  // One physics step of movement (what FixedUpdate runs); public for tests and benchmarks.
  void StepMovement(float dt);
  void UpdatePhysicsSwitch();
  void SyncVehicleWaypoints();
  // The player for the physics switch; the main camera's object when none is set.
  void SetObserver(engine::Transform* observer) { playerTransform = observer; }
  // Another racer: traffic near it gets bodies as near the player, so that its sensors see
  // the cars and it meets them. Every vehicle-kit car of the world counts as one already
  // while observeRacers is on.
  void AddObserver(engine::Transform* observer);

  [[nodiscard]] bool IsInitialized() const { return isInitialized; }
  [[nodiscard]] int SlotState(int slot) const { return slotStates[static_cast<std::size_t>(slot)]; }
  [[nodiscard]] int SlotWaypoint(int slot) const { return currentWaypointIndexes[static_cast<std::size_t>(slot)]; }
  [[nodiscard]] float SlotSpeed(int slot) const { return vehicleCurrentSpeeds[static_cast<std::size_t>(slot)]; }
  [[nodiscard]] bool SlotIsKinematic(int slot) const { return kinematicFlags[static_cast<std::size_t>(slot)] != 0; }
  [[nodiscard]] bool SlotIsOutOfReach(int slot) const { return outOfReachFlags[static_cast<std::size_t>(slot)] != 0; }
  // The car rides its lane's height as a body that touches vehicles but not the road.
  [[nodiscard]] bool SlotRidesLane(int slot) const { return _heldFlags[static_cast<std::size_t>(slot)] != 0; }
  // Its sensor casts rays (a racer or a car that left its lane is within their reach);
  // otherwise the lane order answers.
  [[nodiscard]] bool SlotCastsRays(int slot) const { return _rayFlags[static_cast<std::size_t>(slot)] != 0; }
  [[nodiscard]] int SlotCount() const { return maxTrafficVehicleCount; }
  [[nodiscard]] const roads::RoadData* Road() const { return roadData; }
  [[nodiscard]] int RoadIndex() const { return roadIndex; }

  float acceleration = 5;   // m/s² at full throttle
  float deceleration = 30;  // m/s² at full brake
  // Cars farther than this from every racer are moved kinematically. Only what can touch a
  // racer needs to be a driven body: a racer at 250 km/h meeting oncoming traffic at 80 km/h
  // closes about 2 m a step, so a car 25 m off turns dynamic some ten steps before the two
  // bodies (each under 2.5 m from its centre to its nose) can meet.
  float switchToRigidbodyDistance = 25;
  // Cars farther than this from every racer, or farther than the switch distance behind each,
  // are out of reach of the racers and of their sensors (a computer opponent looks up to about
  // 75 m ahead and a few metres back): their bodies leave the simulation and only their
  // transforms move.
  float outOfReachDistance = 100;
  // Driven cars this near a racer (the two bodies touch from about 5 m, centre to centre) rest
  // on the road by their contacts, as a racer meets them; the others ride their lane's height
  // without touching the road.
  float besideRacerDistance = 6;
  // Every enabled vehicle-kit car of the world is a racer for the physics switch.
  bool observeRacers = true;

 protected:
  void Update() override;
  void FixedUpdate() override;
  void OnDestroyed() override;

 private:
  void InitializeAsync(const roads::RoadData* road);
  int AllocateSlot();
  void SetKinematic(int slot, bool kinematic);
  // The point half a metre above the road under the waypoint (the waypoint itself without a
  // road there); `road` gets the road's height, or stays as it was.
  engine::Vector3 SnapToRoad(const engine::Vector3& waypoint, float* road = nullptr) const;
  // Where a car put on a lane's waypoint stands: snapped to the road, facing the next waypoint.
  struct LanePlacement {
    engine::Vector3 position;
    engine::Vector3 direction;
    engine::Quaternion rotation;
    float roadHeight;  // NaN without a road under the waypoint
  };
  // Moves `t` to that place (its forward when the waypoints give no direction).
  LanePlacement PutOnLane(engine::Transform* t, int lane, int waypoint) const;
  // The slot's car, placed there, follows `lane` on from `waypoint` driven at full throttle.
  void FollowLaneFrom(int slot, vehicles::TrafficVehicle& vehicle, const LanePlacement& placed, int lane, int waypoint,
                      float maxSpeed, float speed);
  // Where the slot's car, placed at a height over a waypoint and a road (NaN: none) of their
  // heights, rides above its lane's height: resting on the road, else where it was placed.
  void MeasureRideHeight(int slot, float waypointHeight, float placedHeight, float roadHeight);
  // The point at its lane's height plus the slot's ride height.
  [[nodiscard]] engine::Vector3 OnLane(int slot, engine::Vector3 p) const;
  engine::Vector3 GetMoveDirection(int slot, const engine::Vector3& position) const;
  void DriveRigidbody(int slot);
  void DriveKinematic(int slot);
  void SetOutOfReach(int slot, bool out);
  // A car on its lane rides the lane's height: no gravity and no road contacts, which are
  // most of a driven body's cost; a car that left its lane falls and slides as any body.
  void RideLane(int slot, bool ride);
  [[nodiscard]] float LaneHeightAt(int slot, const engine::Vector3& position) const;
  // The height of the lane between two waypoints where it passes the point.
  [[nodiscard]] static float LaneHeightBetween(const engine::Vector3& cur, const engine::Vector3& next,
                                               const engine::Vector3& p);
  void GatherObservers();
  void DriveOutOfReach(int slot, float turn);
  // Adds how far the racers moved since the last physics switch, and the parked cars since then
  // (any change among the racers starts the measures again).
  void AdvanceRoom(bool observed);
  // Keeps how far a parked car, `nearestSq` squared from the nearest racer, is beyond the reach.
  void KeepRoom(int slot, float nearestSq);
  // The lane answers of the far cars' sensors: the car ahead in the same lane, from the slots.
  void AnswerFarSensors();
  void OnVehicleInputChanged(int slot, const vehicles::TrafficVehicleInput& input);
  // Keeps the slot's copy of its sensor's reach; the sensor may be none.
  void ReadSensor(int slot, vehicles::TrafficVehicleSensorBehaviour* sensor);
  void SetLaneAnswer(int slot, int answer);
  void ReleaseResources();
  [[nodiscard]] bool IsUsedVehicle(int slot) const;

  engine::jobs::NativeArray<engine::Vector3> allWaypointPositions;
  engine::jobs::NativeArray<int> laneStartIndexes;
  std::vector<int> _laneWaypointCounts;
  int totalWaypointCount = 0;
  engine::jobs::NativeArray<int> currentLaneIndexes;
  engine::jobs::NativeArray<int> currentWaypointIndexes;
  engine::jobs::NativeArray<float> vehicleMaxSpeeds;
  engine::jobs::NativeArray<float> vehicleCurrentSpeeds;
  engine::jobs::NativeArray<engine::Vector3> vehiclePositions;
  engine::jobs::NativeArray<engine::Vector3> vehicleForwardVectors;
  engine::jobs::NativeArray<int> slotStates;
  engine::jobs::NativeArray<vehicles::TrafficVehicleInput> vehicleInputs;
  std::vector<engine::Ref<engine::Transform>> vehicleTransforms;
  std::vector<engine::Ref<vehicles::TrafficVehicle>> vehicles;
  std::vector<std::uint8_t> kinematicFlags;
  std::vector<std::uint8_t> outOfReachFlags;
  std::vector<std::uint8_t> _heldFlags;
  std::vector<engine::Vector3> _aims;      // the last aim of a car out of reach
  std::vector<engine::Quaternion> _looks;  // and its look rotation
  // The world pose of a car out of reach, which only this movement moves while its body is out
  // of the simulation: read here instead of from its transform.
  std::vector<engine::Vector3> _posePositions;
  std::vector<engine::Quaternion> _poseRotations;
  // Per step, from the write-back: the slot holds a live car, and that car follows its lane.
  std::vector<std::uint8_t> _live;
  std::vector<std::uint8_t> _following;
  // The slot's car's transform, valid while the car's handle in `vehicles` is: the two go
  // together with their object, and the handle is checked first.
  std::vector<engine::Transform*> _transforms;
  // The waypoint last copied to the car (INT_MIN: none yet).
  std::vector<int> _syncedWaypoints;
  // Of the slot's sensor, for the lane answers: whether there is one, how far ahead and to the
  // side it meets a car, and the answer it was last given. Read again whenever the car is in
  // reach of a racer.
  std::vector<std::uint8_t> _hasSensor;
  std::vector<float> _sensorReach;
  std::vector<float> _sensorSide;
  std::vector<std::int8_t> _laneAnswers;
  std::vector<std::uint8_t> _rayFlags;
  std::vector<float> _rideHeights;     // above the lane's height
  std::vector<std::uint8_t> _canRide;  // a road under it and colliders to rest on it
  std::vector<int> _laneOrder;         // used slots by lane, then distance along it; kept step to step
  std::vector<std::uint8_t> _inLaneOrder;
  std::vector<engine::Ref<engine::Transform>> _observers;
  std::vector<engine::Vector3> _observerPositions;
  std::vector<engine::Vector3> _observerForwards;
  std::vector<engine::Vector3> _lostPositions;  // cars of the road that left their lane
  std::vector<const engine::Transform*> _observerIds;
  // A parked car farther than the reach from every racer stays out of reach, unmeasured, while
  // the racers' and the parked cars' moves since it was measured (summed, each step's largest)
  // are less than that room: `_moved` runs on from `_roomUntil`'s measure, of one epoch.
  std::vector<std::uint32_t> _roomEpochs;  // 0: measure
  std::vector<double> _roomUntil;
  std::uint32_t _roomEpoch = 1;
  double _moved = 0;
  double _carMoves = 0;                                  // the parked cars' moves since the last switch
  float _farMoveSq = 0;                                  // the largest move of a parked car in this step
  float _roomReach = -1;                                 // the reach the rooms were measured with
  std::vector<const engine::Transform*> _roomObservers;  // the racers of the last switch
  std::vector<engine::Vector3> _roomPositions;           // and where they were
  engine::LayerMask _roadMask;
  std::vector<engine::Subscription> _inputSubscriptions;
  int maxTrafficVehicleCount = 20;
  const roads::RoadData* roadData = nullptr;
  int roadIndex = -1;
  engine::Ref<engine::Transform> playerTransform;
  bool isInitialized = false;
  roads::LaneDirection referenceDirection = roads::LaneDirection::Forward;
  int _activeVehicleCount = 0;
  TrafficMovementJob _job;
  AdaptiveJobMode _jobMode;
};

}  // namespace traffic::movement

ENGINE_TYPE_NAME(traffic::movement::TrafficRoadMovement, "Traffic.Movement.TrafficRoadMovement");

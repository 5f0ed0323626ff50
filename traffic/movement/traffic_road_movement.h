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
  [[nodiscard]] engine::Vector3 GetLaneWaypoint(int lane, int index) const;

  // One physics step of movement (what FixedUpdate runs); public for tests and benchmarks.
  void StepMovement(float dt);
  void UpdatePhysicsSwitch();
  void SyncVehicleWaypoints();
  // The observer for the physics switch; the main camera's object when none is set.
  void SetObserver(engine::Transform* observer) { playerTransform = observer; }

  [[nodiscard]] bool IsInitialized() const { return isInitialized; }
  [[nodiscard]] int SlotState(int slot) const { return slotStates[static_cast<std::size_t>(slot)]; }
  [[nodiscard]] int SlotWaypoint(int slot) const { return currentWaypointIndexes[static_cast<std::size_t>(slot)]; }
  [[nodiscard]] float SlotSpeed(int slot) const { return vehicleCurrentSpeeds[static_cast<std::size_t>(slot)]; }
  [[nodiscard]] bool SlotIsKinematic(int slot) const { return kinematicFlags[static_cast<std::size_t>(slot)] != 0; }
  [[nodiscard]] bool SlotIsOutOfReach(int slot) const { return outOfReachFlags[static_cast<std::size_t>(slot)] != 0; }
  [[nodiscard]] int SlotCount() const { return maxTrafficVehicleCount; }
  [[nodiscard]] const roads::RoadData* Road() const { return roadData; }
  [[nodiscard]] int RoadIndex() const { return roadIndex; }

  float acceleration = 5;     // m/s² at full throttle
  float deceleration = 30;    // m/s² at full brake
  // Cars farther than this from the observer are moved kinematically: a kinematic body costs
  // a fraction of a driven one in the step, and only cars near the player can touch it.
  float switchToRigidbodyDistance = 60;
  // Cars farther than this are out of reach of the player and of the sensors of the cars it can
  // touch (switch distance + sensor length + a car): their bodies leave the simulation and only
  // their transforms move.
  float outOfReachDistance = 100;

 protected:
  void Update() override;
  void FixedUpdate() override;
  void OnDestroyed() override;

 private:
  void InitializeAsync(const roads::RoadData* road);
  int AllocateSlot();
  void SetKinematic(int slot, bool kinematic);
  engine::Vector3 SnapToRoad(const engine::Vector3& waypoint) const;
  engine::Vector3 GetMoveDirection(int slot, const engine::Vector3& position) const;
  void DriveRigidbody(int slot);
  void DriveKinematic(int slot);
  void SetOutOfReach(int slot, bool out);
  void DriveOutOfReach(int slot, float turn);
  // The lane answers of the far cars' sensors: the car ahead in the same lane, from the slots.
  void AnswerFarSensors();
  void OnVehicleInputChanged(int slot, const vehicles::TrafficVehicleInput& input);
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
  std::vector<int> _laneOrder;  // used slots by lane, then distance along it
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

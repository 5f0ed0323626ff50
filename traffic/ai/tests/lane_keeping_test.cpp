// Computer drivers on the generated main roads of both maps: at full throttle on an open road
// they hold their lane through the bends, steered only by the lane centring at their aim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/assets/addressables.h"
#include "traffic/ai/tests/ai_test_support.h"

using namespace ai_test;

namespace {

// Distance on the ground plane, ignoring height, from p to the lane's line near waypoint i.
// Measuring to segments rather than points keeps the gap between waypoints from counting as drift.
float GroundDistanceToLine(const Vector3& p, const traffic::roads::LaneData& lane, int i) {
  float best = INFINITY;
  // Tries the segments on both sides of i: for i = 5 these are 4-5 and 5-6, while the first and
  // last waypoints have just one.
  for (int k = std::max(0, i - 1); k <= i && k + 1 < lane.WaypointCount(); ++k) {
    const Vector2 a(lane.laneWaypoints[k].x, lane.laneWaypoints[k].z);
    const Vector2 b(lane.laneWaypoints[k + 1].x, lane.laneWaypoints[k + 1].z);
    const Vector2 q(p.x, p.z);
    // The clamp keeps the foot point on the segment: with a = (0, 0), b = (0, 2) and q = (1, 3), t
    // is 6 / 4 = 1.5, cut to 1, so the distance is taken to b.
    const float t = std::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    best = std::min(best, glm::length(q - (a + (b - a) * t)));
  }
  return best;
}

// What one drive measured. The worst values start at zero and only grow, so they mean something
// only if loaded is true and the car got far enough.
struct DriveRun {
  bool loaded = false;
  float worstOffLine = 0, topSpeed = 0, metres = 0;
  bool keptLane = true;
  float offNewLaneAfterChange = 0;  // worst distance from the new lane's line once settled
  float worstMaxTilt = 0;
};

class OpponentLaneKeeping : public engine::testing::PhysicsSceneFixture {
 protected:
  OpponentLaneKeeping() { app::RegisterGameTypes(); }

  // changeTo >= 0: halfway the driver is sent to that lane (as a lane change does).
  DriveRun Drive(const std::string& map, int laneIndex, int changeTo = -1) {
    DriveRun r;
    auto scene = assets::Addressables::LoadSceneAsync("Maps/" + map, LoadSceneMode::Additive);
    auto roadLoad = assets::Addressables::LoadAssetAsync("Roads/" + map + "_MainRoad");
    // An early return leaves loaded false, which the tests assert on before they look at any
    // measurement.
    if (!world->StepUntil([&] { return scene.IsDone() && roadLoad.IsDone(); }, 600)) return r;
    auto* road = roadLoad.ResultAs<traffic::roads::RoadData>();
    if (!scene.Succeeded() || !road || laneIndex >= road->lanes.size()) return r;
    r.loaded = true;
    const auto& lane = road->lanes[laneIndex];
    const int start = 100;
    const Vector3 from = lane.laneWaypoints[start];
    GameObject* go = GameObject::Create("Opponent");
    go->SetLayer(Layers::NameToLayer("PlayerVehicle"));
    go->GetTransform()->SetPositionAndRotation(from + Vector3(0, 0.3f, 0),
                                               Quat::LookRotation(lane.laneWaypoints[start + 1] - from));
    auto* car = go->AddComponent<vehiclekit::VehicleController>();
    auto* path = go->AddComponent<TestPath>();
    path->car = car;
    // The loop below ends, and the lane change starts, by the path's waypoint index; without the
    // refresh it would stay at start.
    path->refresh = true;
    go->AddComponent<TestHost>();
    path->mainPath = std::make_unique<VehiclePathRuntimeData>(path, road);
    path->mainPath->SetLaneWaypointIndex(laneIndex, start);
    VehicleAIFSM fsm;
    fsm.Setup(car);
    fsm.StartFSM();
    const float dt = world->GetTime().fixedDeltaTime;
    // Stops at least 60 waypoints before the lane's end, so the aim ahead still has road: a lane
    // of 650 points ends the run at 590, not 700.
    const int endIndex = std::min(lane.WaypointCount() - 60, start + 600);  // 1.2 km with its bends
    int frames = 0, changedAt = -1;
    // The cap of 5400 frames ends the run for a car that is stuck; the distance check then fails.
    while (path->mainPath->GetWaypointIndex(laneIndex) < endIndex && frames < 60 * 90) {
      world->Step(dt);
      ++frames;
      if (frames < 25) continue;  // settling on the suspension
      const Vector3 at = car->GetRigidbody()->Position();
      if (changeTo >= 0 && changedAt < 0 && path->mainPath->GetWaypointIndex(laneIndex) > start + 300) {
        // The machine's target and the path's current lane change together, because the steering
        // aims along the path's current lane.
        fsm.targetLane = changeTo;
        path->mainPath->SetCurrentLane(changeTo);
        changedAt = frames;
      }
      // Degrees between the car's up and the world's, so the road's own slope counts too. Taken
      // before the branch below to cover the change itself.
      r.worstMaxTilt = std::max(r.worstMaxTilt, Vec3::Angle(car->GetTransform()->Up(), Vector3(0, 1, 0)));
      if (changedAt >= 0) {
        // The first 120 frames after the change are the crossing, when the car is rightly between
        // two lines.
        if (frames - changedAt > 120) {
          const auto& other = road->lanes[changeTo];
          int n = 0;
          other.GetClosestWaypoint(at, n);
          r.offNewLaneAfterChange = std::max(r.offNewLaneAfterChange, GroundDistanceToLine(at, other, n));
        }
        // The measures below refer to the first lane, so they stop once the car has been sent to
        // another.
        continue;
      }
      int nearest = 0;
      lane.GetClosestWaypoint(at, nearest);
      r.worstOffLine = std::max(r.worstOffLine, GroundDistanceToLine(at, lane, nearest));
      r.keptLane = r.keptLane && path->mainPath->CurrentLane() == laneIndex;
      r.topSpeed = std::max(r.topSpeed, car->Speed());
    }
    // Measured along the first lane even after a change, from the index that the path keeps for
    // it.
    r.metres = lane.GetDistanceBetweenWaypoints(start, path->mainPath->GetWaypointIndex(laneIndex));
    std::printf(
        "%s lane %d: %.0f m, top %.0f km/h, worst off the lane's line %.2f m; after a change %.2f m, tilt %.1f\n",
        map.c_str(), laneIndex, r.metres, r.topSpeed, r.worstOffLine, r.offNewLaneAfterChange, r.worstMaxTilt);
    fsm.StopFSM();
    Object::Destroy(go);
    auto unload = assets::Addressables::UnloadSceneAsync(scene);
    world->StepUntil([&] { return unload.IsCompleted(); }, 600);
    // The road goes last, since lane and the distance above read from it.
    assets::Addressables::Release(roadLoad);
    return r;
  }
};

TEST_F(OpponentLaneKeeping, OpponentsStayInTheirLaneOnBothMapsAtRaceSpeed) {
  for (const char* map : {"CoastalHighway", "DesertCanyon"}) {
    for (int lane : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << map << " lane " << lane);
      const DriveRun r = Drive(map, lane);
      ASSERT_TRUE(r.loaded);
      EXPECT_GT(r.metres, 1000.0f);
      EXPECT_TRUE(r.keptLane);
      EXPECT_GT(r.topSpeed, 120.0f);
      EXPECT_LT(r.worstOffLine, 0.8f);  // well inside its 3.5 m lane all along
    }
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(OpponentLaneKeeping, ALaneChangeAtRaceSpeedSettlesInTheNewLane) {
  for (const char* map : {"CoastalHighway", "DesertCanyon"}) {
    SCOPED_TRACE(map);
    const DriveRun r = Drive(map, 0, 1);
    ASSERT_TRUE(r.loaded);
    // The change comes after 300 waypoints, about 600 m, so passing 1000 m shows that it took
    // place; otherwise the next value could be an untouched zero.
    EXPECT_GT(r.metres, 1000.0f);
    EXPECT_LT(r.offNewLaneAfterChange, 0.8f);
    EXPECT_LT(r.worstMaxTilt, 10.0f);  // no roll-over
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace

/*
 * Tests the rolling start and its gear and lane-piece helpers, then how a whole race start treats
 * opponents and props. RunUpTest prepares the level and mode by hand and calls Begin, Tick and End
 * directly, with no manager; the last two tests go through StartRace instead. Results are read
 * from the fakes and the captured log.
 */
#include "race/states/race_start_run_up.h"
#include "race/states/tests/race_test_support.h"

namespace race::states::testing {
namespace {

class RunUpTest : public RaceTest {
 protected:
  RunUpTest() {
    level.mainRoadData = road.get();
    level.levelData = context.levelData;
    mode = factory.Create(RaceType::FreeDrive);
    modes::RaceModeServices s;
    s.vehicles = &vehicles;
    mode->Initialize(s, level);
  }
  // Each call overwrites the one shared start point; the tests here call Begin on one run-up
  // before asking for the next.
  VehicleRaceStartRunUp RunUp(int lane, int waypoint) {
    start.laneIndex = lane;
    start.waypointIndex = waypoint;
    return VehicleRaceStartRunUp(level, start, player, *mode, &spawner);
  }

  contracts::RaceLevelContext level;
  contracts::RacePoint start;
  modes::RaceModeFactory factory;
  std::unique_ptr<modes::RaceModeBase> mode;
};

TEST_F(RunUpTest, StartGearIsTheGearAfterTheFirstThatReachesTheSpeed) {
  // Top speeds (km/h) of the forward gears: r * 0.10471976 * (n / (ratio * f)) * 3.6.
  contracts::RaceDrivetrain d{{-3.0f, 0.0f, 3.0f, 2.0f, 1.0f}, 1.0f, 6000.0f, 0.3f};
  const float first = 0.3f * 0.10471976f * (6000.0f / 3.0f) * 3.6f;  // ~226
  // Ratio 3 tops out near 226, just above the 225 asked for, so gear 1 is the first to reach it
  // and gear 2 comes back.
  EXPECT_EQ(StartGear(d, first - 1), 2);
  EXPECT_EQ(StartGear(d, 0), -1);  // reached before any gear: the walk stops at index 0
  // Even ratio 1 ends near 679, so no gear reaches 1000 and the result is 0.
  EXPECT_EQ(StartGear(d, 1000), 0);
  d.gearRatios = {0.0f, 4.0f, 2.0f, 1.0f};  // no reverse
  const float top1 = 0.3f * 0.10471976f * (6000.0f / 4.0f) * 3.6f;
  // Gear 1 ends near 170, just below the speed asked for. Ratio 2 reaches about 339, so gear 2 is
  // the first that does and gear 3 is returned. With no reverse in the list, gear numbers equal
  // indexes.
  EXPECT_EQ(StartGear(d, top1 + 1), 3);
}

TEST_F(RunUpTest, SegmentsAreEndExclusiveAsTheLaneQueriesRead) {
  // Lane 1 has pieces [0, 30) and [30, 400).
  EXPECT_EQ(SegmentOfWaypoint(road.get(), 1, 29), 0);
  EXPECT_EQ(SegmentOfWaypoint(road.get(), 1, 30), 1);
  // The last waypoint is 399, so 400 falls in neither piece; the miss is logged as well as
  // returned.
  EXPECT_EQ(SegmentOfWaypoint(road.get(), 1, 400), -1);
  EXPECT_TRUE(log.Contains("Lane does not contain this waypoint index: 400"));
}

TEST_F(RunUpTest, AStartNearAPieceBorderMovesToTheSinglePieceLane) {
  auto inPiece = RunUp(1, 100);  // 80 and 100 share the second piece
  inPiece.Begin();
  // MakeRoad puts lane l at x = 3 * l, so x shows the lane chosen: 3 is lane 1, 0 is lane 0.
  EXPECT_FLOAT_EQ(spawner.placements.back().x, 3.0f);
  auto acrossBorder = RunUp(1, 40);  // 20 is in the first piece
  acrossBorder.Begin();
  EXPECT_FLOAT_EQ(spawner.placements.back().x, 0.0f);
  // The run-up begins 20 waypoints before the start: 40 - 20 = 20, at z = 20 * 5 = 100. The lane
  // changes but the index is kept.
  EXPECT_FLOAT_EQ(spawner.placements.back().z, 100.0f);
  // Exactly at the border: 30 starts the second piece, 10 is in the first.
  auto atBorder = RunUp(1, 30);
  atBorder.Begin();
  EXPECT_FLOAT_EQ(spawner.placements.back().x, 0.0f);
}

TEST_F(RunUpTest, AtTheLanesLastPointTheCarKeepsItsHeading) {
  const engine::Quaternion heading = engine::Quat::Euler(0, 90, 0);
  player.rotation = heading;
  auto runUp = RunUp(0, 419);  // 399 is the last point: no direction to look along
  runUp.Begin();
  EXPECT_FLOAT_EQ(engine::Quat::Angle(player.rotation, heading), 0.0f);
  // 60 km/h is about 16.67 m/s; the car gets its speed even with no direction to turn to.
  EXPECT_NEAR(engine::Vec3::Magnitude(player.velocity), 60 * 0.277778f, 1e-3);
  // Dividing a zero-length direction by its own length would give NaN.
  EXPECT_FALSE(std::isnan(player.velocity.x));
}

TEST_F(RunUpTest, TheRunUpHoldsTheSpeedAndGivesTheLaneCentringBack) {
  player.centerLane = false;
  auto runUp = RunUp(0, 100);
  runUp.Begin();
  EXPECT_TRUE(player.centerLane);
  // The fake car has no physics, so the speed is written by hand, first below the held 60 and then
  // above it.
  player.speedKmh = 50;
  runUp.Tick();
  EXPECT_EQ(player.throttle, 1);
  player.speedKmh = 61;
  runUp.Tick();
  EXPECT_EQ(player.throttle, 0);
  runUp.End();
  EXPECT_FALSE(player.centerLane);
  EXPECT_EQ(player.path.resets, 1);

  FakeVehicle bare;
  bare.hasStabilizer = false;
  VehicleRaceStartRunUp none(level, start, bare, *mode, &spawner);
  // The first run-up has already recorded a placement, so the test compares counts instead of
  // expecting an empty list.
  const auto placed = spawner.placements.size();
  none.Begin();
  none.End();
  EXPECT_EQ(log.CountContaining("_stabilizerModule is null"), 2);
  EXPECT_EQ(spawner.placements.size(), placed);
}

TEST_F(RunUpTest, AStartLaneOffTheRoadLeavesTheCarWhereItIs) {
  auto runUp = RunUp(-1, 100);
  runUp.Begin();
  EXPECT_TRUE(spawner.placements.empty());
  EXPECT_TRUE(log.Contains("is not on the road"));
}

TEST_F(RunUpTest, ContentZeroRotationsBecomeIdentity) {
  contracts::RacePoint point;
  EXPECT_EQ(point.SafeRotation(), engine::Quat::Identity());
  // The first component is w; a rotation of length 2 comes back scaled to unit length.
  point.rotation = engine::Quaternion(2, 0, 0, 0);
  EXPECT_FLOAT_EQ(point.SafeRotation().w, 1.0f);
}

TEST_F(RaceTest, OnlyAClassicRaceSpawnsItsOpponentsInListOrder) {
  FakeVehicle a, b;
  a.hasAI = b.hasAI = true;
  a.path.road = b.path.road = road.get();
  // Cars are handed out in this order, which ties a to the first opponent and b to the second in
  // the power checks.
  spawner.cars = {&player, &a, &b};
  contracts::RaceOpponent first, second;
  first.vehicleId = "Muscle";
  first.opponentPower = 80;
  second.vehicleId = "SuperGT";
  second.opponentPower = 90;
  context.levelData.raceData.opponentSpawnPoints = {first, second};
  for (auto& o : context.levelData.raceData.opponentSpawnPoints) {
    o.opponentStartPosition.laneIndex = 0;
    o.opponentStartPosition.waypointIndex = 90;
  }

  Start(RaceType::BeatTheClock);
  EXPECT_EQ(spawner.spawnedIds, (std::vector<std::string>{"Hatchback"}));

  // The first start left next at 1; without the rewind the player would be given a's car.
  spawner.next = 0;
  spawner.spawnedIds.clear();
  Start(RaceType::ClassicRace);
  EXPECT_EQ(spawner.spawnedIds, (std::vector<std::string>{"Hatchback", "Muscle", "SuperGT"}));
  EXPECT_EQ(a.maxPower, 80);
  EXPECT_EQ(b.maxPower, 90);
  EXPECT_EQ(cameras.lastSubType, contracts::RaceCameraType::RaceStartWithAI);
  ASSERT_TRUE(RunUntil(RaceStateType::ProgressState, 300));
  EXPECT_EQ(a.aiStarts, 1);
  EXPECT_EQ(manager->Trackers()->Count(), 3u);
}

TEST_F(RaceTest, ALevelWithoutARaceTypeLoadsNoProps) {
  Start(RaceType::None);
  // The fake reports every prop as available, so the empty list comes from the race type, not from
  // a lack of props.
  EXPECT_TRUE(props.spawned.empty());
  EXPECT_EQ(cameras.lastSubType, contracts::RaceCameraType::RaceStart);
}

}  // namespace
}  // namespace race::states::testing

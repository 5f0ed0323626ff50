/*
 * Tests trackers, triggers and ranking with fake cars on one generated road, calling the triggers
 * directly. A test typically sets values in a FakeVehicle, calls Tick so that the tracker reads
 * and publishes them, then checks TrackData or a written result. The fixture shares the road, the
 * level context and the map that hands out the trackers.
 */
#include <gtest/gtest.h>

#include "engine/testing/world_fixture.h"
#include "race/testing/race_fakes.h"
#include "race/tracking/race_ranking_service.h"
#include "race/tracking/race_triggers.h"

namespace race::tracking {
namespace {

using namespace race::testing;

class TrackingTest : public engine::testing::WorldFixture {
 protected:
  // Waypoints lie 5 metres apart, so the course from z 50 to z 250 spans 40 waypoints or 200
  // metres.
  TrackingTest() : road(MakeRoad(100, 5.0f)) {
    context.mainRoadData = road.get();
    context.levelData.mainPlayerStartPosition.position = {0, 0, 50};            // waypoint 10
    context.levelData.raceData.finishLineTransformData.position = {0, 0, 250};  // waypoint 50
    player.path.road = road.get();
  }
  // Initialize reads the context here, so a test must change the context before this call. The
  // tracker keeps only a pointer to the car, which must still exist when the tracker ticks.
  RaceVehicleTracker& Track(FakeVehicle& car) {
    RaceVehicleTracker& t = map.Add(car);
    t.Initialize(context);
    return t;
  }

  std::unique_ptr<traffic::roads::RoadData> road;
  RaceLevelContext context;
  FakeVehicle player;
  RaceTrackerMap map;
};

TEST_F(TrackingTest, TriggersCountEachCheckpointOncePerCarAndTheFinishForGood) {
  FakeVehicle other;
  RaceVehicleTracker& a = Track(player);
  RaceVehicleTracker& b = Track(other);
  Checkpoint first, second;
  // The first checkpoint sees a twice but counts it once; the second has its own list, so a
  // reaches 2 and b reaches 1.
  first.OnTrackerEntered(&a);
  first.OnTrackerEntered(&a);
  first.OnTrackerEntered(&b);
  first.OnTrackerEntered(nullptr);
  second.OnTrackerEntered(&a);
  // Live data shows only after the next tick.
  EXPECT_EQ(a.TrackData().PassedCheckpointCount, 0);
  a.Tick();
  b.Tick();
  EXPECT_EQ(a.TrackData().PassedCheckpointCount, 2);
  EXPECT_EQ(b.TrackData().PassedCheckpointCount, 1);

  FinishLine line;
  line.OnTrackerEntered(&a);
  a.Tick();
  a.Tick();
  EXPECT_TRUE(a.TrackData().HasCrossedFinishLine);
}

TEST_F(TrackingTest, ProgressAndDistanceLeftFollowTheReferenceLane) {
  RaceVehicleTracker& t = Track(player);
  struct Case {
    int index;
    float percent;
    float metresLeft;
  };
  // Waypoint 0 lies before the start, so it shows 0 percent although 250 metres remain; 80 lies
  // past the end and is held at 100 percent with nothing left.
  for (const Case& c : {Case{0, 0, 250}, Case{10, 0, 200}, Case{30, 50, 100}, Case{50, 100, 0}, Case{80, 100, 0}}) {
    player.path.index = c.index;
    t.Tick();
    EXPECT_FLOAT_EQ(t.TrackData().RacePositionPercentage, c.percent) << c.index;
    // Path metres to the end, not a prediction clamp times waypoints.
    EXPECT_NEAR(t.TrackData().DistanceLeftToFinish, c.metresLeft, 1e-3) << c.index;
  }
  // Going back from 80 to 30 shows that the result follows the current waypoint, not the farthest:
  // 20 waypoints of 5 metres are 100 metres, written as 0.1.
  player.path.index = 30;
  t.Tick();
  RaceResultData result;
  t.WriteResult(result);
  EXPECT_NEAR(result.CourseLength, 200, 1e-3);
  EXPECT_NEAR(result.DistanceTravelled, 0.1f, 1e-5);
  EXPECT_FLOAT_EQ(result.RaceProgress, 50);
}

// Two ticks of dynamic hits count 2, three ticks of one static contact count 1, and the contact
// after the gap counts 1 more: 4 in all.
TEST_F(TrackingTest, CrashesCountPerMovingHitFrameAndOncePerStaticContact) {
  RaceVehicleTracker& t = Track(player);
  player.crash.dynamicHit = true;
  t.Tick();
  t.Tick();
  player.crash.dynamicHit = false;
  player.crash.staticHit = true;
  t.Tick();
  t.Tick();
  t.Tick();
  player.crash.staticHit = false;
  t.Tick();
  player.crash.staticHit = true;
  t.Tick();
  RaceResultData result;
  t.WriteResult(result);
  EXPECT_EQ(result.CrashCount, 4);
}

TEST_F(TrackingTest, OvertakesSpeedAndCarsWithoutBehaviours) {
  RaceVehicleTracker& t = Track(player);
  player.dynamics.overtakes = 2;  // two in one frame
  player.dynamics.combo = 3;
  player.dynamics.score = 120;
  player.speedKmh = 90;
  t.Tick();
  EXPECT_TRUE(t.TrackData().HasNewOvertake);
  // Combo and speed drop on the second tick, so the result must keep the maxima of 3 and 90 while
  // the finish speed is the latest, 40.
  player.dynamics.combo = 1;
  player.speedKmh = 40;
  t.Tick();
  EXPECT_FALSE(t.TrackData().HasNewOvertake);
  RaceResultData result;
  t.WriteResult(result);
  EXPECT_EQ(result.OvertakeCount, 2);
  EXPECT_EQ(result.MaxCombo, 3);
  EXPECT_EQ(result.Score, 120);
  EXPECT_EQ(result.MaxSpeed, 90);
  EXPECT_EQ(result.FinishSpeed, 40);

  FakeVehicle opponent;
  opponent.withDynamics = false;
  RaceVehicleTracker& o = Track(opponent);
  o.Tick();
  RaceResultData none;
  o.WriteResult(none);
  EXPECT_EQ(none.Score, 0);
  EXPECT_EQ(none.OvertakeCount, 0);
}

TEST_F(TrackingTest, RankingPutsFinishersFirstInCrossingOrderThenByDistance) {
  FakeVehicle b, c;
  player.position = {0, 0, 100};
  b.position = {0, 0, 200};
  c.position = {0, 0, 150};
  RaceVehicleTracker& tp = Track(player);
  RaceVehicleTracker& tb = Track(b);
  RaceVehicleTracker& tc = Track(c);
  RaceRankingService ranking(map, context.levelData.raceData);
  auto tickAll = [&] {
    // The ranking writes into live data, so it must run before the ticks that publish it.
    ranking.UpdatePositions();
    for (const auto& t : map.All()) t->Tick();
  };
  tickAll();
  EXPECT_EQ(tb.TrackData().PositionOrder, 1);
  EXPECT_EQ(tc.TrackData().PositionOrder, 2);
  EXPECT_EQ(tp.TrackData().PositionOrder, 3);

  FinishLine line;
  line.OnTrackerEntered(&tp);  // the player crosses first, from far back
  tickAll();
  EXPECT_EQ(tp.TrackData().PositionOrder, 1);
  line.OnTrackerEntered(&tc);
  // c now lies nearer to the finish than the player, 10 metres past it against 150, yet the
  // crossing order must decide.
  c.position = {0, 0, 260};
  player.position = {0, 0, 400};  // rolled on past the line: still first
  tickAll();
  EXPECT_EQ(tp.TrackData().PositionOrder, 1);
  EXPECT_EQ(tc.TrackData().PositionOrder, 2);
  EXPECT_EQ(tb.TrackData().PositionOrder, 3);
}

TEST_F(TrackingTest, RankingOfManyEqualRacersIsAValidOrder) {
  std::vector<std::unique_ptr<FakeVehicle>> cars;
  // Cars are held by pointer so that their addresses stay fixed for the trackers while the vector
  // grows.
  for (int i = 0; i < 40; ++i) {
    cars.push_back(std::make_unique<FakeVehicle>());
    cars.back()->position = {0, 0, static_cast<float>(i % 3)};
    Track(*cars.back());
  }
  // Six finishers and only three different positions leave many ties; the places must still be 1
  // to 40 without gaps or repeats.
  for (int i = 0; i < 40; i += 7) map.All()[static_cast<std::size_t>(i)]->LiveData().HasCrossedFinishLine = true;
  RaceRankingService ranking(map, context.levelData.raceData);
  ranking.UpdatePositions();
  std::vector<int> positions;
  for (const auto& t : map.All()) positions.push_back(t->LiveData().PositionOrder);
  std::sort(positions.begin(), positions.end());
  for (int i = 0; i < 40; ++i) EXPECT_EQ(positions[static_cast<std::size_t>(i)], i + 1);
}

TEST_F(TrackingTest, AMainRoadWithoutASinglePieceLaneIsLoggedAndFallsBackToTheStartLane) {
  road->lanes.items[0]->splineIndexes = {{0, 50}, {50, 100}};
  RaceVehicleTracker& t = Track(player);
  player.path.index = 30;
  t.Tick();
  EXPECT_TRUE(log.Contains("Cant find single curve lane"));
  EXPECT_EQ(t.TrackData().RacePositionPercentage, 0);  // no start lane either: nothing to track

  // With a start lane the course is measured along it.
  context.levelData.mainPlayerStartPosition.laneIndex = 0;
  // A new tracker is needed because the lane is chosen in Initialize; the first tracker stays
  // without one.
  FakeVehicle other;
  other.path.road = road.get();
  RaceVehicleTracker& along = Track(other);
  other.path.index = 30;
  along.Tick();
  EXPECT_FLOAT_EQ(along.TrackData().RacePositionPercentage, 50);
  EXPECT_TRUE(log.Contains("tracking along the start lane 0"));
}

}  // namespace
}  // namespace race::tracking

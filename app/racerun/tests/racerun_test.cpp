/*
 * Checks the headless race from its printed lines to the scripted driver's behaviour on the road.
 * The summary tests fill a HeadlessRaceResult by hand and need no world. The others load the
 * content's levels and follow one order: build a HeadlessRace from a list entry, call
 * LoadAndStart, step until it has started, watch the race frame by frame, then step Finish to its
 * end. Loading and finishing are operations that advance only while the world is stepped, so none
 * of them can simply be waited for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "app/racerun/headless_race.h"
#include "app/racerun/race_levels.h"
#include "app/types/types.h"
#include "core/level/level_data.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/serialization/project_settings.h"
#include "engine/testing/world_fixture.h"
#include "traffic/roads/road_data.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace app::racerun {
namespace {

using race::contracts::RaceOutcome;
using race::contracts::RaceType;

TEST(RaceRunSummary, OneLineWithKindOutcomeTimeScoreAndReward) {
  struct Case {
    RaceType type;
    RaceOutcome outcome;
    float seconds, score, coins;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {RaceType::BeatTheClock, RaceOutcome::Win, 40.049f, 3943.4f, 0,
       "result: BeatTheClock won time 40.05 s score 3943 reward 0"},
      {RaceType::TimeScore, RaceOutcome::Lose, 48.65f, 5240, 662,
       "result: TimeScore lost time 48.65 s score 5240 reward 662"},
      // A race that never got a result is no win.
      {RaceType::FreeDrive, RaceOutcome::None, 0, 0, 0, "result: FreeDrive lost time 0.00 s score 0 reward 0"},
  };
  {
    HeadlessRaceResult r;
    r.raceType = RaceType::ClassicRace;
    r.result.Outcome = RaceOutcome::Lose;
    r.drivingSeconds = 44.37f;
    r.result.Score = 4606;
    // The place is printed for more than one racer; the cases in the table set no racer count and
    // expect no place.
    r.result.RacerCount = 4;
    r.result.Position = 2;
    EXPECT_EQ(SummaryLine(r), "result: ClassicRace lost time 44.37 s score 4606 reward 0 place 2/4");
  }
  for (const Case& c : cases) {
    HeadlessRaceResult r;
    r.raceType = c.type;
    r.result.Outcome = c.outcome;
    r.drivingSeconds = c.seconds;
    r.result.Score = c.score;
    r.result.Reward.SuccessReward = c.coins;
    EXPECT_EQ(SummaryLine(r), c.expected);
  }
}

TEST(RaceRunSummary, TrafficCountsFollowTheResultWhenTheRaceHadTraffic) {
  HeadlessRaceResult r;
  r.raceType = RaceType::TimeScore;
  r.result.Outcome = RaceOutcome::Lose;
  r.drivingSeconds = 48.65f;
  r.result.Score = 5240;
  // The three numbers are cars spawned, despawned and overtaken, in that order. Results that leave
  // this unset get no traffic part.
  r.traffic = HeadlessRaceResult::Traffic{31, 24, 7};
  EXPECT_EQ(SummaryLine(r),
            "result: TimeScore lost time 48.65 s score 5240 reward 0 traffic spawned 31 despawned 24 overtaken 7");
}

// A race the run's frames ended: the summary says so in place of the outcome, and a line before
// it says where the race stood.
TEST(RaceRunSummary, ARaceCutShortSaysWhereItStood) {
  HeadlessRaceResult r;
  r.raceType = RaceType::ClassicRace;
  r.cutShort = true;
  r.frames = 300;
  r.state = "ProgressState";
  r.drivingSeconds = 4.47f;
  // Progress is already in percent and is printed whole, so 12.4 becomes 12%.
  r.result.RaceProgress = 12.4f;
  r.result.Score = 512;
  r.result.RacerCount = 4;
  r.result.Position = 3;
  r.traffic = HeadlessRaceResult::Traffic{21, 1, 2};
  EXPECT_EQ(StandingLine(r),
            "cut short after 300 frames: ProgressState, 4.47 s driven, 12% of the course, place 3/4, score 512");
  // When both extra parts are there, the place comes before the traffic.
  EXPECT_EQ(SummaryLine(r),
            "result: ClassicRace cut short time 4.47 s score 512 reward 0 place 3/4 traffic spawned 21 despawned 1 "
            "overtaken 2");
  // With one racer the place drops out of the line and the rest stays as it was.
  r.raceType = RaceType::TimeScore;
  r.result.RacerCount = 1;
  r.result.Position = 1;
  EXPECT_EQ(StandingLine(r), "cut short after 300 frames: ProgressState, 4.47 s driven, 12% of the course, score 512");
  r.state = "";
  r.frames = 20;
  // The loading line leaves out the driving time, the course and the score, though all three are
  // still filled in here.
  EXPECT_EQ(StandingLine(r), "cut short after 20 frames: the level was still loading");
}

class RaceRunTest : public engine::testing::WorldFixture {
 protected:
  RaceRunTest() {
    engine::serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json");
    app::RegisterGameTypes();
  }
  // Layer changes must not carry over into the next test of the same process.
  ~RaceRunTest() override { engine::Layers::ResetToDefaults(); }

  // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. The
  // caller must keep the returned vector: FindRaceLevel gives pointers into it, so a lookup on a
  // temporary list would dangle.
  std::vector<RaceLevelEntry> Levels() {
    auto load = LoadRaceLevels();
    EXPECT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }, 600));
    return load.Result();
  }
};

TEST_F(RaceRunTest, EveryContentLevelIsListedOnceWithItsRaceKind) {
  const auto levels = Levels();
  ASSERT_GE(levels.size(), 9u);
  const std::string text = RaceListText(levels);
  // The newline is part of the match, so the race kind must end the line with nothing after it.
  EXPECT_NE(text.find("Progression_0 BeatTheClock\n"), std::string::npos);
  EXPECT_NE(text.find("Progression_8 TimeScore\n"), std::string::npos);
  for (const auto& e : levels) {
    int seen = 0;
    // The entry itself is counted too, so 1 means no other entry has its id.
    for (const auto& other : levels) seen += other.id == e.id;
    EXPECT_EQ(seen, 1) << e.id;
    // Compares addresses: the lookup must give the list's own entry, not a copy of it.
    EXPECT_EQ(FindRaceLevel(levels, e.id), &e);
  }
  EXPECT_EQ(FindRaceLevel(levels, "NoSuchLevel"), nullptr);
}

// The scripted driver takes a spawned car down its lane to the line: every state in order, a
// win, the car near its lane all the way, and no car left listed after the unload.
TEST_F(RaceRunTest, TheScriptedDriverWinsACatchAndBreakOnItsLane) {
  const auto levels = Levels();
  const RaceLevelEntry* entry = FindRaceLevel(levels, "Progression_1");
  ASSERT_NE(entry, nullptr);
  HeadlessRace race(*entry);
  std::vector<std::string> states;
  // Set before LoadAndStart, or the first state, LoadState, would be missed from the list.
  race.onStateEntered = [&states](const std::string& s) { states.push_back(s); };
  auto start = race.LoadAndStart();
  ASSERT_TRUE(StepUntilStarted(*world, start));
  ASSERT_TRUE(start.Result());

  const int lane = entry->level->mainPlayerStartPosition.laneIndex;
  float worstOffLane = 0;
  int drivenFrames = 0;
  ASSERT_TRUE(FramesUntil(
      [&] {
        // Frames before the release and after the line are left out, so only real driving is
        // measured.
        if (!states.empty() && states.back() == "ProgressState" && race.MainRoad()) {
          const auto& points = race.MainRoad()->lanes[lane].laneWaypoints;
          const engine::Vector3 at = race.PlayerPosition();
          float best = 1e9f;
          // Written as i + 1 < size because size - 1 would wrap round to a huge number on an empty
          // lane.
          for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            // Across the road: the distance to the lane's segment, in the ground plane.
            engine::Vector3 a = points[i], b = points[i + 1], p = at;
            a.y = b.y = p.y = 0;
            const engine::Vector3 ab = b - a;
            // How far along the segment the nearest point lies, held between its two ends; the
            // floor of 1e-6 avoids a division by zero when two waypoints coincide. For a segment
            // from (0, 0, 0) to (0, 0, 10) and a car at (1.5, 0, 4), t is 40 / 100 = 0.4, the
            // nearest point is (0, 0, 4) and the distance 1.5.
            const float t =
                std::clamp(engine::Vec3::Dot(p - a, ab) / std::max(engine::Vec3::Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            best = std::min(best, engine::Vec3::Magnitude(p - (a + ab * t)));
          }
          // The nearest segment gives the frame's distance, and the largest of these over the race
          // is what the limit applies to.
          worstOffLane = std::max(worstOffLane, best);
          ++drivenFrames;
        }
        return race.IsOver();
      },
      60 * 120));
  // Without this the lane check could pass on nothing: with no frame measured, worstOffLane would
  // still be 0.
  EXPECT_GT(drivenFrames, 300);
  EXPECT_LT(worstOffLane, 2.0f);
  auto finish = race.Finish();
  ASSERT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
  const HeadlessRaceResult result = finish.Result();
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.raceType, RaceType::CatchAndBreak);
  EXPECT_EQ(result.result.Outcome, RaceOutcome::Win);
  EXPECT_GT(result.drivingSeconds, 5.0f);
  // Compared only after Finish is done, since UnloadState is part of the list. The match is exact,
  // so a state entered twice or out of order fails.
  EXPECT_EQ(states, (std::vector<std::string>{"LoadState", "StartState", "ProgressState", "EndState", "UnloadState"}));
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "Could not detect road below vehicle"));
}

// A wall across its lane ahead (a wreck that does not move): the driver does not wait at it for
// ever but works its way round, to the lane beyond it.
TEST_F(RaceRunTest, TheScriptedDriverGetsRoundAWallAcrossItsLane) {
  const auto levels = Levels();
  const RaceLevelEntry* entry = FindRaceLevel(levels, "Progression_1");
  ASSERT_NE(entry, nullptr);
  HeadlessRace race(*entry);
  auto start = race.LoadAndStart();
  ASSERT_TRUE(StepUntilStarted(*world, start));
  ASSERT_TRUE(start.Result());
  // The car must be moving first; otherwise its standing start would already count as being
  // stopped by the wall.
  ASSERT_TRUE(
      FramesUntil([&] { return race.CurrentState() == "ProgressState" && race.PlayerSpeedKmh() > 30; }, 60 * 30));
  const int lane = entry->level->mainPlayerStartPosition.laneIndex;
  const auto& points = race.MainRoad()->lanes[lane].laneWaypoints;
  // Gives the index of the waypoint closest to a position. Indices grow along the lane, so they
  // serve as the measure of how far the car has come. On a tie the earlier waypoint is kept.
  auto nearest = [&points](const engine::Vector3& p) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(points.size()); ++i)
      if (engine::Vec3::Magnitude(points[i] - p) < engine::Vec3::Magnitude(points[best] - p)) best = i;
    return best;
  };
  // Counted in waypoints, not metres. The lane needs at least one more waypoint after it, because
  // the wall's direction is taken from the pair.
  const int wallAt = nearest(race.PlayerPosition()) + 15;
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->SetLayer(engine::Layers::NameToLayer("Road"));
  // Raised by 1, half the wall's height of 2, so that it stands on the lane. Facing along the lane
  // puts its width of 3.2 across the way and its depth of 1 along it.
  wall->GetTransform()->SetPositionAndRotation(points[wallAt] + engine::Vector3(0, 1, 0),
                                               engine::Quat::LookRotation(points[wallAt + 1] - points[wallAt]));
  wall->AddComponent<engine::physics::BoxCollider>()->SetSize(engine::Vector3(3.2f, 2, 1));
  bool stopped = false;
  EXPECT_TRUE(FramesUntil(
      [&] {
        // Stays true once set: the car has to have been held up at some moment, which rules out a
        // wall it simply missed.
        stopped = stopped || race.PlayerSpeedKmh() < 3;
        // The end of the race ends the wait as well, which is why the position is checked once
        // more after it.
        return race.IsOver() || nearest(race.PlayerPosition()) > wallAt + 5;
      },
      60 * 60));
  EXPECT_TRUE(stopped) << "the wall never stopped the car";
  EXPECT_GT(nearest(race.PlayerPosition()), wallAt + 5);
  auto finish = race.Finish();
  ASSERT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
}

// Stalled cars on the traffic layer, as the driver's rays see traffic: one on its lane it drives
// round by the free lane beside; one on each lane of its way it stops short of. Either way it
// never touches them.
class ScriptedDriverSensing : public RaceRunTest {
 protected:
  // The lane's point on the ground, not the middle of the box, and a direction of length one,
  // which Against needs for its results to be in metres.
  struct Block {
    engine::Vector3 at, forward;
  };

  // A fatal assertion in here returns only to the test that called it. The wait for 60 km/h makes
  // the car meet the obstacle at speed and not while it is still pulling away.
  void StartRace(const char* level) {
    levels = Levels();
    entry = FindRaceLevel(levels, level);
    ASSERT_NE(entry, nullptr);
    race = std::make_unique<HeadlessRace>(*entry);
    auto start = race->LoadAndStart();
    ASSERT_TRUE(StepUntilStarted(*world, start));
    ASSERT_TRUE(start.Result());
    ASSERT_TRUE(
        FramesUntil([&] { return race->CurrentState() == "ProgressState" && race->PlayerSpeedKmh() > 60; }, 60 * 30));
  }
  const std::vector<engine::Vector3>& Lane(int lane) const { return race->MainRoad()->lanes[lane].laneWaypoints; }
  int Nearest(int lane, const engine::Vector3& p) const {
    const auto& points = Lane(lane);
    int best = 0;
    for (int i = 1; i < static_cast<int>(points.size()); ++i)
      if (engine::Vec3::Magnitude(points[i] - p) < engine::Vec3::Magnitude(points[best] - p)) best = i;
    return best;
  }
  // A car-sized box standing on the lane's point, on the traffic cars' layer.
  Block StalledCar(int lane, int index) {
    // The waypoint after index must exist, since the car's heading is taken from the step between
    // the two.
    const auto& points = Lane(lane);
    const engine::Vector3 forward = engine::Vec3::Normalized(points[index + 1] - points[index]);
    engine::GameObject* car = engine::GameObject::Create("StalledCar");
    car->SetLayer(engine::Layers::NameToLayer("TrafficVehicle"));
    // The box is 1.5 high and its middle 0.8 up, so it reaches from 0.05 to 1.55 above the lane
    // and does not touch the road.
    car->GetTransform()->SetPositionAndRotation(points[index] + engine::Vector3(0, 0.8f, 0),
                                                engine::Quat::LookRotation(forward));
    car->AddComponent<engine::physics::BoxCollider>()->SetSize(engine::Vector3(2.0f, 1.5f, 4.5f));
    return {points[index], forward};
  }
  // Where the player's car stands against a block: along its lane and across it (metres).
  std::pair<float, float> Against(const Block& b) const {
    engine::Vector3 d = race->PlayerPosition() - b.at;
    d.y = 0;
    // The forward direction turned a quarter in the ground plane: (0, 0, 1) gives (1, 0, 0). A car
    // at d = (-2, 0, 3) is then 3 past the block and 2 to its side. The first value is negative
    // while the car is still short of the block; the second does not tell which side.
    const engine::Vector3 right(b.forward.z, 0, -b.forward.x);
    return {engine::Vec3::Dot(d, b.forward), std::abs(engine::Vec3::Dot(d, right))};
  }
  void TearDown() override {
    // TearDown also runs when StartRace failed, and then there may be no race yet.
    if (!race) return;
    auto finish = race->Finish();
    EXPECT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
  }

  std::vector<RaceLevelEntry> levels;
  // Points into levels, so that vector must not be refilled while a race is being tested.
  const RaceLevelEntry* entry = nullptr;
  std::unique_ptr<HeadlessRace> race;
};

TEST_F(ScriptedDriverSensing, AStalledCarOnItsLaneIsPassedOnTheFreeLane) {
  StartRace("Progression_1");
  const int lane = entry->level->mainPlayerStartPosition.laneIndex;
  const Block block = StalledCar(lane, Nearest(lane, race->PlayerPosition()) + 60);
  float closestAcross = 1e9f;
  ASSERT_TRUE(FramesUntil(
      [&] {
        const auto [along, across] = Against(block);
        // Only frames beside the block count. Half the block is 2.25 and half the car 2.15, so the
        // two overlap lengthwise while their centres are less than 4.4 apart, just inside this
        // range.
        if (std::abs(along) < 4.5f) closestAcross = std::min(closestAcross, across);
        return along > 10.0f || race->IsOver();
      },
      60 * 30));
  // The wait ends with the race too, so getting past is checked here on its own.
  EXPECT_GT(Against(block).first, 10.0f) << "it did not get past";
  // Half a block and half a car, and room between them.
  EXPECT_GT(closestAcross, 2.5f) << "it went by too close or hit it";
}

TEST_F(ScriptedDriverSensing, ItStopsShortOfWhatItCannotPass) {
  StartRace("Progression_1");
  const int lane = entry->level->mainPlayerStartPosition.laneIndex;
  const auto& road = race->MainRoad()->lanes;
  const int at = Nearest(lane, race->PlayerPosition()) + 70;
  std::vector<Block> blocks;
  // A stalled car on every lane of its way (not on the oncoming ones).
  for (int k = 0; k < static_cast<int>(road.size()); ++k)
    if (road[k].direction == road[lane].direction) blocks.push_back(StalledCar(k, at));
  // With fewer than two, the road would have no second lane going its way, and the test would not
  // show that the driver finds them all taken.
  ASSERT_GE(blocks.size(), 2u);
  // All the blocks stand at the same waypoint index of their lanes, so one of them serves to
  // measure the distance for the whole row.
  const Block& ahead = blocks.front();
  float closest = 1e9f;
  ASSERT_TRUE(FramesUntil(
      [&] {
        // The sign is turned because the car is still short of the row: at -8 along, 8 m are left.
        // Driving through would make this negative and fail the check on the smallest distance.
        closest = std::min(closest, -Against(ahead).first);
        return race->PlayerSpeedKmh() < 2.0f;
      },
      60 * 30));
  // Its centre a block's half and its own half back, and more.
  EXPECT_GT(closest, 2.25f + 2.15f + 1.0f);
  // Together with the check above, the centres must end up between 5.4 and 20 m apart, which
  // leaves at least 1 m free between car and block.
  EXPECT_LT(closest, 20.0f) << "it stopped far short of it";
}

}  // namespace
}  // namespace app::racerun

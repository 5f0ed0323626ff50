// The load step makes computer opponents for both races against them: spawned on their start
// points with their power, then given their driver and its tuning, and started with the race.
#include "race/states/tests/race_test_support.h"

namespace race::states::testing {
namespace {

class OpponentLoadTest : public RaceTest {
 protected:
  FakeVehicle a, b;
  void AddOpponents() {
    a.name = "a";
    b.name = "b";
    a.path.road = road.get();
    b.path.road = road.get();
    spawner.cars = {&player, &a, &b};
    auto& opponents = context.levelData.raceData.opponentSpawnPoints;
    opponents.resize(2);
    opponents[0].vehicleId = "Roadster";
    opponents[0].opponentPower = 120;
    opponents[0].vehicleAIData = "5b1d0c9a7e3f4a2b8c6d9e0f1a2b3c4d";
    opponents[0].opponentStartPosition.laneIndex = 1;
    opponents[0].opponentStartPosition.waypointIndex = 104;
    opponents[1].vehicleId = "Muscle";
    opponents[1].opponentPower = 90;
    opponents[1].opponentStartPosition.laneIndex = 0;
    opponents[1].opponentStartPosition.waypointIndex = 108;
    context.levelData.raceData.checkpoints.resize(2);
  }
};

TEST_F(OpponentLoadTest, ClassicAndKnockOutBothSpawnAndDriveTheirOpponents) {
  for (RaceType type : {RaceType::ClassicRace, RaceType::KnockOut}) {
    SCOPED_TRACE(static_cast<int>(type));
    AddOpponents();
    spawner.next = 0;
    spawner.spawnedIds.clear();
    vehicles.all.clear();
    a = FakeVehicle();
    b = FakeVehicle();
    AddOpponents();
    Start(type);
    ASSERT_EQ(spawner.spawnedIds, (std::vector<std::string>{"Hatchback", "Roadster", "Muscle"}));
    EXPECT_FLOAT_EQ(a.maxPower, 120);
    EXPECT_FLOAT_EQ(b.maxPower, 90);
    EXPECT_EQ(a.driverTunings, std::vector<std::string>{"5b1d0c9a7e3f4a2b8c6d9e0f1a2b3c4d"});
    EXPECT_EQ(b.driverTunings, std::vector<std::string>{""});  // the shared default driver
    EXPECT_TRUE(player.driverTunings.empty());
    ASSERT_TRUE(RunUntil(RaceStateType::ProgressState, 400));
    EXPECT_EQ(a.aiStarts, 1);
    EXPECT_EQ(b.aiStarts, 1);
    EXPECT_FALSE(log.Contains("VehicleAIBehaviour not found on vehicle"));
    EXPECT_EQ(State(), RaceStateType::ProgressState);  // nothing is lost at the first frame
    Frames(2);
    EXPECT_EQ(State(), RaceStateType::ProgressState);
  }
}

TEST_F(OpponentLoadTest, OtherRacesSpawnNoOpponents) {
  AddOpponents();
  Start(RaceType::BeatTheClock);
  EXPECT_EQ(spawner.spawnedIds, std::vector<std::string>{"Hatchback"});
  EXPECT_TRUE(a.driverTunings.empty());
}

}  // namespace
}  // namespace race::states::testing

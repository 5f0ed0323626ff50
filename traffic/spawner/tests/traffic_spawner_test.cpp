/*
 * Runs the spawner in a physics world against a fake car source and a fake player path. Each test
 * fills the level record, builds a spawner through the fixture, starts it or runs a pass by hand,
 * and then reads the outcome from the cars taken, the road movements or the log. The config limit
 * and the list of models are picked up while the spawner initialises, so a test changes them
 * before it builds one. The player moves only when a test sets his waypoint index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "traffic/movement/tests/traffic_test_scene.h"
#include "traffic/roads/types.h"
#include "traffic/spawner/traffic_spawner.h"

using namespace engine;
using namespace traffic;
using traffic::roads::LaneDirection;
using traffic::spawner::TrafficSpawner;
using traffic::vehicles::TrafficVehicle;

namespace {

// What the fake source did, kept by the test: the spawner ends its source at Clear.
struct SourceRecord {
  // Running totals that never go down; the cars held at the moment are those in the list below.
  int taken = 0, returned = 0;
  bool released = false;
  // Cars taken and not yet returned, in the order they were taken.
  std::vector<TrafficVehicle*> out;
};

// Cars made in code, counted out and back.
class FakeSource final : public vehicles::ITrafficVehicleSource {
 public:
  // The record is held by reference and must outlive the source, while the models are the source's
  // own copy of the list.
  FakeSource(std::vector<const roads::TrafficVehicleData*> models, SourceRecord& record)
      : _models(std::move(models)), _record(record) {}
  const std::vector<const roads::TrafficVehicleData*>& LoadedVehicleData() const override { return _loaded; }
  Task<> LoadTrafficVehicleData(const roads::TrafficSystemGameMapData*, GameObject*) override {
    // The loaded list stays empty until this runs, so spawn tables built before the load has
    // finished would find no model.
    _loaded = _models;
    co_return;
  }
  Task<> LoadVehiclesForPool() override { co_return; }
  TrafficVehicle* GetVehicle(const roads::TrafficVehicleData* data) override {
    ++_record.taken;
    TrafficVehicle* car = nullptr;
    // The car returned last is used again first, and only an empty free list makes a new one. The
    // free list holds inactive objects, hence the reactivation.
    if (!_free.empty()) {
      car = _free.back();
      _free.pop_back();
      car->GetGameObject()->SetActive(true);
    } else {
      // The number is the count of cars taken so far, so names skip numbers when cars are reused:
      // a new car on the third request is Car3 even if the second request reused Car1.
      car = scene::MakeCar("Car" + std::to_string(_record.taken));
    }
    car->SetVehicleData(data);
    _record.out.push_back(car);
    return car;
  }
  void ReturnVehicle(TrafficVehicle* vehicle) override {
    // A null return is ignored and not counted, which keeps the returned total equal to real cars.
    if (!vehicle) return;
    ++_record.returned;
    auto& out = _record.out;
    out.erase(std::remove(out.begin(), out.end(), vehicle), out.end());
    // The car is switched off, not destroyed, so its pointer stays good for the next request.
    vehicle->GetGameObject()->SetActive(false);
    _free.push_back(vehicle);
  }
  bool IsReleased() const override { return _record.released; }
  void SetReleased(bool r) override { _record.released = r; }

 private:
  std::vector<const roads::TrafficVehicleData*> _models, _loaded;
  SourceRecord& _record;
  std::vector<TrafficVehicle*> _free;
};

// The player on lane 0 of every road at a waypoint index; lanes running the other way see the
// same point from their own end.
class FakePath final : public spawner::ITrafficPlayerPath {
 public:
  int waypoint = 20;
  int count = 400;
  std::vector<const roads::TrafficSegmentData*> segments;
  std::vector<const roads::RoadData*> roads;

  // Two metres a waypoint, matching the spacing that WriteConfig puts into WaypointConfig. Change
  // one without the other and indices and positions no longer agree.
  Vector3 PathPosition() const override { return {0, 0, 2.0f * static_cast<float>(waypoint)}; }
  int TrafficSegmentTrackerCount() const override { return static_cast<int>(segments.size()); }
  const roads::TrafficSegmentData* TrafficSegment(int road) const override {
    return segments[static_cast<std::size_t>(road)];
  }
  int TrafficWaypointIndex(int road, int lane) const override {
    const auto* r = roads[static_cast<std::size_t>(road)];
    // Waypoint 20 of 400 is 399 - 20 = 379 when counted from the other end. A null road, as for
    // one that failed to load, gets the plain index.
    if (r && r->lanes[lane].direction == LaneDirection::Backward) return count - 1 - waypoint;
    return waypoint;
  }
};

// Builds one lane for each speed, each permitting a single vehicle type, and one segment with an
// entry for each lane in the same order. It indexes typeIds by lane, so that list must be at least
// as long as speeds.
roads::TrafficRoadLevelData RoadRecord(std::vector<int> speeds, std::vector<int> typeIds, int density = 5) {
  roads::TrafficRoadLevelData record;
  roads::TrafficSegmentData segment;
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    roads::TrafficLaneLevelData lane;
    lane.laneIndex = static_cast<int>(i);
    lane.laneSpeed = speeds[i];
    // Starts from an empty list, so the lane permits exactly the one type added below.
    lane.permittedTrafficVehicleTypes.clear();
    roads::TrafficLaneLevelData::PermittedTrafficVehicleType permitted;
    permitted.vehicleType = roads::TrafficVehicleType(typeIds[i]);
    lane.permittedTrafficVehicleTypes.push_back(permitted);
    record.lanes.push_back(lane);
    roads::LaneSpecificSegmentProperties props;
    props.laneIndex = static_cast<int>(i);
    props.startWaypointIndex = 0;
    props.endWaypointIndex = 400;
    props.trafficDensity = density;
    segment.laneProperties.push_back(props);
  }
  record.segments.push_back(segment);
  return record;
}

}  // namespace

// Owns everything the spawner only points to: the road, the level data, the player path and the
// record behind the fake source.
class TrafficSpawnerTest : public engine::physics::testing::PhysicsFixture {
 protected:
  TrafficSpawnerTest() {
    // The config files written below name their classes by type, so the registration and the
    // resource root come before them.
    roads::RegisterRoadsTypes();
    assets::Resources::SetRoot(resources.Str());
    WriteConfig(100);
    road = scene::MakeRoad("Highway", {LaneDirection::Forward, LaneDirection::Backward});
    model.SetName("Sedan");
    model._vehicleType = roads::TrafficVehicleType(1);
  }
  // The world first: a spawner still running returns its cars into the record at its end.
  ~TrafficSpawnerTest() override { world.reset(); }

  void WriteConfig(int maxCount) {
    // Dropping the config first lets a test write another limit after the constructor has already
    // written 100.
    roads::TrafficSystemConfig::Unload();
    engine::testing::WriteFile(resources.Path() / "TrafficSystemConfig.json",
                               R"({"$type":"Traffic.Roads.TrafficSystemConfig","_maxTrafficVehicleCount":)" +
                                   std::to_string(maxCount) +
                                   R"(,"_sensorLength":{"useConstant":true,"constantValue":10}})");
    engine::testing::WriteFile(
        resources.Path() / "WaypointConfig.json",
        R"({"$type":"Traffic.Roads.WaypointConfig","calculationStepSize":{"useConstant":true,"constantValue":2}})");
  }

  // A spawner over the given roads (none: a road that failed to load), initialised.
  TrafficSpawner* MakeSpawner(std::vector<const roads::RoadData*> trafficRoads,
                              std::vector<const roads::TrafficSegmentData*> segments) {
    // Copied here because the context needs the same list again below; the segments go to the path
    // alone.
    path.roads = trafficRoads;
    path.segments = std::move(segments);
    spawner::TrafficSpawnerContext context;
    context.mainRoadLoaded = true;
    context.trafficRoads = trafficRoads;
    context.levelTrafficData = &level;
    context.playerStartDirection = LaneDirection::Forward;
    context.playerPath = &path;
    auto src = std::make_unique<FakeSource>(models, record);
    // Ownership moves into the context on the next line, so this plain pointer is kept for tests
    // that take cars themselves. It dangles once the spawner clears.
    source = src.get();
    context.vehicleSource = std::move(src);
    auto* sp = GameObject::Create("TrafficManager")->AddComponent<TrafficSpawner>();
    auto task = sp->Initialize(std::move(context));
    // Initialize suspends while the source loads, so frames are run until the task ends. It also
    // completes when the spawner refuses its context, which is why tests look at IsInitialized or
    // at the cars.
    EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    return sp;
  }

  // Sorted by starting waypoint, so neighbours in the result are neighbours on the lane whatever
  // the order of placing.
  std::vector<TrafficVehicle*> CarsOnLane(int lane) const {
    std::vector<TrafficVehicle*> cars;
    for (auto* c : record.out)
      if (c->laneIndex == lane) cars.push_back(c);
    std::sort(cars.begin(), cars.end(),
              [](auto* a, auto* b) { return a->initialWaypointIndex < b->initialWaypointIndex; });
    return cars;
  }

  engine::testing::TempDir resources;
  std::unique_ptr<roads::RoadData> road;
  roads::TrafficVehicleData model;
  // A single model of type 1 unless a test replaces the list before building its spawner.
  std::vector<const roads::TrafficVehicleData*> models{&model};
  roads::TrafficSystemLevelData level;
  FakePath path;
  // The spawner's source writes here while the world ends, so the destructor resets the world in
  // its body, before the members are destroyed.
  SourceRecord record;
  FakeSource* source = nullptr;  // the spawner's until it clears
};

// The player stands at waypoint 20 and each of the two lanes asks for 5 cars, hence 10 in all
// after the first pass.
TEST_F(TrafficSpawnerTest, TheFirstPassFillsEveryLaneAheadOfThePlayer) {
  level.trafficRoads.emplace_back(RoadRecord({54, 72}, {1, 1}));
  auto* sp = MakeSpawner({road.get()}, {&level.trafficRoads[0]->segments[0]});
  ASSERT_TRUE(sp->IsInitialized());
  sp->StartSpawning();
  EXPECT_EQ(sp->CurrentSpawnOffset().WaypointCount(), 30);
  ASSERT_EQ(sp->ActiveVehicleCount(), 10);
  EXPECT_EQ(sp->SpawnedCount(), 10);

  // Lane 0 runs the player's way: from 30 waypoints ahead (+2 for the first car), gaps 8..10.
  auto lane0 = CarsOnLane(0);
  ASSERT_EQ(lane0.size(), 5u);
  // 20 + 30 + 2 = 52 is where the first car's stretch begins, and the car stands midway along it,
  // so never before 52.
  EXPECT_GE(lane0[0]->initialWaypointIndex, 52);
  for (std::size_t i = 1; i < lane0.size(); ++i) {
    // Each car stands in the middle of its own stretch, so two neighbours are half of each stretch
    // apart: stretches of 8 and 10 put them 4 + 5 = 9 apart. The bounds leave one waypoint of
    // slack on either side.
    const int gap = lane0[i]->initialWaypointIndex - lane0[i - 1]->initialWaypointIndex;
    EXPECT_GE(gap, 7);
    EXPECT_LE(gap, 11);
  }
  // Five stretches of at most 10 from 52 put the last car at 52 + 40 + 5 = 97 at the latest, well
  // inside this bound.
  EXPECT_LE(lane0.back()->initialWaypointIndex, 110);
  // The slot holds the lane speed times 0.277778, so 54 becomes 15.
  EXPECT_NEAR(sp->RoadMovements()[0]->SlotSpeed(lane0[0]->vehicleIndex), 54 * 0.277778f, 1e-3f);
  // Lane 1 runs against it: its cars stand ahead of the player too.
  for (auto* c : CarsOnLane(1)) {
    // Positions are compared because indices on this lane fall as they run ahead of the player. He
    // stands at z 40, so the cars must lie between 90 and 222.
    EXPECT_GT(c->GetTransform()->Position().z, path.PathPosition().z + 50.0f);
    EXPECT_LE(c->GetTransform()->Position().z, path.PathPosition().z + 182.0f);
  }
}

TEST_F(TrafficSpawnerTest, PassesRunEverySecondWithTheLaterOffset) {
  level.trafficRoads.emplace_back(RoadRecord({54, 72}, {1, 1}));
  auto* sp = MakeSpawner({road.get()}, {&level.trafficRoads[0]->segments[0]});
  sp->StartSpawning();
  // Just short of the one-second period: the only pass so far is the one StartSpawning ran, which
  // used the initial offset.
  Seconds(0.9);
  EXPECT_EQ(sp->CurrentSpawnOffset().WaypointCount(), 30);
  // 1.1 seconds in total, so the timer has fired once and the pass used the later offset.
  Seconds(0.2);
  EXPECT_EQ(sp->CurrentSpawnOffset().WaypointCount(), 70);
}

TEST_F(TrafficSpawnerTest, CarsLeftBehindOrFarAheadOrOffTheRoadAreReturned) {
  level.trafficRoads.emplace_back(RoadRecord({54, 72}, {1, 1}));
  auto* sp = MakeSpawner({road.get()}, {&level.trafficRoads[0]->segments[0]});
  sp->StartSpawning();
  ASSERT_EQ(sp->ActiveVehicleCount(), 10);
  movement::TrafficRoadMovement* movement = sp->RoadMovements()[0];
  // One far ahead (more than 135 waypoints) and one knocked 30 m off its lane.
  auto* ahead = source->GetVehicle(&model);
  // Added straight to the movement, past the spawner, so these two count as active on the road but
  // not in SpawnedCount.
  ASSERT_TRUE(movement->AddVehicle(ahead, 0, 300, 54));
  auto* lost = source->GetVehicle(&model);
  ASSERT_TRUE(movement->AddVehicle(lost, 0, 200, 54));
  lost->vehicleRigidbody->SetPosition(lost->vehicleRigidbody->Position() + Vector3(30, 0, 0));
  // The movement needs physics steps to notice that the car has left its lane; the assertion below
  // makes sure it did before the pass relies on it.
  Steps(2);
  ASSERT_FALSE(lost->isFollowingRoad);
  sp->RunSpawnPass();
  EXPECT_EQ(std::count(record.out.begin(), record.out.end(), ahead), 0);
  EXPECT_EQ(std::count(record.out.begin(), record.out.end(), lost), 0);
  // Both lanes still hold the 5 cars they ask for, so this pass takes two away and adds none.
  EXPECT_EQ(sp->DespawnedCount(), 2);
  // The player drives on: every car now more than 10 waypoints behind goes.
  path.waypoint = 250;
  sp->RunSpawnPass();
  // The threshold is waypoint 250 - 10 = 240, or z 480. Cars this same pass placed further ahead
  // must meet it as well.
  for (auto* c : record.out) EXPECT_GT(c->GetTransform()->Position().z, 2.0f * 240);
  // The 2 from before plus the 10 of the first pass, on both lanes.
  EXPECT_EQ(sp->DespawnedCount(), 12);
  EXPECT_EQ(static_cast<int>(record.out.size()), sp->ActiveVehicleCount());
}

TEST_F(TrafficSpawnerTest, AFullRoadLogsTheLimitAndTakesNoCarItCannotPlace) {
  // Written before the spawner is built, because Initialize copies the limit.
  WriteConfig(4);
  level.trafficRoads.emplace_back(RoadRecord({54, 72}, {1, 1}));
  auto* sp = MakeSpawner({road.get()}, {&level.trafficRoads[0]->segments[0]});
  sp->StartSpawning();
  EXPECT_EQ(sp->ActiveVehicleCount(), 4);
  EXPECT_EQ(record.out.size(), 4u);  // no car left taken and unplaced
  // Lane 0 asks for 5 and fills the 4 slots. Its fifth attempt must stop before asking the source
  // for a car, or this would read 5. Lane 1 then finds the road full and logs the limit.
  EXPECT_EQ(record.taken, 4);
  EXPECT_TRUE(log.Contains(LogType::Error, "Max vehicle spawned count(4) reached! No vehicles will be spawned"));
}

// Road 0 is null but still has a record and a segment, so an entry dropped anywhere would shift
// road 1 onto the first record.
TEST_F(TrafficSpawnerTest, ARoadThatFailedToLoadKeepsTheOthersOnTheirOwnRecords) {
  level.trafficRoads.emplace_back(RoadRecord({54, 54}, {1, 1}));
  level.trafficRoads.emplace_back(RoadRecord({90, 90}, {1, 1}));
  auto* sp =
      MakeSpawner({nullptr, road.get()}, {&level.trafficRoads[0]->segments[0], &level.trafficRoads[1]->segments[0]});
  sp->StartSpawning();
  ASSERT_EQ(sp->RoadMovements().size(), 2u);
  EXPECT_EQ(sp->RoadMovements()[0], nullptr);
  ASSERT_NE(sp->RoadMovements()[1], nullptr);
  ASSERT_GT(sp->ActiveVehicleCount(), 0);
  for (auto* c : record.out) {
    EXPECT_EQ(c->trafficRoadIndex, 1);
    // 90 times 0.277778 is 25; the first record's 54 would give 15.
    EXPECT_NEAR(sp->RoadMovements()[1]->SlotSpeed(c->vehicleIndex), 25.0f, 1e-3f);
  }
}

TEST_F(TrafficSpawnerTest, ClearReturnsEveryCarAndEndsThePools) {
  level.trafficRoads.emplace_back(RoadRecord({54, 72}, {1, 1}));
  auto* sp = MakeSpawner({road.get()}, {&level.trafficRoads[0]->segments[0]});
  sp->StartSpawning();
  ASSERT_EQ(record.out.size(), 10u);
  sp->Clear();
  // Checked through the record, since the source itself is gone after Clear.
  EXPECT_TRUE(record.out.empty());
  EXPECT_TRUE(record.released);
  EXPECT_TRUE(sp->RoadMovements().empty());
  EXPECT_FALSE(sp->IsSpawning());
  // A second Clear must find nothing left to do, and the time that follows must not start a pass.
  sp->Clear();
  Seconds(2.0);
  EXPECT_EQ(sp->ActiveVehicleCount(), 0);
}

TEST_F(TrafficSpawnerTest, ALaneWithoutLoadedModelsLogsEveryMissingCar) {
  // The only model is of type 1, so lane 1, which permits type 2, has nothing to draw from.
  level.trafficRoads.emplace_back(RoadRecord({54, 72}, {1, 2}, 3));
  auto* sp = MakeSpawner({road.get()}, {&level.trafficRoads[0]->segments[0]});
  EXPECT_TRUE(sp->RuntimeRoads()[0]._lanesData[1].permittedTrafficVehicleTypes.empty());
  sp->StartSpawning();
  EXPECT_EQ(CarsOnLane(0).size(), 3u);
  // Lane 1 asks for 3 cars and one pass has run: each attempt logs the failed draw and then the
  // car that was not found.
  EXPECT_EQ(log.CountContaining("Failed to select a random TrafficVehicle."), 3);
  EXPECT_EQ(log.CountContaining("Random vehicle not found to spawn. trafficRoadIndex: 0 laneIndex: 1"), 3);
}

TEST_F(TrafficSpawnerTest, ASegmentEntryForALaneTheRoadLacksIsSaidOnceAndTheOthersStillFill) {
  // Hides the fixture's member of the same name for this test; this one is level data, not the
  // source's record.
  auto record = RoadRecord({54, 72}, {1, 1}, 3);
  record.segments[0].laneProperties[1].laneIndex = 2;  // the road has lanes 0 and 1
  level.trafficRoads.emplace_back(record);
  auto* sp = MakeSpawner({road.get()}, {&level.trafficRoads[0]->segments[0]});
  sp->StartSpawning();
  // Each pass meets the bad entry again, so the single message shows that the spawner remembers
  // it.
  Seconds(2.5);  // two more passes
  EXPECT_EQ(log.CountContaining("[TrafficSpawner] traffic road 0 (Highway): segment entry 1 names lane 2, but the road "
                                "has 2 lanes; that entry spawns nothing"),
            1);
  EXPECT_EQ(CarsOnLane(0).size(), 3u);
  // The only other entry now names lane 2, so none asks for cars on lane 1.
  EXPECT_TRUE(CarsOnLane(1).empty());
}

TEST_F(TrafficSpawnerTest, ModelsAreWeightedByTheirTypesChance) {
  roads::TrafficVehicleData van, truck, truck2;
  van._vehicleType = roads::TrafficVehicleType(1);
  truck._vehicleType = roads::TrafficVehicleType(2);
  truck2._vehicleType = roads::TrafficVehicleType(2);
  // Set before MakeSpawner, which copies the list into the source.
  models = {&van, &truck, &truck2};
  auto record = RoadRecord({54, 72}, {1, 1});
  auto& permitted = record.lanes[0].permittedTrafficVehicleTypes;
  permitted[0].chanceOfSpawning = 50;
  roads::TrafficLaneLevelData::PermittedTrafficVehicleType trucks;
  trucks.vehicleType = roads::TrafficVehicleType(2);
  trucks.chanceOfSpawning = 25;
  permitted.push_back(trucks);
  level.trafficRoads.emplace_back(record);
  auto* sp = MakeSpawner({road.get()}, {&level.trafficRoads[0]->segments[0]});
  const auto& lane = sp->RuntimeRoads()[0]._lanesData[0];
  ASSERT_EQ(lane.spawnableVehicles.size(), 3u);
  // Each model carries the whole chance of its type: van 50, then each truck 25, giving running
  // sums of 50, 75 and 100. Two truck models therefore weigh as much as the one van.
  EXPECT_EQ(lane.cumulativeWeightsForSpawn, (std::vector<float>{50, 75, 100}));
  int vans = 0;
  for (int i = 0; i < 2000; ++i) vans += sp->SelectRandomVehicleType(0, 0) == &van ? 1 : 0;
  // With 2000 draws at one half the standard deviation is about 0.011, so 0.05 leaves more than
  // four of them.
  EXPECT_NEAR(vans / 2000.0, 0.5, 0.05);
}

// Tries the same spawner three ways: never initialised, without a main road and without a player
// path. None of them may leave it able to spawn.
TEST_F(TrafficSpawnerTest, ASpawnerThatDidNotInitialiseStaysIdle) {
  auto* idle = GameObject::Create("TrafficManager")->AddComponent<TrafficSpawner>();
  idle->StartSpawning();
  EXPECT_FALSE(idle->IsSpawning());

  spawner::TrafficSpawnerContext noMainRoad;
  auto task = idle->Initialize(std::move(noMainRoad));
  ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
  EXPECT_TRUE(log.Contains(LogType::Error, "Invalid road data"));

  spawner::TrafficSpawnerContext noPath;
  noPath.mainRoadLoaded = true;
  noPath.trafficRoads = {road.get()};
  noPath.vehicleSource = std::make_unique<FakeSource>(models, record);
  auto task2 = idle->Initialize(std::move(noPath));
  ASSERT_TRUE(FramesUntil([&] { return task2.IsCompleted(); }));
  EXPECT_TRUE(log.Contains(LogType::Error, "VehiclePathBehaviour component not found on vehicle"));
  idle->HandleLevelLoaded();
  Seconds(1.5);
  EXPECT_FALSE(idle->IsSpawning());
  EXPECT_EQ(idle->ActiveVehicleCount(), 0);
}

TEST_F(TrafficSpawnerTest, NewCarsKeepClearOfCarsWithoutBodies) {
  WriteConfig(200);
  // A density of 0 lets the first pass run without placing a car, which uses up the initial
  // offset.
  level.trafficRoads.emplace_back(RoadRecord({54, 72}, {1, 1}, 0));
  auto* sp = MakeSpawner({road.get()}, {&level.trafficRoads[0]->segments[0]});
  sp->StartSpawning();  // nothing asked yet; later passes place from 70 waypoints ahead
  ASSERT_EQ(sp->ActiveVehicleCount(), 0);
  movement::TrafficRoadMovement* movement = sp->RoadMovements()[0];
  // The only racer is far away: every car of the road leaves the physics scene.
  Transform* racer = GameObject::Create("FarRacer")->GetTransform();
  racer->SetPosition(Vector3(0, 0, -5000));
  movement->SetObserver(racer);
  std::vector<TrafficVehicle*> unseen;
  for (int w : {95, 115, 135}) {
    auto* car = source->GetVehicle(&model);
    ASSERT_TRUE(movement->AddVehicle(car, 0, w, 54));
    unseen.push_back(car);
  }
  // A step lets the movement take the cars' bodies out now that the observer is far off.
  Steps(1);
  for (auto* car : unseen) ASSERT_TRUE(movement->SlotIsOutOfReach(car->vehicleIndex));

  // The spawner reads the density through a pointer to this very segment, so the next pass sees
  // the change. The three cars already there count towards the 30.
  level.trafficRoads[0]->segments[0].laneProperties[0].trafficDensity = 30;
  sp->RunSpawnPass();
  int placed = 0;
  for (auto* car : CarsOnLane(0)) {
    // The three cars put there by hand are on the lane too and are not what is being measured.
    if (std::find(unseen.begin(), unseen.end(), car) != unseen.end()) continue;
    ++placed;
    for (auto* other : unseen)
      EXPECT_GE(Vec3::Distance(car->GetTransform()->Position(), other->GetTransform()->Position()), 4.4f)
          << "placed at waypoint " << car->initialWaypointIndex << " beside the car at " << other->initialWaypointIndex;
  }
  EXPECT_GT(placed, 0);  // the stretches between them still take cars
}

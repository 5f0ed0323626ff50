/*
 * Checks the traffic content and the provider that turns it into pooled cars. The provider tests
 * keep one order: load the vehicle data, build the pools, take cars, let frames run so their
 * behaviours start, and release the provider at the end. Most of them use a shipped level; one
 * writes a small content folder of its own to include a broken model. The last two need no
 * provider and check how ids and vehicle types are looked up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/types/types.h"
#include "core/level/level_data.h"
#include "engine/assets/addressables.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/testing/world_fixture.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/pooling/independent_pool_manager.h"
#include "traffic/roads/road_data.h"
#include "traffic/roads/traffic_vehicle_data.h"
#include "traffic/vehicles/advanced_traffic_vehicle_provider.h"
#include "traffic/vehicles/traffic_body_behaviour.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "tools/content_gen/tests/game_content_fixture.h"
#include "traffic/vehicles/traffic_vehicle_sensor_behaviour.h"
#include "traffic/vehicles/traffic_vehicle_suspension_behaviour.h"
#include "vehicle/detection/detection.h"

using namespace engine;
using traffic::roads::TrafficVehicleData;
using traffic::roads::TrafficVehicleTypes;
using traffic::vehicles::AdvancedTrafficVehicleProvider;
using traffic::vehicles::TrafficVehicle;

namespace {

class TrafficContent : public content_test::GameContentFixture {
 protected:
  // The base constructor has already named layers 8 and 9. Its destructor resets the whole table,
  // so this name needs no clean-up here.
  TrafficContent() { Layers::SetName(10, "TrafficVehicle"); }

  // Runs frames until the task is done and only then asks for its result. It takes a reference, so
  // callers keep the task in a variable. A failed ASSERT leaves this method, not the calling test.
  void Await(engine::Task<>& task) {
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    task.Result();
  }
};

}  // namespace

// Follows a level's references down to models, roads, lanes and segments, then checks that the
// segments tile the lanes of the main road. Three levels are tried, and SCOPED_TRACE names the one
// that failed.
TEST_F(TrafficContent, EveryLevelCarriesLaneSpeedsDensitiesAndAtLeastThreeModels) {
  for (const char* name : {"Levels/Progression_0", "Levels/Progression_1", "Levels/Loop_2"}) {
    SCOPED_TRACE(name);
    auto* level = Load<core::level::LevelData>(name);
    ASSERT_NE(level, nullptr);
    const auto& models = level->map->trafficSystemGameMapData.spawnableTrafficVehicles;
    EXPECT_GE(models.size(), 3u);
    std::set<int> types;
    for (const auto& ref : models) {
      auto* data = Load<TrafficVehicleData>(ref.RuntimeKey());
      ASSERT_NE(data, nullptr);
      EXPECT_TRUE(traffic::roads::DefinitionOf(data->VehicleType()).has_value());
      types.insert(data->VehicleType().Id());
    }
    // The set holds type ids, so several models may share a type; three different types must still
    // turn up.
    EXPECT_EQ(types.size(), 3u);
    auto* mainRoad = Load<traffic::roads::RoadData>(level->roadDataField.roadData.RuntimeKey());
    ASSERT_NE(mainRoad, nullptr);
    // Lane 2 has to be an oncoming one, because the last check in this loop relies on its
    // waypoints running against the race.
    ASSERT_EQ(mainRoad->lanes[2].direction, traffic::roads::LaneDirection::Backward);
    const auto& roads = level->trafficSystemLevelData.trafficRoads;
    ASSERT_EQ(roads.size(), 2u);
    for (const auto& road : roads) {
      ASSERT_TRUE(road.has_value());
      auto* data = Load<traffic::roads::RoadData>(road->trafficRoadDataField.roadData.RuntimeKey());
      ASSERT_NE(data, nullptr);
      // Lane settings are matched to the road's lanes by position, so both lists need the same
      // length.
      ASSERT_EQ(static_cast<int>(road->lanes.size()), data->lanes.size());
      for (const auto& lane : road->lanes) {
        EXPECT_GT(lane.laneSpeed, 40);
        EXPECT_EQ(lane.permittedTrafficVehicleTypes.size(), 3u);
      }
      ASSERT_GT(road->segments.size(), 3u);
      // The player's main-road lane picks the entry: on every lane, oncoming ones included, each
      // waypoint lies in exactly one segment.
      const int mainLanes = mainRoad->lanes.size();
      for (int k = 0; k < mainLanes; ++k) {
        SCOPED_TRACE("main lane " + std::to_string(k));
        // One counter for each waypoint of this lane. Each segment adds 1 to the waypoints it
        // covers, so a gap stays at 0 and an overlap reaches 2.
        std::vector<int> cover(static_cast<std::size_t>(mainRoad->lanes[k].WaypointCount()), 0);
        for (const auto& segment : road->segments) {
          // A segment has one entry for each lane of the main road, not of the traffic road; the
          // index k below depends on that.
          ASSERT_EQ(static_cast<int>(segment.laneProperties.size()), mainLanes);
          const auto& p = segment.laneProperties[static_cast<std::size_t>(k)];
          EXPECT_EQ(p.laneIndex, k);
          EXPECT_GE(p.trafficDensity, 3);
          ASSERT_GE(p.startWaypointIndex, 0);
          // The end is exclusive and may equal the number of waypoints. Together with the check of
          // the start, this keeps the counting loop inside the vector.
          ASSERT_LE(p.endWaypointIndex, static_cast<int>(cover.size()));
          for (int w = p.startWaypointIndex; w < p.endWaypointIndex; ++w) ++cover[static_cast<std::size_t>(w)];
        }
        // For 10 waypoints, segments 0 to 4 and 4 to 10 leave ten ones and pass. With 0 to 5 and 4
        // to 10, waypoint 4 is counted twice and only nine ones are left.
        EXPECT_EQ(std::count(cover.begin(), cover.end(), 1), static_cast<long>(cover.size()));
      }
      // Along the race the first segment starts at the start of the race lane and, on an
      // oncoming lane, at the end of that lane.
      const auto& first = road->segments.front().laneProperties;
      EXPECT_EQ(first[0].startWaypointIndex, 0);
      // Waypoints of lane 2 run the other way, so the first segment along the race holds the
      // highest indices there.
      EXPECT_EQ(first[2].endWaypointIndex, mainRoad->lanes[2].WaypointCount());
    }
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// Follows cars through their whole life in the pool: taken, given back one at a time, and
// collected together when the provider is released.
TEST_F(TrafficContent, TheProviderPoolsEachModelAndTakesEveryCarBackAtTheEnd) {
  auto* level = Load<core::level::LevelData>("Levels/Progression_0");
  ASSERT_NE(level, nullptr);
  auto* scope = GameObject::Create("LevelScope");
  auto provider = std::make_unique<AdvancedTrafficVehicleProvider>();
  auto load = provider->LoadTrafficVehicleData(&level->map->trafficSystemGameMapData, scope);
  // The vehicle data must be complete before the pools are asked for, since there is one pool for
  // each loaded model.
  Await(load);
  ASSERT_EQ(provider->LoadedVehicleData().size(), 4u);
  auto pools = provider->LoadVehiclesForPool();
  Await(pools);
  ASSERT_EQ(provider->RegisteredPoolIds().size(), 4u);

  std::vector<TrafficVehicle*> cars;
  for (const auto* model : provider->LoadedVehicleData()) {
    TrafficVehicle* car = provider->GetVehicle(model);
    ASSERT_NE(car, nullptr) << model->Name();
    // The car must point at the very data object it was asked for, not at an equal one.
    EXPECT_EQ(car->VehicleData(), model);
    EXPECT_EQ(car->GetGameObject()->Layer(), Layers::NameToLayer("TrafficVehicle"));
    cars.push_back(car);
  }
  // Behaviours start in the frame loop, so the materials and sensors checked next are not expected
  // before these frames.
  Frames(2);
  for (auto* car : cars) {
    auto* body = car->GetBehaviour<traffic::vehicles::TrafficBodyBehaviour>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->bodyMaterial.Get(), nullptr);  // a copy of its own, coloured from its table
    EXPECT_NE(car->GetBehaviour<traffic::vehicles::TrafficVehicleSensorBehaviour>(), nullptr);
    EXPECT_NE(car->vehicleRigidbody.Get(), nullptr);
    auto* detectable = car->GetComponent<vehicle::detection::VehicleDetectable>();
    ASSERT_NE(detectable, nullptr);
    EXPECT_EQ(detectable->Type(), vehicle::detection::VehicleDetectableType::TrafficVehicle);
    EXPECT_NE(detectable->Collider(), nullptr);
  }
  // The second car of a model is another instance of the same pool.
  TrafficVehicle* again = provider->GetVehicle(provider->LoadedVehicleData()[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, cars[0]);
  provider->ReturnVehicle(again);
  EXPECT_FALSE(again->GetGameObject()->ActiveSelf());
  // Four cars were taken in the loop and a fifth after it, so giving one back leaves four in use.
  EXPECT_EQ(provider->VehiclesInUse(), 4);

  // The race ends with cars still on the road: none of them stays behind.
  std::vector<Ref<TrafficVehicle>> handles(cars.begin(), cars.end());
  // Taken now, because the list is empty after the release and has no first element any more.
  const TrafficVehicleData* firstModel = provider->LoadedVehicleData()[0];
  provider->SetReleased(true);
  Frames(1);
  EXPECT_EQ(provider->VehiclesInUse(), 0);
  for (const auto& car : handles) EXPECT_EQ(car.Get(), nullptr);
  EXPECT_TRUE(provider->IsReleased());
  EXPECT_TRUE(provider->LoadedVehicleData().empty());
  // A released provider hands out no cars, even for a model that it served before.
  EXPECT_EQ(provider->GetVehicle(firstModel), nullptr);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// Cars of one model share their model's picture under paint copies of their own, so a model's
// traffic stays one instanced draw whatever colours its cars take.
TEST_F(TrafficContent, PooledCarsOfOneModelSampleOneSharedPictureUnderTheirOwnPaint) {
  auto* level = Load<core::level::LevelData>("Levels/Progression_0");
  ASSERT_NE(level, nullptr);
  auto* scope = GameObject::Create("LevelScope");
  auto provider = std::make_unique<AdvancedTrafficVehicleProvider>();
  auto load = provider->LoadTrafficVehicleData(&level->map->trafficSystemGameMapData, scope);
  Await(load);
  auto pools = provider->LoadVehiclesForPool();
  Await(pools);
  ASSERT_FALSE(provider->LoadedVehicleData().empty());
  const TrafficVehicleData* model = provider->LoadedVehicleData()[0];
  std::vector<TrafficVehicle*> cars;
  // Three cars are held at once, so the pool has to give three different instances and cannot pass
  // the same one round.
  for (int i = 0; i < 3; ++i) cars.push_back(provider->GetVehicle(model));
  Frames(2);
  const engine::render::Texture* picture = nullptr;
  for (TrafficVehicle* car : cars) {
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->model.Get(), nullptr);
    auto* body = car->model->GetGameObject()->GetComponent<engine::render::Renderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->ModelTexture(), nullptr) << model->Name();
    // The first car's picture becomes the measure for the rest. The comparison is by address: an
    // equal copy would be a different texture and would fail.
    if (!picture) picture = body->ModelTexture();
    EXPECT_EQ(body->ModelTexture(), picture);
    auto* paint = car->GetBehaviour<traffic::vehicles::TrafficBodyBehaviour>()->bodyMaterial.Get();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(body->SharedMaterial(), paint);
    // The paint is a separate material for the car, yet the texture found after resolving must
    // still be the model's shared picture.
    EXPECT_EQ(body->ResolvedProperties(0).GetTexture("_MainTex"), picture);
  }
  provider->SetReleased(true);
  Frames(1);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// The world's teardown may end the level scope's object before the spawner that still returns
// its cars: the models are the provider's until it is released, whatever goes first.
TEST_F(TrafficContent, TheModelsLastUntilTheProviderIsReleasedNotUntilTheLevelScopeGoes) {
  auto* level = Load<core::level::LevelData>("Levels/Progression_0");
  ASSERT_NE(level, nullptr);
  const auto& references = level->map->trafficSystemGameMapData.spawnableTrafficVehicles;
  // Counts how many of the map's references the loader holds at this moment. The loader's table is
  // static, so the number can be read again after the provider has let go.
  const auto loadedModels = [&references] {
    int n = 0;
    for (const auto& reference : references)
      n += static_cast<int>(foundation::loader::AddressableLoader::LoadedHandlers().count(reference.RuntimeKey()));
    return n;
  };
  auto* scope = GameObject::Create("LevelScope");
  auto provider = std::make_unique<AdvancedTrafficVehicleProvider>();
  auto load = provider->LoadTrafficVehicleData(&level->map->trafficSystemGameMapData, scope);
  Await(load);
  auto pools = provider->LoadVehiclesForPool();
  Await(pools);
  ASSERT_EQ(loadedModels(), 4);
  const TrafficVehicleData* model = provider->LoadedVehicleData()[0];
  // The id is kept as a plain number, to be compared with what the car's data reports once the
  // scope is gone.
  const int id = model->UniqueId();
  TrafficVehicle* car = provider->GetVehicle(model);
  ASSERT_NE(car, nullptr);

  // Only the scope goes here. The provider was given it when loading, yet the models must stay,
  // because the car still points at its data.
  Object::Destroy(scope);
  Frames(1);
  EXPECT_EQ(loadedModels(), 4);
  ASSERT_EQ(car->VehicleData(), model);
  EXPECT_EQ(car->VehicleData()->UniqueId(), id);

  // The raw pointer may not be followed after the release, so a handle is made first to see the
  // car disappear.
  Ref<TrafficVehicle> handle(car);
  provider->SetReleased(true);
  Frames(1);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(loadedModels(), 0);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

namespace {

// A traffic model and its template in a content folder of their own; the body picker points at
// material slot `bodySlot` of a body that has one material.
void WriteModel(const engine::testing::TempDir& dir, const std::string& name,
                [[maybe_unused]] const std::string& dataGuid, const std::string& templateGuid, int bodySlot) {
  // The data asset names its template by guid, so the same guid must stand in the catalog. It has
  // type 1 and a single colour with chance 1.
  engine::testing::WriteFile(dir.Path() / (name + ".json"), R"({"$type":"Traffic.Roads.TrafficVehicleData","name":")" +
                                                                name + R"(","vehicleTemplateReference":")" +
                                                                templateGuid +
                                                                R"(","_vehicleType":{"_id":1},
      "_colors":[{"color":{"r":1,"g":0,"b":0,"a":1},"chance":1}]})");
  // References inside the template are paths that begin with the model's name, such as
  // "Good/Body". The body has one material, so slot 0 is valid and slot 1 lies past the end.
  engine::testing::WriteFile(dir.Path() / (name + "_Template.json"), R"({"name":")" + name + R"(",
    "components":[{"$type":"Engine.Physics.Rigidbody"},
      {"$type":"Engine.Physics.BoxCollider","_size":{"x":1.8,"y":1.4,"z":4.4}},
      {"$type":"Traffic.Vehicles.TrafficVehicle","vehicleRigidbody":{"$ref":")" +
                                                                         name + R"("},"model":{"$ref":")" + name +
                                                                         R"(/Body"}}],
    "children":[
      {"name":"Body","components":[{"$type":"Engine.Render.Renderer","_mesh":"box 1.8x1.4x4.4",
        "_materials":[{"color":{"r":1,"g":1,"b":1,"a":1}}]}]},
      {"name":"Behaviours","children":[
        {"name":"TrafficBodyBehaviour","components":[{"$type":"Traffic.Vehicles.TrafficBodyBehaviour",
          "body":[{"renderer":{"$ref":")" + name + R"(/Body"},"materialIndex":)" +
                                                                         std::to_string(bodySlot) + R"(}]}]},
        {"name":"TrafficVehicleSuspensionBehaviour","components":[{"$type":"Traffic.Vehicles.TrafficVehicleSuspensionBehaviour"}]}]}],
    "layer":"TrafficVehicle"})");
}

}  // namespace

// Puts a usable and an unusable model side by side, to show that the bad one is left out with one
// error and the good one still drives.
TEST_F(TrafficContent, AModelWhoseFirstBodyCannotBePickedGetsNoPoolAndNoCar) {
  engine::testing::TempDir content;
  WriteModel(content, "Good", "a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1", "b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2", 0);
  WriteModel(content, "Broken", "c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3", "d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4", 1);
  // The guids here, in the WriteModel calls and in the map's list below have to agree, since they
  // are the only link between them.
  engine::testing::WriteFile(content.Path() / "catalog.json", R"({"entries":[
    {"address":"TrafficVehicles/Good","guid":"a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1","file":"Good.json","type":"DataAsset"},
    {"address":"TrafficVehicles/Good_Template","guid":"b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2","file":"Good_Template.json","type":"Prefab"},
    {"address":"TrafficVehicles/Broken","guid":"c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3","file":"Broken.json","type":"DataAsset"},
    {"address":"TrafficVehicles/Broken_Template","guid":"d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4","file":"Broken_Template.json","type":"Prefab"}]})");
  engine::assets::Addressables::SetContentRoot(content.Str());
  traffic::roads::TrafficSystemGameMapData map;
  map.spawnableTrafficVehicles.emplace_back("a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1");
  map.spawnableTrafficVehicles.emplace_back("c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3");

  auto provider = std::make_unique<AdvancedTrafficVehicleProvider>();
  auto load = provider->LoadTrafficVehicleData(&map, GameObject::Create("LevelScope"));
  Await(load);
  // Both models load: the data of the broken one is in order, and its fault shows only when the
  // pools are built from the templates.
  ASSERT_EQ(provider->LoadedVehicleData().size(), 2u);
  auto pools = provider->LoadVehiclesForPool();
  Await(pools);
  EXPECT_EQ(provider->RegisteredPoolIds().size(), 1u);
  EXPECT_EQ(log.CountContaining("[AdvancedTrafficVehicleProvider] the template of Broken has an invalid body[0]; "
                                "its cars are left out"),
            1);
  const TrafficVehicleData* good = provider->LoadedVehicleData()[0];
  const TrafficVehicleData* broken = provider->LoadedVehicleData()[1];
  // Confirms that the loaded list keeps the order of the map's references, which the two index
  // accesses above rely on.
  ASSERT_EQ(broken->Name(), "Broken");
  EXPECT_EQ(provider->GetVehicle(broken), nullptr);
  TrafficVehicle* car = provider->GetVehicle(good);
  ASSERT_NE(car, nullptr);
  Frames(2);
  auto* suspension = car->GetBehaviour<traffic::vehicles::TrafficVehicleSuspensionBehaviour>();
  ASSERT_NE(suspension, nullptr);
  EXPECT_TRUE(suspension->IsInitialized());
  // The message about the broken template is the one error expected, so this test asks for 1 where
  // the others ask for 0.
  EXPECT_EQ(log.Count(LogType::Error), 1);
  provider->SetReleased(true);
}

// A pooled car of the shipped content, its behaviours started by the frame loop, is touched by
// the player's body: even a slow contact takes it off its lane (the suspension's own rule; the
// car's own needs 4 m/s), and a fast one with a non-vehicle body does not.
TEST_F(TrafficContent, APooledCarLetsGoOfItsLaneAtTheSlowestTouchOfThePlayer) {
  auto* level = Load<core::level::LevelData>("Levels/Progression_0");
  ASSERT_NE(level, nullptr);
  auto provider = std::make_unique<AdvancedTrafficVehicleProvider>();
  auto load = provider->LoadTrafficVehicleData(&level->map->trafficSystemGameMapData, GameObject::Create("LevelScope"));
  Await(load);
  auto pools = provider->LoadVehiclesForPool();
  Await(pools);
  struct Case {
    const char* layer;
    float speed;
    bool letsGo;
  } cases[] = {{"PlayerVehicle", 3, true}, {"Default", 10, false}};
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layer);
    TrafficVehicle* car = provider->GetVehicle(provider->LoadedVehicleData()[0]);
    ASSERT_NE(car, nullptr);
    Frames(2);
    Seconds(5.1);  // past the grace of a new car
    auto* body = car->vehicleRigidbody.Get();
    ASSERT_NE(body, nullptr);
    // Without gravity, ten metres up and at rest, the car meets nothing but the body sent at it.
    body->SetUseGravity(false);
    body->SetPosition(Vector3(x, 10, 0));
    body->SetVelocity(Vector3(0));
    // Set by hand, so that a false value after the contact can only have come from the frames in
    // between.
    car->isFollowingRoad = true;

    GameObject* other = GameObject::Create("Other");
    other->SetLayer(Layers::NameToLayer(c.layer));
    // Same x and y as the car but 4 behind it, so moving along +z brings it straight into the car.
    other->GetTransform()->SetPosition(Vector3(x, 10, -4));
    other->AddComponent<physics::BoxCollider>(Vector3(1.8f, 1.4f, 4.4f));
    auto* push = other->AddComponent<physics::Rigidbody>();
    push->SetUseGravity(false);
    push->SetVelocity(Vector3(0, 0, c.speed));
    int contacts = 0;
    // Declared after contacts, so it is destroyed first and the handler cannot outlive the counter
    // it refers to.
    auto sub = car->OnTrafficCollisionEnter.SubscribeScoped([&](const physics::Collision&) { ++contacts; });
    // Must be an ASSERT: without a contact the second case would pass, because the car would
    // simply have gone on following its road.
    ASSERT_TRUE(FramesUntil([&] { return contacts > 0; }, 120));
    EXPECT_EQ(!car->isFollowingRoad, c.letsGo);
    // The next pair meets 20 further along x, away from the bodies that this case leaves in the
    // world.
    x += 20;
  }
  provider->SetReleased(true);
}

// The id has to follow the source key and not the name, or two models called "Sedan" would end up
// in one pool.
TEST_F(TrafficContent, ModelsThatShareANameStillGetPoolsOfTheirOwn) {
  TrafficVehicleData a, b;
  a.SetName("Sedan");
  b.SetName("Sedan");
  a.SetSourceKey("TrafficVehicles/Sedan");
  b.SetSourceKey("TrafficVehicles/Old/Sedan");
  EXPECT_NE(a.UniqueId(), b.UniqueId());
  TrafficVehicleData unkeyed;
  unkeyed.SetName("abc");
  // With just a name set, the id must equal this fixed number in each run, so a change in how ids
  // are made shows up here.
  EXPECT_EQ(unkeyed.UniqueId(), 1099313834);
}

// Id 0 means no type, so it gives neither a definition nor a valid one, even when it is given a
// name.
TEST_F(TrafficContent, TypeLookupsNeverResolveIdZero) {
  auto* types = TrafficVehicleTypes::Instance();
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->FindDefinition(0), nullptr);
  ASSERT_NE(types->FindDefinition(2), nullptr);
  // The text form is the name, a colon and the id.
  EXPECT_EQ(types->FindDefinition(2)->ToString(), "Van:2");
  EXPECT_FALSE(traffic::roads::TrafficVehicleTypeDefinition(0, "None").IsValid());
  EXPECT_TRUE(traffic::roads::TrafficVehicleTypeDefinition(3, "Truck").IsValid());
  // An id that is not in the table must be reported as absent, negative numbers included.
  EXPECT_FALSE(types->ContainsType(traffic::roads::TrafficVehicleType(-27415)));
  const auto& all = TrafficVehicleTypes::GetAllVehicleTypes();
  EXPECT_EQ(all.second, (std::vector<std::string>{"Car", "Van", "Truck"}));
  // Compares addresses: a second call must return the same object, so the reference kept in all
  // stays good.
  EXPECT_EQ(&TrafficVehicleTypes::GetAllVehicleTypes(), &all);
}

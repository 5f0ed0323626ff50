/*
 * Checks the generated content from both ends: committed files and catalog entries are compared
 * with what the generator returns now, then the same content is loaded and measured as scene
 * objects and road geometry. The tests that loop over maps load each scene additively, step frames
 * until its handle is done, look up root objects by name, and unload before the next layout, so
 * one map's cameras and volumes stay out of the next one's checks. The road tests need no scene
 * and read the road JSON straight from the source tree. Layer names and the motion blur switch are
 * reached through static accessors, so tests that change them reset them at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/assets/addressables.h"
#include "engine/assets/data_asset.h"
#include "engine/serialization/content_file.h"
#include "engine/core/layers.h"
#include "engine/testing/world_fixture.h"
#include "tools/content_gen/content_set.h"
#include "tools/content_gen/json_writer.h"
#include "tools/content_gen/road_generator.h"
#include "app/types/types.h"
#include "engine/vehiclekit/vehicle_tuning.h"
#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_features.h"
#include "services/contracts/graphics_quality.h"
#include "vehicle/gameplaycamera/vehicle_gameplay_camera.h"
#include "engine/animation/animator.h"
#include "engine/render/reflection_probe.h"
#include "services/effects/scene_movers.h"

using namespace engine;
using namespace tools::content_gen;
using traffic::roads::LaneData;
using traffic::roads::LaneDirection;
using traffic::roads::RoadData;

namespace {

// Returns null both when the file fails to load and when it holds another asset type. Only the
// first case records a failure here, with the loader's message, so callers assert on the result
// before using it.
std::unique_ptr<RoadData> LoadRoad(const std::string& name) {
  std::string error;
  auto asset = assets::LoadDataAssetFile(engine::testing::SourceDir() + "/content/roads/" + name + ".json", &error);
  EXPECT_NE(asset, nullptr) << error;
  auto* road = dynamic_cast<RoadData*>(asset.get());
  // Ownership moves only after the cast has succeeded: without release() both smart pointers would
  // delete the same object. When the cast gives null, `asset` keeps the object and destroys it on
  // return.
  if (road) asset.release();
  return std::unique_ptr<RoadData>(road);
}

// Distance in the ground plane from p to the polyline.
float GroundDistanceToLane(const Vector3& p, const LaneData& lane) {
  // Stays infinite for a lane with fewer than two waypoints, as the loop then never runs; an upper
  // bound on the distance fails in that case instead of passing by accident.
  float best = INFINITY;
  const Vector2 q(p.x, p.z);
  for (int i = 0; i + 1 < lane.WaypointCount(); ++i) {
    const Vector2 a(lane.laneWaypoints[i].x, lane.laneWaypoints[i].z);
    const Vector2 b(lane.laneWaypoints[i + 1].x, lane.laneWaypoints[i + 1].z);
    const Vector2 ab = b - a;
    // t is the foot of the perpendicular from q as a fraction of the segment, clamped so that a
    // point beyond an end is measured to that end. For a = (0,0), b = (2,0), q = (3,1): 6 / 4 =
    // 1.5 becomes 1, and the distance is 1.41 to b, not 1 to the endless line. The division needs
    // two waypoints that differ in the ground plane.
    const float t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    best = std::min(best, glm::length(q - (a + ab * t)));
  }
  return best;
}

class GeneratedContent : public engine::testing::WorldFixture {
 protected:
  // Runs before each test body, so the types are registered by the time a scene or asset is
  // loaded.
  GeneratedContent() { app::RegisterGameTypes(); }
};

}  // namespace

TEST_F(GeneratedContent, CommittedFilesMatchTheGenerator) {
  // Uses EXPECT inside the loop so that one run names every stale file, not just the first.
  for (const auto& file : BuildContentSet()) {
    EXPECT_EQ(engine::testing::ReadFile(engine::testing::SourceDir() + "/content/" + file.path), file.Text())
        << file.path << " is stale: run build/release/tools/content_gen/content_gen content";
  }
}

TEST_F(GeneratedContent, CatalogListsTheGeneratedAssetsBesideOthersEntries) {
  serialization::Json committed;
  std::string error;
  ASSERT_TRUE(serialization::ReadJsonFile(engine::testing::SourceDir() + "/content/catalog.json", committed, &error))
      << error;
  // The catalog also holds entries the generator does not own, so only its own are picked out. The
  // comparison is element by element: the same entries in another order count as stale too.
  std::vector<serialization::Json> generated;
  for (const auto& e : committed["entries"])
    if (IsGeneratedEntry(e)) generated.push_back(e);
  EXPECT_EQ(generated, CatalogEntries()) << "catalog is stale: run build/release/tools/content_gen/content_gen content";

  // Merging keeps entries of other folders in their order and replaces the generated ones.
  serialization::Json other = {{"address", "Sounds/Horn"}, {"file", "sounds/horn.json"}, {"type", "DataAsset"}};
  // An address in a generated folder that the generator no longer makes. With N current entries
  // the merge must give N + 1: `other` survives and this one is dropped, where keeping it would
  // give N + 2.
  serialization::Json stale = {{"address", "Roads/Old"}, {"file", "roads/old.json"}, {"type", "DataAsset"}};
  serialization::Json merged = MergeCatalog({{"entries", {other, stale}}});
  ASSERT_EQ(merged["entries"].size(), CatalogEntries().size() + 1);
  EXPECT_EQ(merged["entries"][0], other);
  // A GUID has to follow from the address alone. If it changed from run to run, regenerating would
  // break references that name assets by GUID.
  EXPECT_EQ(ContentGuid("Roads/Old"), ContentGuid("Roads/Old"));
  EXPECT_NE(ContentGuid("Roads/A"), ContentGuid("Roads/B"));
  EXPECT_EQ(ContentGuid("Roads/A").size(), 32u);
}

TEST_F(GeneratedContent, EveryGeneratedAddressLoads) {
  Layers::SetName(8, "Road");
  Layers::SetName(9, "PlayerVehicle");
  for (const auto& e : CatalogEntries()) {
    // The suffix "/Tuning" is itself 7 characters long, so the length check below asks for
    // something in front of it.
    const std::string address = e["address"];
    // A tuning is the vehicle kit's own file, read by the car as it is built.
    if (address.size() > 7 && address.ends_with("/Tuning")) {
      const std::string path = assets::Addressables::LocateFile(address);
      EXPECT_FALSE(path.empty()) << address;
      (void)vehiclekit::VehicleTuning::LoadFile(path);
      continue;
    }
    auto h = e["type"] == "Scene" ? assets::Addressables::LoadSceneAsync(address, LoadSceneMode::Additive)
                                  : assets::Addressables::LoadAssetAsync(address);
    // ASSERT, because the checks after it read the handle's outcome, which means nothing until the
    // load is done.
    ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); })) << address;
    EXPECT_TRUE(h.Succeeded()) << address << ": " << h.Error();
    // References name assets by GUID: the same load.
    if (e["type"] != "Scene") {
      auto byGuid = assets::Addressables::LoadAssetAsync(e["guid"].get<std::string>());
      ASSERT_TRUE(FramesUntil([&] { return byGuid.IsDone(); }));
      EXPECT_EQ(byGuid.Result(), h.Result()) << address;
    }
  }
  Layers::ResetToDefaults();
  // Catches errors logged along the way even when each handle reported success.
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// A level shows what its map scene holds, with or without a window: the road drawn where cars
// drive, a ground under all of it, a sun, the main camera and the race's vehicle camera.
TEST_F(GeneratedContent, EveryMapSceneShowsItsRoadAndCarriesTheRaceCameras) {
  Layers::SetName(8, "Road");
  for (const MapLayout& layout : DefaultMaps()) {
    SCOPED_TRACE(layout.name);
    auto h = assets::Addressables::LoadSceneAsync(MapSceneAddress(layout.name), LoadSceneMode::Additive);
    ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
    ASSERT_TRUE(h.Succeeded()) << h.Error();
    Frames(1);
    std::map<std::string, GameObject*> objects;
    // Holds root objects only, and a later root replaces an earlier one of the same name. The
    // count() check comes before any indexing because operator[] would quietly insert a null
    // pointer for a missing name.
    for (GameObject* go : h.Scene().GetScene()->GetRootGameObjects()) objects[go->Name()] = go;
    for (const char* name : {"Road", "Ground", "Sun", "Main Camera", "VehicleCamera"})
      ASSERT_TRUE(objects.count(name)) << name;

    auto* collider = objects["Road"]->GetComponent<physics::MeshCollider>();
    auto* road = objects["Road"]->GetComponent<render::Renderer>();
    ASSERT_NE(collider, nullptr);
    ASSERT_NE(road, nullptr);
    ASSERT_NE(road->GetMesh(), nullptr);
    // Equal vertex and index counts are a cheap sign that the drawn surface and the one cars drive
    // on come from the same mesh. More than 1000 indices means at least 334 triangles, which rules
    // out a simple placeholder.
    EXPECT_EQ(road->GetMesh()->Vertices().size(), collider->Vertices().size());
    EXPECT_EQ(road->GetMesh()->Indices().size(), collider->Indices().size());
    EXPECT_GT(collider->Indices().size(), 1000u);

    auto* ground = objects["Ground"]->GetComponent<render::Renderer>();
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->GetMesh(), nullptr);
    // Mesh bounds are local, so the ground's position is added to them, while the road's are taken
    // as they stand. The comparison therefore relies on a road at the origin and a ground that is
    // neither rotated nor scaled.
    const Vector3 at = objects["Ground"]->GetTransform()->Position();
    const Vector3 low = road->GetMesh()->BoundsMin(), high = road->GetMesh()->BoundsMax();
    EXPECT_LT(at.y, low.y);
    EXPECT_LE(at.x + ground->GetMesh()->BoundsMin().x, low.x);
    EXPECT_GE(at.x + ground->GetMesh()->BoundsMax().x, high.x);
    EXPECT_LE(at.z + ground->GetMesh()->BoundsMin().z, low.z);
    EXPECT_GE(at.z + ground->GetMesh()->BoundsMax().z, high.z);

    EXPECT_NE(objects["Sun"]->GetComponent<render::Light>(), nullptr);
    // Depends on the previous map being gone: with two maps loaded, the main camera found could
    // belong to the other one.
    EXPECT_EQ(camera::Camera::Main(), objects["Main Camera"]->GetComponent<camera::Camera>());
    EXPECT_NE(objects["VehicleCamera"]->GetComponent<camera::VirtualCamera>(), nullptr);
    EXPECT_NE(objects["VehicleCamera"]->GetComponent<vehicle::gameplaycamera::VehicleGameplayCamera>(), nullptr);
    auto unload = assets::Addressables::UnloadSceneAsync(h);
    ASSERT_TRUE(FramesUntil([&] { return unload.IsCompleted(); }));
  }
  Layers::ResetToDefaults();
}

// Low draws no post-processing pass; Medium grades; High and Ultra also blur, since the map's
// activator switches the feature on for its main camera.
TEST_F(GeneratedContent, EveryMapSceneGradesByQualityAndBlursOnlyAtHighAndUltra) {
  using services::contracts::QualityLevel;
  // `pass` tells whether the backend received a post-processing pass at all, `blurred` whether
  // that pass carried motion blur. The second is compared only when there is a pass, so for Low it
  // matters only if the first check has already failed.
  struct Case {
    QualityLevel level;
    bool pass;
    bool blurred;
  };
  const Case cases[] = {{QualityLevel::Low, false, false},
                        {QualityLevel::Medium, true, false},
                        {QualityLevel::High, true, true},
                        {QualityLevel::Ultra, true, true}};
  auto& quality = world->GetExtension<services::contracts::GraphicsQualityState>();
  auto* backend = world->GetExtension<render::RenderSystem>().BackendAs<render::NullRenderBackend>();
  ASSERT_NE(backend, nullptr);
  for (const MapLayout& layout : DefaultMaps()) {
    SCOPED_TRACE(layout.name);
    // Set without raising `changed`, so the map has to pick the level up by itself as it loads. It
    // also undoes the Ultra that the previous map's cases ended on.
    quality.level = QualityLevel::High;
    auto h = assets::Addressables::LoadSceneAsync(MapSceneAddress(layout.name), LoadSceneMode::Additive);
    ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
    ASSERT_TRUE(h.Succeeded()) << h.Error();
    Frames(2);
    ASSERT_TRUE(backend->LastPostProcess()) << "the level current at the load grades at once";
    for (const Case& c : cases) {
      quality.level = c.level;
      // Raised after the level is stored, so a listener that reads the state instead of the
      // argument sees the new value as well.
      quality.changed.Invoke(c.level);
      Frames(2);
      EXPECT_EQ(backend->LastPostProcess().has_value(), c.pass) << ToString(c.level);
      if (backend->LastPostProcess()) {
        EXPECT_GT(backend->LastPostProcess()->contrast, 1.0f) << ToString(c.level);
        EXPECT_EQ(backend->LastPostProcess()->motionBlur > 0.0f, c.blurred) << ToString(c.level);
      }
    }
    // The cases end on Ultra, so the feature must still be on here. Reordering them to end on Low
    // or Medium would change what this line can expect.
    EXPECT_TRUE(render::RendererData::Shared().IsActive(render::RendererData::kMotionBlur));
    EXPECT_FALSE(log.Contains(LogType::Error, "motionBlurFeature"));
    auto unload = assets::Addressables::UnloadSceneAsync(h);
    ASSERT_TRUE(FramesUntil([&] { return unload.IsCompleted(); }));
    Frames(1);
    EXPECT_FALSE(backend->LastPostProcess()) << "the volumes go with the map";
  }
  // The switch sits in the shared renderer data, not in this test's world, so it is turned off for
  // the tests that follow.
  render::RendererData::Shared().SetActive(render::RendererData::kMotionBlur, false);
}

// The probe is asked once the start has settled; the train waits for the player at the gate
// across the road ahead of the grid.
TEST_F(GeneratedContent, EveryMapSceneHasASettledReflectionProbeAndATrainStartedAtAGate) {
  for (const MapLayout& layout : DefaultMaps()) {
    SCOPED_TRACE(layout.name);
    auto h = assets::Addressables::LoadSceneAsync(MapSceneAddress(layout.name), LoadSceneMode::Additive);
    ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
    ASSERT_TRUE(h.Succeeded()) << h.Error();
    std::map<std::string, GameObject*> objects;
    for (GameObject* go : h.Scene().GetScene()->GetRootGameObjects()) objects[go->Name()] = go;
    for (const char* name : {"ReflectionProbe", "Train", "TrainTrigger"}) ASSERT_TRUE(objects.count(name)) << name;

    auto* probe = objects["ReflectionProbe"]->GetComponent<render::ReflectionProbe>();
    auto* update = objects["ReflectionProbe"]->GetComponent<services::effects::ReflectionProbeUpdate>();
    ASSERT_NE(update, nullptr);
    // The reference stored in the scene must have resolved to the very component on this object.
    EXPECT_EQ(update->reflectionProbe.Get(), probe);
    EXPECT_EQ(probe->RefreshMode(), render::ReflectionProbeRefreshMode::OnDemand);
    EXPECT_FLOAT_EQ(update->delay, 10.0f);

    auto* train = objects["Train"]->GetComponent<animation::Animator>();
    auto* starter = objects["TrainTrigger"]->GetComponent<services::effects::TrainAnimationStarter>();
    auto* gate = objects["TrainTrigger"]->GetComponent<physics::BoxCollider>();
    ASSERT_NE(starter, nullptr);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(starter->TrainAnimationController.Get(), train);
    EXPECT_TRUE(gate->IsTrigger());
    // With the 3.5 m lanes that the road tests measure, this asks for at least 14 m.
    EXPECT_GE(gate->Size().x, 4 * layout.laneWidth) << "the gate spans every lane";

    // Standing still until the player passes, then rolling along.
    const Vector3 parked = objects["Train"]->GetTransform()->Position();
    // The comparison after these frames is exact, so even a slight drift of the parked train
    // fails.
    Frames(30);
    EXPECT_EQ(objects["Train"]->GetTransform()->Position(), parked);
    // Sets the animator's parameter directly instead of sending a player through the gate. This
    // part tests the animation; the gate is covered by the component checks above.
    train->SetBool("TrainTrigger", true);
    Seconds(2);
    // Straight-line distance from the parking place: over 10 m in 2 seconds, a mean of more than 5
    // m/s.
    EXPECT_GT(glm::length(objects["Train"]->GetTransform()->Position() - parked), 10.0f);
    auto unload = assets::Addressables::UnloadSceneAsync(h);
    ASSERT_TRUE(FramesUntil([&] { return unload.IsCompleted(); }));
  }
}

TEST_F(GeneratedContent, MainRoadsHaveFourLongContinuousLanes) {
  for (const MapLayout& layout : DefaultMaps()) {
    SCOPED_TRACE(layout.name);
    auto road = LoadRoad(MainRoadName(layout));
    ASSERT_TRUE(road);
    ASSERT_EQ(road->lanes.size(), 5);  // four driving lanes and the race's reference lane
    // Lane indices do not run in order across the road: 0 and 2 are the inner lanes, 1 and 3 the
    // outer ones, so from one edge to the other they read 1, 0, 2, 3.
    const LaneDirection expected[] = {LaneDirection::Forward, LaneDirection::Forward, LaneDirection::Backward,
                                      LaneDirection::Backward};
    for (int k = 0; k < 4; ++k) {
      const LaneData& lane = road->lanes[k];
      SCOPED_TRACE(lane.Name());
      EXPECT_EQ(lane.direction, expected[k]);
      const int n = lane.WaypointCount();
      // At 2 m a step this takes at least 3000 segments, or 3001 waypoints.
      EXPECT_GE(lane.GetDistanceToWaypoint(n - 1), 6000.0f);
      // Every step is one waypoint spacing, and the line never kinks.
      float worstStep = 0, worstTurn = 0;
      for (int i = 0; i + 1 < n; ++i) {
        const Vector3 d = lane.laneWaypoints[i + 1] - lane.laneWaypoints[i];
        // Only the worst values are kept, so a bad lane reports one number instead of thousands of
        // failures.
        worstStep = std::max(worstStep, std::fabs(glm::length(d) - 2.0f));
        if (i + 2 < n) {
          const Vector3 e = lane.laneWaypoints[i + 2] - lane.laneWaypoints[i + 1];
          worstTurn = std::max(worstTurn, Vec3::Angle(d, e));
        }
      }
      EXPECT_LT(worstStep, 0.005f);
      EXPECT_LT(worstTurn, 0.5f);  // degrees per 2 m: radius above 230 m
      // Spline pieces cover the lane in order, without gaps.
      ASSERT_FALSE(lane.splineIndexes.empty());
      // A piece is a half-open range: x is its first waypoint, y one past its last. Pieces {0,
      // 250} and {250, n} put waypoint 249 in the first and 250 in the second, so neighbours must
      // share the number.
      EXPECT_EQ(lane.splineIndexes.front().x, 0);
      EXPECT_EQ(lane.splineIndexes.back().y, n);
      for (std::size_t p = 1; p < lane.splineIndexes.size(); ++p)
        EXPECT_EQ(lane.splineIndexes[p].x, lane.splineIndexes[p - 1].y);
    }
    // The backward lanes run the other way over the same stretch.
    EXPECT_LT(glm::distance(road->lanes[2].laneWaypoints.front(), road->lanes[0].laneWaypoints.back()), 10.0f);
    // The reference lane: lane 0's line in one piece.
    const LaneData& reference = road->lanes[kReferenceLane];
    EXPECT_EQ(reference.laneWaypoints, road->lanes[0].laneWaypoints);
    EXPECT_EQ(reference.direction, LaneDirection::Forward);
    EXPECT_EQ(reference.splineIndexes, (std::vector<Vector2Int>{{0, reference.WaypointCount()}}));
  }
}

TEST_F(GeneratedContent, LanesAreParallelAtTheLaneWidthOverCurvesAndHills) {
  for (const MapLayout& layout : DefaultMaps()) {
    SCOPED_TRACE(layout.name);
    auto road = LoadRoad(MainRoadName(layout));
    ASSERT_TRUE(road);
    // Neighbours across the road: outer and inner forward, the two inner lanes, inner and
    // outer backward.
    for (auto [a, b] : {std::pair{1, 0}, std::pair{0, 2}, std::pair{2, 3}}) {
      const LaneData& la = road->lanes[a];
      const LaneData& lb = road->lanes[b];
      float worst = 0;
      // Lanes end at their last whole step, so skip the last few metres of each end.
      for (int i = 5; i < la.WaypointCount() - 5; i += 97) {
        // Measured to the segments, not to the nearest waypoint. Waypoints of neighbouring lanes
        // slide against each other in bends, and one that is 1 m further along would read 3.64 m
        // instead of 3.5 m.
        const float error = std::fabs(GroundDistanceToLane(la.laneWaypoints[i], lb) - 3.5f);
        EXPECT_LT(error, 0.01f) << a << "-" << b << " at " << i;
        worst = std::max(worst, error);
        int j = 0;
        // The nearest waypoint can lie about 1 m further along the lane, where a slope at the 6 %
        // limit checked below already accounts for 0.06 m of height; hence the 0.1 m tolerance.
        lb.GetClosestWaypoint(la.laneWaypoints[i], j);
        EXPECT_NEAR(la.laneWaypoints[i].y, lb.laneWaypoints[j].y, 0.1f);  // level across the road
      }
      EXPECT_LT(worst, 0.01f) << a << "-" << b;
    }
    // The road curves both ways and climbs gently.
    const LaneData& lane = road->lanes[0];
    float minY = INFINITY, maxY = -INFINITY, maxGrade = 0, left = 0, right = 0;
    for (int i = 0; i + 1 < lane.WaypointCount(); ++i) {
      const Vector3 d = lane.laneWaypoints[i + 1] - lane.laneWaypoints[i];
      minY = std::min(minY, lane.laneWaypoints[i].y);
      maxY = std::max(maxY, lane.laneWaypoints[i].y);
      // Rise over ground distance, not over path length: 0.12 m of height over 2 m of ground is
      // 0.06.
      maxGrade = std::max(maxGrade, std::fabs(d.y) / glm::length(Vector2(d.x, d.z)));
      if (i + 2 < lane.WaypointCount()) {
        const Vector3 e = lane.laneWaypoints[i + 2] - lane.laneWaypoints[i + 1];
        // Heights are zeroed so that climbing does not count as turning. The two directions are
        // summed apart because they would cancel: 60 degrees left and then 60 right nets 0, yet
        // gives 60 on each side.
        const float turn = Vec3::SignedAngle(Vector3(d.x, 0, d.z), Vector3(e.x, 0, e.z), Vec3::Up());
        (turn > 0 ? right : left) += std::fabs(turn);
      }
    }
    EXPECT_GT(maxY - minY, 8.0f);
    EXPECT_LT(maxGrade, 0.06f);
    EXPECT_GT(left, 45.0f);
    EXPECT_GT(right, 45.0f);
  }
}

TEST_F(GeneratedContent, TrafficRoadsCarryTheMainRoadLanesByCarriageway) {
  for (const MapLayout& layout : DefaultMaps()) {
    auto main = LoadRoad(MainRoadName(layout));
    ASSERT_TRUE(main);
    for (int t = 0; t < 2; ++t) {
      auto traffic = LoadRoad(TrafficRoadName(layout, t));
      ASSERT_TRUE(traffic);
      ASSERT_EQ(traffic->lanes.size(), 2);
      for (int k = 0; k < 2; ++k) {
        // Traffic road 0 carries main lanes 0 and 1, the forward pair; road 1 carries 2 and 3, the
        // backward pair. The points must be exactly equal, not just close, and the reference lane
        // appears in neither.
        EXPECT_EQ(traffic->lanes[k].laneWaypoints, main->lanes[t * 2 + k].laneWaypoints);
        EXPECT_EQ(traffic->lanes[k].direction, main->lanes[t * 2 + k].direction);
        EXPECT_EQ(traffic->lanes[k].Name(), traffic->Name() + "_Lane" + std::to_string(k));
      }
    }
  }
}

// On the first bend of the coastal road (from 300 m), where every waypoint lies 2 m of path
// after the one before: the answers follow from the spacing alone.
TEST_F(GeneratedContent, PathQueriesOnACurvedLaneFollowTheSpacing) {
  auto road = LoadRoad("CoastalHighway_MainRoad");
  ASSERT_TRUE(road);
  const LaneData& lane = road->lanes[1];
  const int a = 250, b = 400;  // 500 m to 800 m along the lane, inside the bend
  EXPECT_NEAR(lane.GetDistanceToWaypoint(a), 500.0f, 0.05f);
  EXPECT_NEAR(lane.GetDistanceBetweenWaypoints(b, a), 300.0f, 0.05f);
  int index = -1;
  lane.MoveAlongLane(a, index, 101.0f);  // half-way along a segment: the far end
  EXPECT_EQ(index, a + 51);
  // The last argument is a tolerance in metres. 100.4 m lies 0.4 m past waypoint a + 50, which is
  // within 0.5, so that waypoint is the answer.
  lane.MoveAlongLane(a, index, 100.4f, 0.5f);
  EXPECT_EQ(index, a + 50);
  // 100.8 m is 0.8 m past one waypoint and 1.2 m short of the next, so neither is within 0.5.
  // `index` still holds 300 from the call before, so the -1 has to be written by this call.
  lane.MoveAlongLane(a, index, 100.8f, 0.5f);
  EXPECT_EQ(index, -1);
  // The waypoints around here lie at 500, 502, 504 and 506 m. The one just before the start of the
  // range is included, the one after its end is not.
  EXPECT_EQ(lane.GetWaypointsInDistanceRange(501.0f, 505.0f), (std::vector<int>{250, 251, 252}));
  // Waypoint 250 opens the second spline piece and 249 closes the first: the boundary belongs to
  // the later piece.
  EXPECT_EQ(lane.GetSplineIndexOfWaypoint(a), 1);
  EXPECT_EQ(lane.GetSplineIndexOfWaypoint(a - 1), 0);
  // A point 1.75 m towards the neighbouring inner lane is still nearest to its own waypoint.
  const Vector3 p = lane.laneWaypoints[b];
  const Vector3 inward = road->lanes[0].laneWaypoints[b] - p;
  // 1.75 m is half a lane width, so the point sits on the lane's edge. The same index on lane 0
  // gives only a rough direction across, as each lane is spaced on its own; the shift along the
  // lane must stay under 1 m, half a spacing, for b to remain nearest. Height is dropped to keep
  // the shift level.
  lane.GetClosestWaypoint(p + Vec3::Normalized(Vector3(inward.x, 0, inward.z)) * 1.75f, index);
  EXPECT_EQ(index, b);
}

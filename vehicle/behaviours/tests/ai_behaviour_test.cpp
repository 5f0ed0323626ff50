// The computer-driver behaviour on a straight road beside the player's car, and the opponent
// target indicator.
#include <gtest/gtest.h>

#include <memory>

#include "core/vehicles/vehicle_path_behaviour_interface.h"
#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/alloccount/alloc_counter.h"
#include "engine/camera/camera.h"
#include "engine/indicators/off_screen_indicator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "traffic/ai/types.h"
#include "traffic/ai/vehicle_ai_data.h"
#include "traffic/ai/vehicle_sensor.h"
#include "traffic/roads/road_data.h"
#include "vehicle/behaviours/race_finished_event.h"
#include "vehicle/behaviours/tests/car_fixture.h"
#include "vehicle/behaviours/vehicle_ai_behaviour.h"
#include "vehicle/behaviours/vehicle_collision_behaviour.h"
#include "vehicle/behaviours/vehicle_target_indicator_behaviour.h"

namespace vehicle::behaviours::testing {
namespace {

using core::vehicles::VehiclePathRuntimeData;
using engine::Vector3;

// A path component with fixed prediction settings. It moves nothing and works out no indexes
// itself; tests write the path data directly.
class TestPath final : public engine::Component, public core::vehicles::IVehiclePathBehaviour {
 public:
  engine::vehiclekit::VehicleController* car = nullptr;
  // Null until a test fills it, and MainSteerPathData then returns null too, which is how a car
  // without a main path is set up.
  std::unique_ptr<VehiclePathRuntimeData> mainPath;
  engine::vehiclekit::VehicleController* GetVehicleController() const override { return car; }
  bool UseForwardPrediction() const override { return false; }
  float PredictionVelocityMultiplier() const override { return 0.1f; }
  float MinPredictionDistance() const override { return 1; }
  float MaxPredictionDistance() const override { return 4; }
  VehiclePathRuntimeData* MainSteerPathData() const override { return mainPath.get(); }
  const engine::Object* PathLogContext() const override { return GetGameObject(); }

 protected:
  bool WantsFrameCallbacks() const override { return false; }
};

// Road and Place both use this, so a z in metres and its waypoint index agree.
constexpr float Spacing = 2.0f;  // the default waypoint spacing (no shared tuning resource here)

// Builds straight parallel lanes along z, 3.5 m apart in x. With 600 points 2 m apart, each runs
// from z = -200 to z = 998.
std::unique_ptr<traffic::roads::RoadData> Road(int lanes) {
  auto road = std::make_unique<traffic::roads::RoadData>();
  for (int k = 0; k < lanes; ++k) {
    auto lane = std::make_unique<traffic::roads::LaneData>();
    for (int i = 0; i < 600; ++i) lane->laneWaypoints.emplace_back(k * 3.5f, 0.0f, -200.0f + i * Spacing);
    lane->splineIndexes.emplace_back(0, 600);
    road->AddLane(std::move(lane));
  }
  return road;
}

// Sets up a player's car and a computer-driven opponent on one road. Gaps between them come from
// the waypoint indexes given by Place, so a test chooses a gap by choosing z.
class AIBehaviourTest : public CarFixture {
 protected:
  // The order matters: the scopes come before the cars whose behaviours are injected from them,
  // the tuning is assigned before the first frame, and the driver starts last, when both cars have
  // path data and a place on the road.
  void Build(int lanes, float opponentZ) {
    traffic::ai::RegisterAITypes();
    MakeScopes();
    road = Road(lanes);
    player = MakeCar("Player", Vector3(0, 0.5f, 0));
    playerPath = AddPath(player);
    services.vehicles->active = player;
    opponent = MakeCar("Opponent", Vector3(0, 0.5f, opponentZ));
    opponentPath = AddPath(opponent);
    // MakeCar leaves controllerOf on the car made last, so the opponent has to be created after
    // the player for these behaviours to land on it.
    collision = controllerOf->AddBehaviour<VehicleCollisionBehaviour>();
    collision->Logger().SetEnableLog(true);
    ai = controllerOf->AddBehaviour<VehicleAIBehaviour>();
    tuning = std::make_unique<traffic::ai::VehicleAIData>();
    tuning->aiFrontDistance = foundation::scriptable::Reference<float>(20.0f);
    tuning->aiBackDistance = foundation::scriptable::Reference<float>(150.0f);
    // Runs from 1 at no gap to 2 at the far end, so the power multiplier leaves a level car alone
    // and doubles the power of one that is far behind.
    tuning->torqueMultiplierCurve =
        foundation::scriptable::Reference<engine::AnimationCurve>(engine::AnimationCurve::Linear(0, 1, 1, 2));
    ai->FSM().aiData = tuning.get();
    // One frame passes while neither car has path data; the paths are filled in after it.
    Frames(1);
    playerPath->mainPath = std::make_unique<VehiclePathRuntimeData>(playerPath, road.get());
    opponentPath->mainPath = std::make_unique<VehiclePathRuntimeData>(opponentPath, road.get());
    Place(player, playerPath, 0);
    Place(opponent, opponentPath, opponentZ);
    ai->StartAI();
  }
  TestPath* AddPath(engine::vehiclekit::VehicleController* car) {
    auto* p = car->GetGameObject()->AddComponent<TestPath>();
    p->car = car;
    return p;
  }
  // Every lane's index at z.
  void Place(engine::vehiclekit::VehicleController* car, TestPath* path, float z) {
    // The index is (z + 200) / 2 cut to a whole number: z = 0 gives 100, z = 30 gives 115 and z =
    // -8 gives 96. The lanes run side by side, so one index fits them all. A z below -200 would
    // give a negative index.
    car->GetRigidbody()->SetPosition(Vector3(0, 0.5f, z));
    for (int k = 0; k < road->lanes.size(); ++k)
      path->mainPath->SetLaneWaypointIndex(k, static_cast<int>((z + 200) / Spacing));
    path->mainPath->SetCurrentLane(0);
  }
  // Takes km/h and sets m/s along the road: 100 becomes about 27.8.
  void SetSpeed(engine::vehiclekit::VehicleController* car, float kmh) {
    car->GetRigidbody()->SetVelocity(Vector3(0, 0, kmh / 3.6f));
  }

  // The fixture owns the road and the tuning because the path data and the state machine are
  // handed raw pointers to them.
  std::unique_ptr<traffic::roads::RoadData> road;
  std::unique_ptr<traffic::ai::VehicleAIData> tuning;
  engine::vehiclekit::VehicleController* player = nullptr;
  engine::vehiclekit::VehicleController* opponent = nullptr;
  TestPath* playerPath = nullptr;
  TestPath* opponentPath = nullptr;
  VehicleCollisionBehaviour* collision = nullptr;
  VehicleAIBehaviour* ai = nullptr;
};

TEST_F(AIBehaviourTest, StartingDrivesTheMachineAndAddsTheIndicator) {
  Build(2, 20);
  EXPECT_TRUE(ai->FSM().IsRunning());
  EXPECT_GT(ai->BaseMaxPower(), 0.0f);
  EXPECT_FALSE(opponent->Input().AutoSetInput());
  // Build never adds the indicator itself, so finding one shows that starting the driver added it.
  ASSERT_NE(controllerOf->GetBehaviour<VehicleTargetIndicatorBehaviour>(), nullptr);
  auto fsm = ai->FSM().IsRunning();
  EXPECT_TRUE(fsm);
  // Destroying the car while its machine is still running must not log an error, neither at once
  // nor in the next frame.
  engine::Object::Destroy(opponent->GetGameObject());
  Frames(1);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(AIBehaviourTest, FarAheadTheTopSpeedIsHeldToMostOfThePlayers) {
  Build(2, 30);  // 15 points, 30 m ahead; the front distance is 20 m
  SetSpeed(player, 100);
  SetSpeed(opponent, 100);
  Frames(1);
  EXPECT_FALSE(ai->IsBehindPlayer());
  // The cap is 0.85 of the player's speed, so 100 km/h gives 85. The tolerance leaves room for
  // small speed changes during the frame.
  EXPECT_NEAR(ai->FSM().MaxTargetSpeed, 85, 1);
  // With the player stopped the same share would be 0, and the lower limit of 1 takes over.
  SetSpeed(player, 0);
  Frames(1);
  EXPECT_EQ(ai->FSM().MaxTargetSpeed, 1);  // never below 1
}

TEST_F(AIBehaviourTest, LevelWithThePlayerCountsAsBehindWithNoCap) {
  Build(2, 0);
  SetSpeed(player, 60);
  SetSpeed(opponent, 60);
  Frames(1);
  EXPECT_TRUE(ai->IsBehindPlayer());
  EXPECT_FLOAT_EQ(ai->DistanceBehindPlayer(), 0.0f);
  // A gap of zero falls on the behind side, where the cap is 1000. The power curve starts at 1, so
  // the engine keeps exactly its base power.
  EXPECT_EQ(ai->FSM().MaxTargetSpeed, 1000);
  EXPECT_FLOAT_EQ(opponent->Engine().MaxPower(), ai->BaseMaxPower());
}

TEST_F(AIBehaviourTest, TheGapFollowsAnotherPlayerCarAndAPathAddedLater) {
  Build(2, 30);
  SetSpeed(player, 100);
  SetSpeed(opponent, 100);
  Frames(1);
  EXPECT_FALSE(ai->IsBehindPlayer());
  // The player now drives a car 40 m further on, whose path comes a frame after it.
  auto* next = MakeCar("NextPlayer", Vector3(0, 0.5f, 70));
  // The driver has to notice the new active car by itself, as nothing is called on it here. The
  // saved ai pointer still means the opponent, although controllerOf now belongs to the new car.
  services.vehicles->active = next;
  Frames(1);
  EXPECT_FALSE(ai->IsBehindPlayer());  // no path on that car yet: nothing judged
  TestPath* nextPath = AddPath(next);
  nextPath->mainPath = std::make_unique<VehiclePathRuntimeData>(nextPath, road.get());
  Place(next, nextPath, 70);
  Frames(1);
  EXPECT_TRUE(ai->IsBehindPlayer());
  // Index 135 against 115 is 20 points, and at 2 m a point that is 40 m.
  EXPECT_FLOAT_EQ(ai->DistanceBehindPlayer(), 40.0f);
}

TEST_F(AIBehaviourTest, ACarStandingStillIsPutBackOnItsPathEveryThreeSeconds) {
  Build(2, 10);
  // Neither car is given a speed, so the opponent counts as stuck. The two waits, 2.9 s and then
  // 3.1 s in total, sit on either side of the three-second limit.
  Seconds(2.9);
  EXPECT_TRUE(services.spawner->placedSpeeds.empty());
  Seconds(0.2);
  ASSERT_EQ(services.spawner->placedSpeeds.size(), 1u);
  EXPECT_FLOAT_EQ(services.spawner->placedSpeeds[0], 0.0f);
  // A respawn switches collisions off for a while, and the sensor is expected to be off during
  // that time.
  EXPECT_FALSE(ai->FSM().Sensor()->IsEnabled());
}

TEST_F(AIBehaviourTest, FarBehindItRespawnsAheadAtTheCatchUpSpeedAtMostEveryFiveSeconds) {
  Build(2, -160);  // 160 m behind; the back distance is 150 m
  // Both cars are put back and given their speeds again before each frame, so the gap stays at 160
  // m however far they roll or whatever the driver does to the speed.
  for (int i = 0; i < 60 * 12; ++i) {
    SetSpeed(player, 100);
    SetSpeed(opponent, 50);  // moving: not stuck
    Place(player, playerPath, 0);
    Place(opponent, opponentPath, -160);
    Frames(1);
  }
  ASSERT_FALSE(services.spawner->placedSpeeds.empty());
  // At least five seconds between respawns leaves room for three in twelve seconds, at about 0, 5
  // and 10 s.
  EXPECT_LE(services.spawner->placedSpeeds.size(), 3u);
  // The catch-up speed is 1.2 times the player's, in m/s: 100 km/h is 27.8 m/s, which gives about
  // 33.3.
  for (float s : services.spawner->placedSpeeds) EXPECT_NEAR(s, 100 / 3.6f * 1.2f, 0.5f);
  // Behind, the power follows the curve: double at the back distance.
  EXPECT_NEAR(opponent->Engine().MaxPower(), 2 * ai->BaseMaxPower(), 0.01f * ai->BaseMaxPower());
}

TEST_F(AIBehaviourTest, CollisionsWithThePlayerGoOffBehindAndComeBackClose) {
  Build(2, -8);
  SetSpeed(player, 50);
  SetSpeed(opponent, 50);
  Seconds(3.1);  // collisions may be switched off once they have been on for 3 s
  // Holds the gap at 4 points, 8 m, for several frames. The log count of one below shows that the
  // switch-off happens once and is not repeated in each frame.
  for (int i = 0; i < 3; ++i) {
    Place(player, playerPath, 0);
    Place(opponent, opponentPath, -8);
    Frames(1);
  }
  EXPECT_FALSE(collision->IsCollisionEnabled());
  EXPECT_EQ(log.CountContaining("Collision off. Behind player"), 1);
  // Index 97 against the player's 100 is a gap of 6 m. Collisions are off at 8 m and back on at 6
  // m, so the limit for being close lies between the two.
  Place(opponent, opponentPath, -6);
  Frames(1);
  EXPECT_TRUE(collision->IsCollisionEnabled());
  EXPECT_EQ(log.CountContaining("Collision: True. Close to player."), 1);
  // The sensor is expected to come back together with the collisions.
  EXPECT_TRUE(ai->FSM().Sensor()->IsEnabled());
}

TEST_F(AIBehaviourTest, AOneLaneRoadIsComparedOnItsOnlyLane) {
  Build(1, -20);
  Frames(1);
  EXPECT_TRUE(ai->IsBehindPlayer());
  // Index 90 against 100 is 10 points, 20 m. The gap must not depend on a second lane being there.
  EXPECT_FLOAT_EQ(ai->DistanceBehindPlayer(), 20.0f);
}

TEST_F(AIBehaviourTest, ACarWithoutAMainPathKeepsItsTuningUntouched) {
  Build(2, -20);
  // Taken away after the driver has started, so a running driver has to cope with a path that is
  // gone.
  opponentPath->mainPath.reset();
  // Sets a known power first, so any difference afterwards comes from the two frames. With a path,
  // a car 20 m behind would be given more than its base power.
  opponent->Engine().SetMaxPower(ai->BaseMaxPower());
  Frames(2);
  EXPECT_FLOAT_EQ(opponent->Engine().MaxPower(), ai->BaseMaxPower());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(AIBehaviourTest, TheRaceFinishingTurnsCollisionsBackOn) {
  Build(2, -20);
  // Forced, because an unforced switch-off is refused during the first three seconds after
  // switching on.
  collision->SetCollisionEnabled(false, true);
  // No frame runs between this and the checks, so the behaviour must react inside the call.
  RaceFinishedEvent().Invoke();
  EXPECT_TRUE(collision->IsCollisionEnabled());
  EXPECT_TRUE(log.Contains("Collision on: OnRaceFinished"));
}

// ---- the indicator

class TargetIndicatorTest : public AIBehaviourTest {
 protected:
  void SetUp() override {
    // Written before Build, so the container is on disk when the behaviours first ask for it. The
    // box band runs from 10 to 100 m, and the offset curve is a straight line from 0 to 1.
    WriteResource("VehicleAIDataContainer", R"({"$type": "Traffic.AI.VehicleAIDataContainer",
      "boxIndicatorActivationRange": {"useConstant": true, "variable": null, "constantValue": {"x": 10, "y": 100}},
      "indicatorOffsetPositionCurve": {"useConstant": true, "variable": null,
        "constantValue": {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                                   {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}}})");
    // Drops a container loaded earlier, so the next lookup reads the file just written. TearDown
    // does the same to keep these values out of later tests.
    traffic::ai::VehicleAIDataContainer::Unload();
    Build(2, 50);
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->SetTag(engine::camera::Camera::MainCameraTag);
    // The camera is left unrotated and looks along +z, so a positive z is in front of it and a
    // negative z behind it.
    cam->GetTransform()->SetPosition(Vector3(0, 2, 0));
    camera = cam->AddComponent<engine::camera::Camera>();
    indicator = controllerOf->GetBehaviour<VehicleTargetIndicatorBehaviour>();
    ASSERT_NE(indicator, nullptr);
    indicator->SetCamera(camera);
  }
  void TearDown() override { traffic::ai::VehicleAIDataContainer::Unload(); }
  engine::indicators::OffScreenIndicatorTarget& Target() { return *indicator->Target(); }
  // Moves both the body and the transform, then updates the indicator directly, so the new
  // position counts without running a frame.
  void At(float z) {
    opponent->GetRigidbody()->SetPosition(Vector3(0, 0.5f, z));
    opponent->GetTransform()->SetPosition(Vector3(0, 0.5f, z));
    indicator->UpdateIndicator();
  }
  engine::camera::Camera* camera = nullptr;
  VehicleTargetIndicatorBehaviour* indicator = nullptr;
};

TEST_F(TargetIndicatorTest, ABoxOnScreenInTheBandAnArrowAndDistanceOffScreen) {
  EXPECT_EQ(Target().targetColor, VehicleTargetIndicatorBehaviour::DefaultColor);
  At(50);
  EXPECT_TRUE(indicator->isVisible);
  EXPECT_TRUE(Target().needBoxIndicator);
  EXPECT_FALSE(Target().needArrowIndicator);
  EXPECT_FALSE(Target().needDistanceText);
  EXPECT_GT(Target().imageOffset.y, 0.0f);
  // The scale starts at 5 m, not at the band's 10 m: (50 - 5) / 95 is about 0.474, while a start
  // at 10 would give 0.444 and miss the tolerance.
  EXPECT_NEAR(indicator->distanceNormalized, (50.0f - 5) / 95, 0.01f);
  At(150);  // on screen, beyond the band: the offset stays
  EXPECT_FALSE(Target().needBoxIndicator);
  EXPECT_FALSE(Target().needArrowIndicator);
  EXPECT_GT(Target().imageOffset.y, 0.0f);
  At(-30);  // behind the camera
  EXPECT_FALSE(indicator->isVisible);
  EXPECT_FALSE(Target().needBoxIndicator);
  EXPECT_TRUE(Target().needArrowIndicator);
  EXPECT_TRUE(Target().needDistanceText);
  // Leaving the screen clears the offset, unlike leaving the band while still on screen.
  EXPECT_EQ(Target().imageOffset, engine::Vector2(0));
}

TEST_F(TargetIndicatorTest, ADrivingOpponentWithItsIndicatorAllocatesNothingPerFrame) {
  SetSpeed(player, 100);
  SetSpeed(opponent, 100);
  // These frames also let one-time allocations, such as first-use buffers, happen before the count
  // is taken.
  Frames(30);  // capped for being far ahead, the driver braking, the indicator on screen
  const long long before = engine::alloccount::g_allocations.load();
  Frames(120);
  EXPECT_EQ(engine::alloccount::g_allocations.load() - before, 0);
  // These checks show that the driver, the speed cap and the indicator were all at work, since a
  // count of zero from an idle car would prove little.
  EXPECT_TRUE(ai->FSM().IsRunning());
  EXPECT_LT(ai->FSM().MaxTargetSpeed, 1000);
  EXPECT_TRUE(indicator->isVisible);
}

TEST_F(TargetIndicatorTest, TheBandsEndsCountAsInside) {
  const float camToCar = 0;  // the camera stands 1.5 m above the car's height
  (void)camToCar;
  // Distance from (0,2,0) to (0,0.5,z) is sqrt(z^2 + 2.25).
  At(std::sqrt(100.0f - 2.25f));
  EXPECT_TRUE(Target().needBoxIndicator);
  // Stops a millimetre short of the far end, so float rounding cannot push the distance past 100.
  At(std::sqrt(10000.0f - 2.25f) - 0.001f);
  EXPECT_TRUE(Target().needBoxIndicator);
}

TEST_F(TargetIndicatorTest, AfterTheRaceNothingShows) {
  RaceFinishedEvent().Invoke();
  EXPECT_TRUE(indicator->IsRaceFinished());
  // Behind the camera an arrow and a distance would normally show, so their absence comes from the
  // race having ended.
  opponent->GetRigidbody()->SetPosition(Vector3(0, 0.5f, -30));
  opponent->GetTransform()->SetPosition(Vector3(0, 0.5f, -30));
  // Runs the behaviour's own frame update instead of calling UpdateIndicator through At.
  Frames(2);
  EXPECT_FALSE(Target().needBoxIndicator);
  EXPECT_FALSE(Target().needArrowIndicator);
  EXPECT_FALSE(Target().needDistanceText);
}

TEST_F(TargetIndicatorTest, ThePlayersOwnCarGetsNoIndicator) {
  // Fetched from the player's car, because controllerOf belongs to the opponent here.
  auto* own = player->GetGameObject()
                  ->GetComponent<VehicleBehaviourController>()
                  ->AddBehaviour<VehicleTargetIndicatorBehaviour>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Target(), nullptr);
  EXPECT_EQ(player->GetGameObject()->GetComponent<engine::indicators::OffScreenIndicatorTarget>(), nullptr);
  engine::GameObject* canvasObject = engine::GameObject::Create("Canvas_Indicators");
  canvasObject->AddComponent<engine::ui::RectTransform>();
  canvasObject->AddComponent<engine::ui::Canvas>();
  auto* overlay = canvasObject->AddComponent<engine::indicators::OffScreenIndicatorOverlay>();
  At(-30);
  Frames(2);
  overlay->Refresh(camera);
  ASSERT_EQ(overlay->Markers().size(), 1u);  // the opponent's, with its arrow
  EXPECT_TRUE(overlay->Markers()[0].arrow->GetGameObject()->ActiveSelf());
  RaceFinishedEvent().Invoke();  // the race end finds nothing to hide on the player's car
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(TargetIndicatorTest, TheOverlayDrawsTheBoxOverTheCarAndTheArrowAtTheEdge) {
  engine::GameObject* canvasObject = engine::GameObject::Create("Canvas_Indicators");
  canvasObject->AddComponent<engine::ui::RectTransform>();
  canvasObject->AddComponent<engine::ui::Canvas>();
  auto* overlay = canvasObject->AddComponent<engine::indicators::OffScreenIndicatorOverlay>();
  At(50);
  overlay->Refresh(camera);
  ASSERT_EQ(overlay->Markers().size(), 1u);
  // The reference is kept across the second Refresh, so a marker must be switched between box and
  // arrow in place, not built anew.
  const auto& m = overlay->Markers()[0];
  EXPECT_TRUE(m.box->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(m.arrow->GetGameObject()->ActiveSelf());
  At(-30);
  overlay->Refresh(camera);
  EXPECT_FALSE(m.box->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(m.arrow->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(m.distance->GetGameObject()->ActiveSelf());
  // The straight distance from the camera is about 30.04 m, and the text shows whole metres.
  EXPECT_EQ(m.distance->GetText(), "30 m");
}

}  // namespace
}  // namespace vehicle::behaviours::testing

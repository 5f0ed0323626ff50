// The player's overtakes scored against traffic cars driven along their lanes by the road
// movement, with colliders shaped as content shapes them.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "engine/testing/scene/physics_scene.h"
#include "traffic/movement/tests/traffic_test_scene.h"
#include "traffic/movement/traffic_road_movement.h"
#include "vehicle/behaviours/tests/car_fixture.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"
#include "vehicle/behaviours/vehicle_gameplay_dynamics.h"

namespace vehicle::behaviours::testing {
namespace {

using engine::Vector3;
using traffic::roads::LaneDirection;

constexpr float kPlayerKmh = 130;
constexpr float kTrafficKmh = 80;
constexpr float kComboWindow = 3;  // seconds, as content authors it

// One traffic car: the x of its lane (the player drives along x = 0) and how far ahead of the
// player it starts.
struct Traffic {
  float laneX, aheadZ;
};

class OvertakeTrafficTest : public CarFixture {
 protected:
  // The player drives along +z at x = 0 and the cars along their lanes, all at lane speed.
  void Start(const std::vector<Traffic>& cars) {
    WriteResource(
        "GameplayDynamicsSettings",
        R"({"$type":"Vehicle.Behaviours.GameplayDynamicsSettings","trafficLayerMask":1024,"chainOvertakeResetDuration":)" +
            std::to_string(kComboWindow) + "}");
    MakeScopes();
    engine::testing::MakeGround({40, 1000, 10, 10, -50, "Ground", engine::Layers::NameToLayer("Road")});
    car = MakeCar("Player", {0, 0.3f, 0});
    services.vehicles->active = car;
    controllerOf->AddBehaviour<VehicleCrashBehaviour>();
    dynamics = controllerOf->AddBehaviour<VehicleGameplayDynamics>();
    dynamics->InitializeModules();
    subs.push_back(VehicleGameplayDynamics::OnOvertakeScoreGained.SubscribeScoped(
        [this](bool, float score, OvertakeType t) { overtakes.emplace_back(t, score); }));
    subs.push_back(VehicleGameplayDynamics::OnComboIndexChanged.SubscribeScoped(
        [this](int n, float bonus) { combos.emplace_back(n, bonus); }));

    road = std::make_unique<traffic::roads::RoadData>();
    road->SetName("OvertakeRoad");
    for (const Traffic& t : cars) road->AddLane(traffic::scene::MakeLane(t.laneX, 400, LaneDirection::Forward));
    movement = engine::GameObject::Create("Movement")->AddComponent<traffic::movement::TrafficRoadMovement>();
    movement->SetObserver(car->GetTransform());
    movement->Setup(road.get(), 0, static_cast<int>(cars.size()), LaneDirection::Forward);
    for (std::size_t i = 0; i < cars.size(); ++i) {
      auto* traffic = traffic::scene::MakeCar("Traffic" + std::to_string(i), false);
      // A sedan's box stands on its wheels, above the car's origin, which is at the road.
      auto* box = traffic->GetGameObject()->GetComponent<engine::physics::BoxCollider>();
      box->SetSize({1.8f, 1.4f, 4.4f});
      box->SetCenter({0, 0.892f, 0});
      ASSERT_TRUE(
          movement->AddVehicle(traffic, static_cast<int>(i), static_cast<int>(cars[i].aheadZ / 2), kTrafficKmh));
    }
  }

  // Frames at the game's tick, the player held at its speed with the throttle down; the
  // dynamics collect once a frame as the race ticks them.
  void Drive(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
      car->Input().SetThrottle(1);
      car->GetRigidbody()->SetVelocity({0, 0, kPlayerKmh / 3.6f});
      Frames(1);
      dynamics->CollectDeltas();
    }
  }

  engine::vehiclekit::VehicleController* car = nullptr;
  VehicleGameplayDynamics* dynamics = nullptr;
  std::unique_ptr<traffic::roads::RoadData> road;
  traffic::movement::TrafficRoadMovement* movement = nullptr;
  std::vector<engine::Subscription> subs;
  std::vector<std::pair<OvertakeType, float>> overtakes;
  std::vector<std::pair<int, float>> combos;
};

// The rear wheels stand 0.8 m out from the player's centre line; the check point's ray meets
// the passed car's near side (0.9 m out from its lane) a little past the lateral gap between
// the two, the ray running back at an angle.
struct SinglePass {
  const char* name;
  float laneX;
  OvertakeType expected;  // None: nothing scored
  float score;
};
class SinglePassTest : public OvertakeTrafficTest, public ::testing::WithParamInterface<SinglePass> {};

TEST_P(SinglePassTest, IsClassifiedByItsGap) {
  const SinglePass& c = GetParam();
  Start({{c.laneX, 16}});
  Drive(4);
  if (c.expected == OvertakeType::None) {
    EXPECT_TRUE(overtakes.empty());
  } else {
    ASSERT_EQ(1u, overtakes.size());
    EXPECT_EQ(c.expected, overtakes[0].first);
    EXPECT_FLOAT_EQ(c.score, overtakes[0].second);
  }
  EXPECT_EQ(static_cast<int>(overtakes.size()), dynamics->OvertakeCount);
}

INSTANTIATE_TEST_SUITE_P(Gaps, SinglePassTest,
                         ::testing::Values(SinglePass{"RegularOnTheRight", 3.5f, OvertakeType::Regular, 100},
                                           SinglePass{"RegularOnTheLeft", -3.5f, OvertakeType::Regular, 100},
                                           SinglePass{"Close", -2.5f, OvertakeType::Close,
                                                      100},  // the car's base overtake score
                                           SinglePass{"VeryClose", 2.5f, OvertakeType::VeryClose, 200},
                                           SinglePass{"BeyondTheRegularDistance", 6.5f, OvertakeType::None, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A regular pass opens the combo; a close pass inside its window scores the car's base 100
// plus the combo's 20 + 50 × min(1, 10).
TEST_F(OvertakeTrafficTest, AClosePassInsideTheComboWindowScoresItsComboBonus) {
  Start({{3.5f, 16}, {-2.5f, 36}});
  Drive(5);
  ASSERT_EQ(2u, overtakes.size());
  EXPECT_EQ(std::make_pair(OvertakeType::Regular, 100.0f), overtakes[0]);
  EXPECT_EQ(std::make_pair(OvertakeType::Close, 170.0f), overtakes[1]);
  ASSERT_EQ(2u, combos.size());
  EXPECT_EQ(std::make_pair(1, 0.0f), combos[0]);
  EXPECT_EQ(std::make_pair(2, 70.0f), combos[1]);
  EXPECT_EQ(2, dynamics->ComboIndex());
}

}  // namespace
}  // namespace vehicle::behaviours::testing

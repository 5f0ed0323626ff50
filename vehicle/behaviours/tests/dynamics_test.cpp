/*
 * Drives the player's car past single bodies and checks what the gameplay dynamics score, chain
 * into combos and report as high speed. Start writes the settings, builds the car with its crash
 * behaviour and dynamics, and records the dynamics' events in vectors. Tests then set speeds, step
 * frames and call CollectDeltas before reading those vectors. The combo and wall tests call
 * ScoreOvertake directly, which needs no traffic.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "vehicle/behaviours/tests/car_fixture.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"
#include "vehicle/behaviours/vehicle_gameplay_dynamics.h"

namespace vehicle::behaviours::testing {
namespace {

using engine::Vector3;

class DynamicsTest : public CarFixture {
 protected:
  // Called by each test in place of SetUp, because the window differs: 2 s where a combo is wanted
  // and 0 where passes must score without one. The resource is written before the behaviours exist
  // so that they find this window. The mask 1024 is the bit of layer 10.
  void Start(float comboWindow) {
    WriteResource(
        "GameplayDynamicsSettings",
        R"({"$type":"Vehicle.Behaviours.GameplayDynamicsSettings","trafficLayerMask":1024,"chainOvertakeResetDuration":)" +
            std::to_string(comboWindow) + "}");
    MakeScopes();
    car = MakeCar("Player");
    services.vehicles->active = car;
    crash = controllerOf->AddBehaviour<VehicleCrashBehaviour>();
    dynamics = controllerOf->AddBehaviour<VehicleGameplayDynamics>();
    dynamics->InitializeModules();
    subs.push_back(VehicleGameplayDynamics::OnOvertakeScoreGained.SubscribeScoped(
        [this](bool right, float score, OvertakeType t) { overtakes.emplace_back(right, score, t); }));
    subs.push_back(VehicleGameplayDynamics::OnComboIndexChanged.SubscribeScoped(
        [this](int n, float bonus) { combos.emplace_back(n, bonus); }));
    subs.push_back(
        VehicleGameplayDynamics::OnComboEnded.SubscribeScoped([this](bool byCrash) { ended.push_back(byCrash); }));
    subs.push_back(VehicleGameplayDynamics::OnHighSpeedStatusChanged.SubscribeScoped(
        [this](bool on, float seconds) { highSpeed.emplace_back(on, seconds); }));
  }
  // The player drives at `kmh` straight along +z with the throttle down.
  void Drive(float kmh) {
    car->Input().SetThrottle(1);
    // Converts km/h to m/s, so 120 becomes about 33.3. The whole velocity is replaced, which also
    // clears sideways and falling motion; tests call this again after a frame because the physics
    // step may have changed the speed.
    car->GetRigidbody()->SetVelocity({0, 0, kmh / 3.6f});
  }

  engine::vehiclekit::VehicleController* car = nullptr;
  VehicleCrashBehaviour* crash = nullptr;
  VehicleGameplayDynamics* dynamics = nullptr;
  std::vector<engine::Subscription> subs;
  std::vector<std::tuple<bool, float, OvertakeType>> overtakes;
  std::vector<std::pair<int, float>> combos;
  std::vector<bool> ended;
  std::vector<std::pair<bool, float>> highSpeed;
};

// No frame runs between the calls, so the 2 s window cannot close and the combo grows with each
// one.
TEST_F(DynamicsTest, CombosAddTheirBonusPerOvertakeUpToTheCarsMultiplierLimit) {
  Start(2.0f);
  OvertakeModule* m = dynamics->Overtakes();
  ASSERT_NE(nullptr, m);
  EXPECT_FLOAT_EQ(100, m->ScoreOvertake(OvertakeType::Regular));
  // The second overtake earns 100 plus a combo bonus of 20 + 50 x 1 = 70.
  EXPECT_FLOAT_EQ(170, m->ScoreOvertake(OvertakeType::Close));
  ASSERT_EQ(2u, combos.size());
  EXPECT_EQ(std::make_pair(1, 0.0f), combos[0]);
  EXPECT_EQ(std::make_pair(2, 70.0f), combos[1]);
  // Nine more after the first two bring the combo to 11.
  for (int i = 0; i < 9; ++i) m->ScoreOvertake(OvertakeType::Regular);
  EXPECT_EQ(11, m->ComboCount());
  // The twelfth overtake scores 200 for a very close pass plus 20 + 50 x 10 = 520. Without the
  // limit of ten steps the bonus would be 570 and the score 770.
  EXPECT_FLOAT_EQ(720, m->ScoreOvertake(OvertakeType::VeryClose));
  EXPECT_EQ(12, dynamics->ComboIndex());
  EXPECT_EQ(12, dynamics->OvertakeCount);
}

TEST_F(DynamicsTest, APassedMovingBodyScoresOnceWithoutAComboWindow) {
  Start(0.0f);
  Drive(120);
  // Behind the right rear wheel, driving slower than the player.
  MakeBody("Traffic", {1.8f, 0, -5}, {0, 0, 20});
  Frames(1);
  Drive(120);
  dynamics->CollectDeltas();
  ASSERT_EQ(1u, overtakes.size());
  EXPECT_TRUE(std::get<0>(overtakes[0]));  // on the right
  EXPECT_EQ(OvertakeType::Regular, std::get<2>(overtakes[0]));
  EXPECT_FLOAT_EQ(100, std::get<1>(overtakes[0]));
  EXPECT_TRUE(combos.empty());
  // The body stays close by for these frames, so the pass must be remembered or it would score
  // again.
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    Drive(120);
    dynamics->CollectDeltas();
  }
  EXPECT_EQ(1u, overtakes.size());
  EXPECT_EQ(1, dynamics->OvertakeCount);
}

// Each row spoils one condition of the pass that scores in the test above: 120 km/h for the
// player, 20 m/s for the other car and no braking.
TEST_F(DynamicsTest, NoScoreForSlowTrafficASlowPlayerOrBraking) {
  Start(0.0f);
  struct Case {
    const char* name;
    float playerKmh, trafficMs;
    bool braking;
  } cases[] = {{"slow traffic", 120, 12, false}, {"player at 100", 100, 20, false}, {"braking", 120, 20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The offset is taken from the car's current position, since the car has moved on during
    // earlier rows.
    auto* traffic = MakeBody("Traffic", car->GetTransform()->Position() + Vector3(1.8f, 0, -5), {0, 0, c.trafficMs});
    Frames(1);
    Drive(c.playerKmh);
    // This has to follow Drive, which puts the throttle down.
    if (c.braking) car->Input().SetVerticalInput(-0.5f);
    dynamics->CollectDeltas();
    EXPECT_TRUE(overtakes.empty());
    // The body is removed, with a frame to carry that out, so that the next row meets only its own
    // traffic.
    engine::Object::Destroy(traffic);
    Frames(1);
  }
}

TEST_F(DynamicsTest, ACheckPointInsideTheOtherCarIsAVeryClosePass) {
  Start(0.0f);
  Drive(120);
  auto* traffic = MakeBody("Traffic", {1.3f, 0, -3}, {0, 0, 20});
  // The body is very near the car; ignoring the player's layer keeps contact from pushing the two
  // apart before the pass is judged.
  traffic->GetComponent<engine::physics::Collider>()->SetExcludeLayers(engine::LayerMask::GetMask({"PlayerVehicle"}));
  Frames(1);
  Drive(120);
  dynamics->CollectDeltas();
  ASSERT_EQ(1u, overtakes.size());
  EXPECT_EQ(OvertakeType::VeryClose, std::get<2>(overtakes[0]));
}

TEST_F(DynamicsTest, ARayThatMissesACarOutOfReachIsNoPass) {
  Start(0.0f);
  Drive(120);
  // The body's origin is far behind; its box sits beside the probe, off the line to the origin.
  engine::GameObject* traffic = engine::GameObject::Create("Traffic");
  // Layer 10 is in the mask 1024, so the body is not passed over merely for its layer.
  traffic->SetLayer(10);
  traffic->GetTransform()->SetPosition({1.8f, 0, -15});
  // Before the frame the box spans x 2.5 to 4.5 and z -7 to -3, while the origin lies at x 1.8, z
  // -15. A ray aimed at the origin therefore runs past the box without touching it.
  traffic->AddComponent<engine::physics::BoxCollider>(Vector3(2, 1.5f, 4), Vector3(1.7f, 0, 10));
  auto* body = traffic->AddComponent<engine::physics::Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, 20});
  Frames(1);
  Drive(120);
  dynamics->CollectDeltas();
  EXPECT_TRUE(overtakes.empty());
}

// Three fast frames give three reports with a growing time, and slowing down gives one closing
// report of false and 0, four in all.
TEST_F(DynamicsTest, HighSpeedReportsItsStreakAndEndsOnce) {
  Start(0.0f);
  for (int i = 0; i < 3; ++i) {
    Drive(210);
    Frames(1);
    dynamics->CollectDeltas();
  }
  Drive(150);
  Frames(1);
  dynamics->CollectDeltas();
  // A second collection at low speed would add a fifth entry if the end were reported more than
  // once.
  dynamics->CollectDeltas();
  ASSERT_EQ(4u, highSpeed.size());
  EXPECT_TRUE(highSpeed[0].first);
  EXPECT_GT(highSpeed[2].second, highSpeed[1].second);
  EXPECT_EQ(std::make_pair(false, 0.0f), highSpeed[3]);
  EXPECT_GT(dynamics->TotalScoreGained(), 0);
  EXPECT_FLOAT_EQ(0, dynamics->HighSpeedDuration);
}

TEST_F(DynamicsTest, AWallContactEndsARunningComboAsACrash) {
  Start(2.0f);
  dynamics->Overtakes()->ScoreOvertake(OvertakeType::Regular);
  engine::GameObject* wall = MakeBody("Wall", {3, 0, 0}, {0, 0, 0}, 0);
  // No contact points are filled in, so the handler also has to work with an empty contact list.
  engine::physics::Collision c;
  c.gameObject = wall;
  c.transform = wall->GetTransform();
  c.rigidbody = wall->GetComponent<engine::physics::Rigidbody>();
  c.impulse = {-1, 0, 0};
  crash->HandleCollisionEnter(c);
  dynamics->CollectDeltas();
  ASSERT_EQ(1u, ended.size());
  // True names the crash as the cause; no frame has run, so the 2 s window cannot have closed by
  // itself.
  EXPECT_TRUE(ended[0]);
  EXPECT_EQ(0, dynamics->Overtakes()->ComboCount());
}

}  // namespace
}  // namespace vehicle::behaviours::testing

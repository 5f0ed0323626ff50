/*
 * Checks how a car's traffic detection completes a wait and how the overtake tutorial's step
 * drives it. The fixture builds a car with a detector and the behaviour on a child object, while
 * StartServices makes the tutorial service and a counting pause and offers them through a test
 * scope. The behaviour finds the service on a later frame and binds a logic object to its step;
 * that logic then waits, detects, pauses the race and resets the behaviour when it is disposed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/tests/physics_test_util.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "race/contracts/race_tutorial_pause.h"
#include "tutorial/data/tutorial_data.h"
#include "tutorial/data/tutorial_local_data.h"
#include "tutorial/runtime/tutorial_service.h"
#include "tutorial/steps/traffic_detection_step.h"
#include "vehicle/behaviours/types.h"
#include "vehicle/behaviours/vehicle_traffic_detector_behaviour.h"
#include "vehicle/detection/detection.h"
#include "vehicle/detection/types.h"

namespace vehicle::behaviours::test {

// Counts the race pauses a tutorial step asks for.
class FakeTutorialPause final : public race::contracts::IRaceTutorialPause {
 public:
  engine::Task<> EnterTutorialPauseAsync() override {
    ++pauses;
    co_return;
  }
  // Resuming leaves the count alone, so after the first pause IsInTutorialPause stays true and a
  // test can still read how many pauses were asked for.
  void ResumeFromTutorialPause() override {}
  [[nodiscard]] bool IsInTutorialPause() const override { return pauses > 0; }
  int pauses = 0;
};

// The scope is created without arguments and reads these two when it is configured, so both must
// be set before CreateScope. The fixture's destructor clears them so that none carries over into
// the next test.
inline std::shared_ptr<tutorial::runtime::TutorialService> g_tutorials;
inline std::shared_ptr<FakeTutorialPause> g_pause;

// Stands in for the main scope (the tutorial service) and the level scope (the race).
class TutorialTestScope final : public foundation::injection::LifetimeScopeWrapper<TutorialTestScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& b) override {
    b.RegisterInstance<tutorial::runtime::TutorialService>(g_tutorials);
    b.RegisterInstance<race::contracts::IRaceTutorialPause>(g_pause);
  }
};

}  // namespace vehicle::behaviours::test

ENGINE_TYPE_NAME(vehicle::behaviours::test::TutorialTestScope, "Vehicle.Behaviours.Tests.TutorialTestScope");

using namespace engine;
using tutorial::data::TutorialCheckpointData;
using tutorial::data::TutorialContainer;
using tutorial::data::TutorialData;
using tutorial::data::TutorialStepData;
using tutorial::steps::TrafficDetectionStep;
using vehicle::behaviours::VehicleTrafficDetectorBehaviour;
using vehicle::behaviours::test::FakeTutorialPause;
using vehicle::behaviours::test::TutorialTestScope;
using vehicle::detection::VehicleDetectable;
using vehicle::detection::VehicleDetectableType;
using vehicle::detection::VehicleDetector;
namespace test = vehicle::behaviours::test;

namespace {

class TrafficDetectorTest : public engine::physics::testing::PhysicsFixture {
 protected:
  TrafficDetectorTest() {
    // The types are registered before MakeCar adds components of them.
    vehicle::behaviours::RegisterBehavioursTypes();
    vehicle::detection::RegisterDetectionTypes();
    MakeCar();
  }
  // This body runs before the members are destroyed, so the global's hold on a service that points
  // at container is given up while container still exists.
  ~TrafficDetectorTest() override {
    test::g_tutorials.reset();
    test::g_pause.reset();
  }
  void MakeCar() {
    auto* car = GameObject::Create("Player");
    detector = car->AddComponent<VehicleDetector>();
    detector->detectionLayer = LayerMask::GetMask({"TrafficVehicle"});
    detector->detectionInterval = 0.1f;
    detector->targetTypes = VehicleDetectableType::TrafficVehicle;
    detector->detectionSize = Vector3(6, 3, 12);
    auto* holder = GameObject::Create("VehicleTrafficDetectorBehaviour", car->GetTransform());
    // Off until the detector is assigned, so the behaviour does not go live without one.
    holder->SetActive(false);
    behaviour = holder->AddComponent<VehicleTrafficDetectorBehaviour>();
    behaviour->trafficVehicleDetector = detector;
    holder->SetActive(true);
  }
  // Layer and detectable type both match what the detector was set to look for. The box collider
  // gives physics something to find.
  void TrafficCarAt(const Vector3& p) {
    auto* go = GameObject::Create("TrafficCar");
    go->SetLayer(Layers::NameToLayer("TrafficVehicle"));
    go->GetTransform()->SetPosition(p);
    go->AddComponent<physics::BoxCollider>(Vector3(1.8f, 1.5f, 4.4f));
    go->AddComponent<VehicleDetectable>()->SetType(VehicleDetectableType::TrafficVehicle);
  }
  // The overtake tutorial of one checkpoint: the traffic step, or only another step.
  void StartServices(bool withTrafficStep = true) {
    // The full id joins tutorial, checkpoint and step: OvertakeExplanation, 1 and 1.0 make
    // OvertakeExplanation.1.1.0, the id the behaviour looks for. With 2.0 the id ends in .1.2.0
    // and the behaviour finds no step of its own.
    auto overtake = std::make_unique<TutorialData>();
    overtake->tutorialId = "OvertakeExplanation";
    auto checkpoint = std::make_unique<TutorialCheckpointData>();
    checkpoint->checkpointId = "1";
    checkpoint->stepDataList.resize(1);
    auto step = std::make_unique<TutorialStepData>();
    step->stepId = withTrafficStep ? "1.0" : "2.0";
    checkpoint->stepDataList[0].steps.push_back(std::move(step));
    overtake->checkpoints.push_back(std::move(checkpoint));
    container.DataList().push_back(std::move(overtake));
    // The service gets the address of container, which is already filled here. The scope comes
    // last, since it hands out both globals.
    test::g_tutorials = std::make_shared<tutorial::runtime::TutorialService>(&container, record);
    test::g_pause = std::make_shared<FakeTutorialPause>();
    TutorialTestScope::CreateScope();
  }
  TutorialStepData* Step() const {
    return test::g_tutorials->GetStepData("OvertakeExplanation", "OvertakeExplanation.1.1.0");
  }
  // Null covers three cases: no such step, a step without logic, and logic of another type.
  // StartServices must have run before, as Step reads the global service.
  TrafficDetectionStep* BoundLogic() const {
    TutorialStepData* step = Step();
    return step ? dynamic_cast<TrafficDetectionStep*>(step->StepLogic.get()) : nullptr;
  }

  VehicleDetector* detector = nullptr;
  VehicleTrafficDetectorBehaviour* behaviour = nullptr;
  TutorialContainer container;
  tutorial::data::TutorialLocalData record;
};

}  // namespace

TEST_F(TrafficDetectorTest, TheFirstTrafficCarSeenCompletesAndStopsTheDetector) {
  ASSERT_TRUE(behaviour->TrafficVehicleDetectionCts.has_value());
  EXPECT_EQ(behaviour->StepIds().count("OvertakeExplanation.1.1.0"), 1u);
  // The task is taken before detection begins, so the test holds the very wait that the first
  // sighting has to complete.
  auto wait = behaviour->TrafficVehicleDetectionCts->GetTask();
  detector->BeginDetecting();
  // Ten frames with the detector running and no car about must not complete the wait.
  Frames(10);
  EXPECT_FALSE(wait.IsCompleted());
  TrafficCarAt({0, 0, 4});
  Steps(1);
  ASSERT_TRUE(FramesUntil([&] { return wait.IsCompleted(); }, 60));
  EXPECT_FALSE(detector->IsDetecting());
  // Later detections no longer reach the behaviour.
  EXPECT_EQ(detector->OnDetectStart.Count(), 0u);
}

TEST_F(TrafficDetectorTest, AfterAResetNoDetectionIsReported) {
  // Taken first because the reset empties the optional; the task held here still shows that the
  // wait was ended.
  auto wait = behaviour->TrafficVehicleDetectionCts->GetTask();
  behaviour->ResetDetection();
  EXPECT_TRUE(wait.IsCompleted());  // cancelled
  EXPECT_FALSE(behaviour->TrafficVehicleDetectionCts.has_value());
  TrafficCarAt({0, 0, 4});
  detector->BeginDetecting();
  Frames(10);
  EXPECT_EQ(detector->OnDetectStart.Count(), 0u);
}

TEST_F(TrafficDetectorTest, TheStepLogicIsBoundOnceTheTutorialServiceCanBeReached) {
  // The car came first: it waits for the service, then binds itself to the step.
  Frames(3);
  StartServices();
  // Creating the scope binds nothing by itself. The behaviour does so on its next frame, hence the
  // same look at the step after Frames(1).
  EXPECT_EQ(Step()->StepLogic, nullptr);
  Frames(1);
  TrafficDetectionStep* logic = BoundLogic();
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->StepData(), Step());
  ASSERT_NE(logic->GetReferences(), nullptr);
  EXPECT_EQ(logic->GetReferences()->VehicleTrafficDetectorBehaviour.Get(), behaviour);
  EXPECT_TRUE(behaviour->ReferencesByStepId().empty());
}

TEST_F(TrafficDetectorTest, WithoutTheStepInTheTutorialNoLogicIsMadeAndTheDetectorStaysIdle) {
  StartServices(/*withTrafficStep=*/false);
  Frames(5);
  const auto& steps = container.DataList().front()->checkpoints[0]->stepDataList[0].steps;
  EXPECT_EQ(steps[0]->StepLogic, nullptr);
  EXPECT_FALSE(detector->IsDetecting());
  // The detection source stays open: a missing step means that nobody starts the detector, not
  // that the behaviour is reset.
  EXPECT_TRUE(behaviour->TrafficVehicleDetectionCts.has_value());
}

TEST_F(TrafficDetectorTest, TheStepWaitsThreeScaledSecondsThenDetectsAndPausesTheRace) {
  StartServices();
  Frames(1);
  ASSERT_NE(BoundLogic(), nullptr);
  // The car is in reach from the start, so the lead-in is what holds detection back.
  TrafficCarAt({0, 0, 4});
  Steps(1);
  // Half speed: three seconds of game time take six of real time.
  Time::SetTimeScale(0.5f);
  auto run = test::g_tutorials->StartTutorialAsync("OvertakeExplanation");
  // 5.8 real seconds at half speed are 2.9 game seconds, just short of three. A wait that ignored
  // the time scale would have ended after three real seconds and failed the next checks.
  Seconds(5.8);
  EXPECT_EQ(log.CountContaining("StartDetection - "), 0);
  EXPECT_EQ(test::g_pause->pauses, 0);
  ASSERT_TRUE(FramesUntil([&] { return run.IsCompleted(); }, 60));
  run.Result();
  EXPECT_EQ(log.CountContaining("StartDetection - "), 1);
  EXPECT_EQ(log.CountContaining("StopDetection - "), 1);
  EXPECT_FALSE(detector->IsDetecting());
  EXPECT_EQ(test::g_pause->pauses, 1);
  // The tutorial's end disposed the logic: detection reset, references dropped.
  EXPECT_FALSE(behaviour->TrafficVehicleDetectionCts.has_value());
  EXPECT_EQ(detector->OnDetectStart.Count(), 0u);
  ASSERT_NE(BoundLogic(), nullptr);
  EXPECT_EQ(BoundLogic()->GetReferences(), nullptr);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(TrafficDetectorTest, ACarDestroyedDuringTheLeadInEndsTheStepQuietly) {
  StartServices();
  Frames(1);
  TrafficCarAt({0, 0, 4});
  auto run = test::g_tutorials->StartTutorialAsync("OvertakeExplanation");
  Seconds(1);
  // One second into the three-second lead-in. The behaviour sits on a child of this object and
  // goes with it, so the step loses what it was to drive.
  Object::Destroy(detector->GetGameObject());
  ASSERT_TRUE(FramesUntil([&] { return run.IsCompleted(); }, 10));
  run.Result();
  // Together with the first second this makes four, past the end of the lead-in, so a detection
  // that was still pending would have shown up by now.
  Seconds(3);
  EXPECT_EQ(log.CountContaining("StartDetection - "), 0);
  EXPECT_EQ(test::g_pause->pauses, 0);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(TrafficDetectorTest, DisposingTheStepResetsTheDetection) {
  StartServices();
  Frames(1);
  TrafficDetectionStep* logic = BoundLogic();
  ASSERT_NE(logic, nullptr);
  // Held from before the disposal, which clears the optional, so the test can see the wait end.
  auto wait = behaviour->TrafficVehicleDetectionCts->GetTask();
  logic->Dispose();
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_FALSE(behaviour->TrafficVehicleDetectionCts.has_value());
  EXPECT_EQ(logic->GetReferences(), nullptr);
  // Run after its disposal, the logic has nothing to drive and says so.
  auto run = logic->ExecuteAsync();
  EXPECT_TRUE(run.IsCompleted());
  EXPECT_TRUE(log.Contains(LogType::Error, "TrafficDetectionStep:: no traffic detector behaviour to run with"));
}

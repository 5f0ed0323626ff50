#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/tests/physics_test_util.h"
#include "vehicle/behaviours/types.h"
#include "vehicle/behaviours/vehicle_traffic_detector_behaviour.h"
#include "vehicle/detection/detection.h"
#include "vehicle/detection/types.h"

using namespace engine;
using vehicle::behaviours::VehicleTrafficDetectorBehaviour;
using vehicle::detection::VehicleDetectable;
using vehicle::detection::VehicleDetectableType;
using vehicle::detection::VehicleDetector;

namespace {

class TrafficDetectorTest : public engine::physics::testing::PhysicsFixture {
 protected:
  TrafficDetectorTest() {
    vehicle::behaviours::RegisterBehavioursTypes();
    vehicle::detection::RegisterDetectionTypes();
    auto* car = GameObject::Create("Player");
    detector = car->AddComponent<VehicleDetector>();
    detector->detectionLayer = LayerMask::GetMask({"TrafficVehicle"});
    detector->detectionInterval = 0.1f;
    detector->targetTypes = VehicleDetectableType::TrafficVehicle;
    detector->detectionSize = Vector3(6, 3, 12);
    auto* holder = GameObject::Create("VehicleTrafficDetectorBehaviour", car->GetTransform());
    holder->SetActive(false);
    behaviour = holder->AddComponent<VehicleTrafficDetectorBehaviour>();
    behaviour->trafficVehicleDetector = detector;
    holder->SetActive(true);
  }
  void TrafficCarAt(const Vector3& p) {
    auto* go = GameObject::Create("TrafficCar");
    go->SetLayer(Layers::NameToLayer("TrafficVehicle"));
    go->GetTransform()->SetPosition(p);
    go->AddComponent<physics::BoxCollider>(Vector3(1.8f, 1.5f, 4.4f));
    go->AddComponent<VehicleDetectable>()->SetType(VehicleDetectableType::TrafficVehicle);
  }
  VehicleDetector* detector = nullptr;
  VehicleTrafficDetectorBehaviour* behaviour = nullptr;
};

}  // namespace

TEST_F(TrafficDetectorTest, TheFirstTrafficCarSeenCompletesAndStopsTheDetector) {
  ASSERT_TRUE(behaviour->TrafficVehicleDetectionCts.has_value());
  EXPECT_EQ(behaviour->StepIds().count("OvertakeExplanation.1.1.0"), 1u);
  auto wait = behaviour->TrafficVehicleDetectionCts->GetTask();
  detector->BeginDetecting();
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
  auto wait = behaviour->TrafficVehicleDetectionCts->GetTask();
  behaviour->ResetDetection();
  EXPECT_TRUE(wait.IsCompleted());  // cancelled
  EXPECT_FALSE(behaviour->TrafficVehicleDetectionCts.has_value());
  TrafficCarAt({0, 0, 4});
  detector->BeginDetecting();
  Frames(10);
  EXPECT_EQ(detector->OnDetectStart.Count(), 0u);
}

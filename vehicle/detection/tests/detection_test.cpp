/*
 * Runs a detector on a "Player" object against cars placed by hand and compares the order of the
 * start, continue and end events. The fixture's handlers turn each event into a string such as
 * "start Traffic", so a test checks a whole history in one comparison. BeginDetecting makes its
 * first pass inside the call; later passes need game time, which the tests advance with Seconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/testing/world_fixture.h"
#include "vehicle/detection/detection.h"

namespace vehicle::detection {
namespace {

using engine::Vector3;
using Kind = VehicleDetectableType;

class DetectionTest : public engine::testing::WorldFixture {
 protected:
  DetectionTest() {
    // The layer gets its name before GetMask looks it up by that name below; MakeCar puts the cars
    // on the same layer 10.
    engine::Layers::SetName(10, "TrafficVehicle");
    engine::GameObject* go = engine::GameObject::Create("Player");
    detector = go->AddComponent<VehicleDetector>();
    detector->detectionLayer = engine::LayerMask::GetMask({"TrafficVehicle"});
    detector->targetTypes = Kind::TrafficVehicle;
    detector->detectionInterval = 0.5f;
    subs.push_back(
        detector->OnDetectStart.SubscribeScoped([this](auto* d) { events.push_back("start " + NameOf(d)); }));
    subs.push_back(
        detector->OnDetectionContinue.SubscribeScoped([this](auto* d) { events.push_back("continue " + NameOf(d)); }));
    subs.push_back(detector->OnDetectionEnd.SubscribeScoped([this](auto* d) { events.push_back("end " + NameOf(d)); }));
  }
  // Layer names are set through static calls, so they are put back for the tests that follow.
  ~DetectionTest() override { engine::Layers::ResetToDefaults(); }

  static std::string NameOf(IDetectable<Kind>* d) { return d->Collider()->GetGameObject()->Name(); }
  engine::GameObject* MakeCar(const std::string& name, Vector3 at, Kind kind, int colliders = 1) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(10);
    go->GetTransform()->SetPosition(at);
    // The colliders sit 0.5 apart along z. A car at z = 1 therefore has both within the detector's
    // default box, which reaches 2.5 from its centre on each axis.
    for (int i = 0; i < colliders; ++i)
      go->AddComponent<engine::physics::BoxCollider>(Vector3(1), Vector3(0, 0, i * 0.5f));
    // The detectable looks up its collider in OnCreated and keeps it, so the colliders must be on
    // the object before this line.
    go->AddComponent<VehicleDetectable>()->SetType(kind);
    return go;
  }

  VehicleDetector* detector = nullptr;
  std::vector<engine::Subscription> subs;
  std::vector<std::string> events;
};

TEST_F(DetectionTest, StartOnceThenContinueThenEndWhenLeaving) {
  engine::GameObject* car = MakeCar("Traffic", {1, 0, 1}, Kind::TrafficVehicle, 2);
  MakeCar("Parked", {-1, 0, 1}, Kind::Vehicle);  // shares no bit with the target kinds
  Frames(1);
  detector->BeginDetecting();
  EXPECT_EQ(std::vector<std::string>{"start Traffic"}, events);  // two colliders, one start
  EXPECT_TRUE(log.Contains("StartDetection - Player ("));
  // Just past one interval of 0.5 s and short of two, so exactly one more pass runs.
  Seconds(0.55);
  EXPECT_EQ((std::vector<std::string>{"start Traffic", "continue Traffic"}), events);
  car->GetTransform()->SetPosition({30, 0, 0});
  Seconds(0.55);
  EXPECT_EQ("end Traffic", events.back());
  EXPECT_TRUE(log.Contains("Detected => TrafficVehicle Traffic ("));
  EXPECT_TRUE(log.Contains("DetectionContinue => TrafficVehicle Traffic ("));
  EXPECT_TRUE(log.Contains("DetectionEnd => TrafficVehicle Traffic ("));
}

TEST_F(DetectionTest, StartedAgainWithinItsIntervalItRunsOneLoop) {
  MakeCar("Traffic", {1, 0, 1}, Kind::TrafficVehicle);
  Frames(1);
  detector->BeginDetecting();
  Seconds(0.1);
  detector->StopDetecting();
  detector->BeginDetecting();  // the first loop is still waiting out its interval
  // Stopping clears the list of detected objects, so the restarted loop reports the same car as a
  // new start.
  EXPECT_EQ((std::vector<std::string>{"start Traffic", "end Traffic", "start Traffic"}), events);
  events.clear();
  Seconds(0.55);
  // The old loop wakes with generation 1 while the current one is 2 and ends without a pass. Two
  // live loops would give two continues here.
  EXPECT_EQ(std::vector<std::string>{"continue Traffic"}, events);
  Seconds(0.5);
  EXPECT_EQ((std::vector<std::string>{"continue Traffic", "continue Traffic"}), events);
}

TEST(DetectableTypeNameTest, KindsAreNamedAsTheEnumerationNamesThem) {
  const std::pair<Kind, std::string> cases[] = {
      {Kind::TrafficVehicle, "TrafficVehicle"},
      {Kind::None, "None"},
      {Kind::All, "All"},
      {Kind::Bit16364, "Bit16364"},
      {static_cast<Kind>(3), "Vehicle, TrafficVehicle"},
      {static_cast<Kind>(1 << 20), "1048576"},  // no name for that bit
  };
  for (const auto& [kind, name] : cases) EXPECT_EQ(DetectableTypeName(kind), name);
}

TEST_F(DetectionTest, TheIntervalIsInSecondsOfGameTime) {
  MakeCar("Traffic", {1, 0, 1}, Kind::TrafficVehicle);
  Frames(1);
  detector->BeginDetecting();
  // The second pass is due at 0.5 s: not yet reached at 0.4, passed at 0.6.
  Seconds(0.4);
  EXPECT_EQ(1u, events.size());
  Seconds(0.2);
  EXPECT_EQ(2u, events.size());
}

TEST_F(DetectionTest, AllAcceptsEveryKindButNone) {
  // All is -1, with every bit set: 16384 & -1 is 16384 and counts, but None is 0 and shares no bit
  // with anything.
  detector->targetTypes = Kind::All;
  MakeCar("A", {1, 0, 1}, Kind::Bit16364);
  MakeCar("B", {-1, 0, 1}, Kind::None);
  Frames(1);
  detector->BeginDetecting();
  EXPECT_EQ(std::vector<std::string>{"start A"}, events);
}

TEST_F(DetectionTest, StoppingInsideAHandlerEndsWhatThePassFoundAndTheLoop) {
  MakeCar("A", {1, 0, 1}, Kind::TrafficVehicle);
  MakeCar("B", {-1, 0, 1}, Kind::TrafficVehicle);
  Frames(1);
  // The car is not yet in Detected() when this handler runs; StopDetecting ends it from the list
  // of the pass under way.
  auto stop = detector->OnDetectStart.SubscribeScoped([this](auto*) { detector->StopDetecting(); });
  detector->BeginDetecting();
  // The first start stops the pass: the second car is never looked at, the first one ends.
  ASSERT_EQ(2u, events.size());
  // Either car may come first in the query, so the expected name is taken from the first event;
  // substr(6) cuts off "start ".
  EXPECT_EQ("end " + events[0].substr(6), events[1]);
  EXPECT_FALSE(detector->IsDetecting());
  EXPECT_TRUE(detector->Detected().empty());
  Seconds(2);
  EXPECT_EQ(2u, events.size());
}

TEST_F(DetectionTest, DisablingTheDetectorStopsIt) {
  MakeCar("A", {1, 0, 1}, Kind::TrafficVehicle);
  Frames(1);
  detector->BeginDetecting();
  detector->SetEnabled(false);
  EXPECT_EQ((std::vector<std::string>{"start A", "end A"}), events);
  EXPECT_TRUE(log.Contains("StopDetection - Player ("));
}

}  // namespace
}  // namespace vehicle::detection

/*
 * Drives one whole headless race and watches two things of the map on the way: the train's
 * animator, which a trigger at a gate sets off, and the reflection probe's capture count. Each
 * frame's car positions are compared with the gate's, so the test can tell whose passing started
 * the train. The probe is then checked against the race's own frame count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/racerun/headless_race.h"
#include "app/racerun/race_levels.h"
#include "app/types/types.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/render/reflection_probe.h"
#include "engine/serialization/project_settings.h"
#include "engine/testing/world_fixture.h"
#include "engine/vehiclekit/vehicle_controller.h"

namespace app::racerun {
namespace {

class SceneEffectsInARace : public engine::testing::WorldFixture {
 protected:
  SceneEffectsInARace() {
    engine::serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json");
    app::RegisterGameTypes();
  }
  ~SceneEffectsInARace() override { engine::Layers::ResetToDefaults(); }
};

// A classic race: opponents start between the player and the train's gate, so they pass it
// first; the train waits for the player's own car. The map's probe is captured once, 10 s
// after the map came in.
TEST_F(SceneEffectsInARace, OpponentsPassTheGateWithoutStartingTheTrainThePlayerStartsIt) {
  auto load = LoadRaceLevels();
  ASSERT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }, 600));
  const auto levels = load.Result();
  auto level = std::find_if(levels.begin(), levels.end(), [](const auto& l) { return l.id == "Progression_5"; });
  ASSERT_NE(level, levels.end());
  HeadlessRace race(*level);
  auto start = race.LoadAndStart();
  ASSERT_TRUE(StepUntilStarted(*world, start));
  ASSERT_TRUE(start.Result());
  // Looked up only after the start, once the map is loaded. The lookup gives some Animator of the
  // world, and the name check below makes sure it is the train's.
  auto* probe = world->FindObjectOfType<engine::render::ReflectionProbe>();
  auto* train = world->FindObjectOfType<engine::animation::Animator>();
  ASSERT_NE(probe, nullptr);
  ASSERT_NE(train, nullptr);
  ASSERT_EQ(train->GetGameObject()->Name(), "Train");
  EXPECT_EQ(probe->CaptureCount(), 0);
  const engine::GameObject* gate = nullptr;
  for (auto* go : world->FindObjectsOfType<engine::Transform>())
    if (go->GetGameObject()->Name() == "TrainTrigger") gate = go->GetGameObject();
  ASSERT_NE(gate, nullptr);
  // The cars come towards the gate with growing z, so z alone tells who is past it.
  const float gateZ = gate->GetTransform()->Position().z;

  bool opponentPassedFirst = false, startedEarly = false;
  ASSERT_TRUE(FramesUntil(
      [&] {
        const float player = race.PlayerPosition().z;
        // Well short of the gate, with the car's length and a frame's travel to spare.
        if (player < gateZ - 8.0f) {
          // Sampled only while the player is well short of the gate, so a true here can only have
          // come from another car.
          startedEarly = startedEarly || train->GetBool("TrainTrigger");
          for (auto* car : world->FindObjectsOfType<engine::vehiclekit::VehicleController>())
            opponentPassedFirst = opponentPassedFirst || car->GetTransform()->Position().z > gateZ + 3.0f;
        }
        return player > gateZ + 3.0f;
      },
      60 * 30));
  // Without an opponent at the gate first, the check for an early start would prove nothing.
  EXPECT_TRUE(opponentPassedFirst) << "an opponent crossed the gate ahead of the player";
  EXPECT_FALSE(startedEarly) << "an opponent started the train";
  EXPECT_TRUE(train->GetBool("TrainTrigger"));
  // The trigger sets a parameter; the animator needs frames to move on to the state it leads to.
  Frames(2);
  EXPECT_EQ(train->CurrentStateName(), "TrainRun");

  ASSERT_TRUE(FramesUntil([&] { return probe->CaptureCount() > 0; }, 60 * 20));
  // At 60 frames a second, 600 frames give 10.0 and pass, while 720 give 12.0 and fail. A missing
  // frame count becomes 0 and fails as well.
  const double seconds = static_cast<double>(race.RaceFrames().value_or(0)) / 60.0;
  EXPECT_GE(seconds, 10.0);
  EXPECT_LT(seconds, 12.0);
  // Two more seconds in which the count must not grow, so a probe that captures again and again is
  // caught.
  Frames(120);
  EXPECT_EQ(probe->CaptureCount(), 1);
  auto finish = race.Finish();
  ASSERT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
}

}  // namespace
}  // namespace app::racerun

#include <gtest/gtest.h>

#include <string>

#include "app/racerun/headless_race.h"
#include "app/racerun/race_levels.h"
#include "app/types/types.h"
#include "engine/core/layers.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/render/testing/golden_image.h"
#include "engine/serialization/project_settings.h"
#include "engine/testing/world_fixture.h"
#include "engine/camera/virtual_camera.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "vehicle/cameras/game_camera_service.h"
#include "vehicle/gameplaycamera/vehicle_gameplay_camera.h"

namespace app::racerun {
namespace {

namespace golden = engine::render::testing;

class FirstLevelPicture : public engine::testing::WorldFixture {
 protected:
  FirstLevelPicture() {
    engine::serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json");
    app::RegisterGameTypes();
  }
  ~FirstLevelPicture() override { engine::Layers::ResetToDefaults(); }
};

// The new player's first level as a headless run draws it: everything on the picture comes from
// the level's map scene and the game's own components (the road on its ground, the player's car
// under the vehicle camera, the traffic), as a window shows it. The run loads the level at a
// fixed frame with the seeded random numbers, so the picture repeats.
TEST_F(FirstLevelPicture, TheFirstLevelShowsTheRoadThePlayersCarAndTraffic) {
  SKIP_WITHOUT_GL();
  engine::Screen::SetResolution(640, 360);
  auto load = LoadRaceLevels();
  ASSERT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }, 600));
  const auto levels = load.Result();
  ASSERT_FALSE(levels.empty());
  const RaceLevelEntry& first = levels.front();
  EXPECT_EQ(first.id, "Tutorial_0");
  HeadlessRace race(first, /*withTraffic=*/true);
  auto start = race.LoadAndStart();
  ASSERT_TRUE(StepUntilStarted(*world, start));
  ASSERT_TRUE(start.Result());
  ASSERT_TRUE(FramesUntil([&race] { return race.CurrentState() == "ProgressState"; }, 60 * 30));
  Frames(10 * 60);
  auto image = golden::RenderFrame(*world, 640, 360);
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "app/racerun/tests/golden/first_level.png"));
  // The traffic of one model is one call: far fewer calls than renderers drawn.
  const auto& render = world->GetExtension<engine::render::RenderSystem>();
  RecordProperty("drawCalls", render.DrawCallsLastFrame());
  RecordProperty("renderers", static_cast<int>(render.Renderers().size()));
  EXPECT_LT(render.DrawCallsLastFrame() * 2, static_cast<int>(render.Renderers().size()));
  auto finish = race.Finish();
  ASSERT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
}

// The race opens with the start camera's 4 s fly-around: the vehicle camera takes over at half
// the shot (2.0 s) and the cars are let go at 0.85 of it (3.4 s), on the game clock.
TEST_F(FirstLevelPicture, TheRaceStartSequenceHandsOverAtTwoSecondsAndReleasesAtThreePointFour) {
  SKIP_WITHOUT_GL();
  engine::Screen::SetResolution(640, 360);
  auto load = LoadRaceLevels();
  ASSERT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }, 600));
  const auto levels = load.Result();
  ASSERT_FALSE(levels.empty());
  HeadlessRace race(levels.front(), /*withTraffic=*/true);
  std::vector<std::pair<std::string, double>> switches;
  auto sub = vehicle::cameras::GameCameraService::OnCameraSwitched.SubscribeScoped(
      [&](const core::vehicles::GameCameraType& type) {
        switches.emplace_back(type.EnumName(), engine::Time::TimeAsDouble());
      });
  auto start = race.LoadAndStart();
  ASSERT_TRUE(StepUntilStarted(*world, start));
  ASSERT_TRUE(start.Result());
  ASSERT_TRUE(FramesUntil([&race] { return race.CurrentState() == "StartState"; }, 60 * 30));
  ASSERT_FALSE(switches.empty());
  const double begin = switches.back().second;
  EXPECT_EQ(switches.back().first, "RaceStartCameraType");
  Frames(60);  // a second into the shot
  auto image = golden::RenderFrame(*world, 640, 360);
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "app/racerun/tests/golden/race_start.png"));
  ASSERT_TRUE(FramesUntil([&race] { return race.CurrentState() == "ProgressState"; }, 60 * 10));
  const double released = engine::Time::TimeAsDouble() - begin;
  ASSERT_GE(switches.size(), 2u);
  EXPECT_EQ(switches.back().first, "VehicleCameraType");
  EXPECT_NEAR(switches.back().second - begin, 2.0, 1.5 / 60.0);
  EXPECT_NEAR(released, 3.4, 1.5 / 60.0);
  auto finish = race.Finish();
  ASSERT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
}

// Once the start sequence is over the gameplay camera follows the player's car: behind and above
// it at the far angle, its view widened by the speed.
TEST_F(FirstLevelPicture, TheGameplayCameraFollowsTheCarAtSpeed) {
  SKIP_WITHOUT_GL();
  engine::Screen::SetResolution(640, 360);
  auto load = LoadRaceLevels();
  ASSERT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }, 600));
  const auto levels = load.Result();
  ASSERT_FALSE(levels.empty());
  HeadlessRace race(levels.front(), /*withTraffic=*/true);
  auto start = race.LoadAndStart();
  ASSERT_TRUE(StepUntilStarted(*world, start));
  ASSERT_TRUE(start.Result());
  ASSERT_TRUE(FramesUntil([&race] { return race.CurrentState() == "ProgressState"; }, 60 * 30));
  auto* camera = world->FindObjectOfType<vehicle::gameplaycamera::VehicleGameplayCamera>();
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->IsActive());
  const engine::Transform* car = camera->Target().Target;
  ASSERT_NE(car, nullptr);
  engine::vehiclekit::VehicleController* player = nullptr;
  for (const engine::Transform* t = car; t && !player; t = t->Parent())
    player = t->GetComponent<engine::vehiclekit::VehicleController>();
  ASSERT_NE(player, nullptr);
  // Well into the drive, fast and on the throttle for half a second, so the view has widened.
  Frames(5 * 60);
  int onThrottle = 0;
  ASSERT_TRUE(FramesUntil(
      [&] {
        onThrottle = player->Input().VerticalInput() > 0 && player->ForwardSpeed() > 20 ? onThrottle + 1 : 0;
        return onThrottle >= 30;
      },
      60 * 20));
  EXPECT_TRUE(camera->Target().Data->cameraAngle == core::vehicles::VehicleCameraType::HighFOVCamera);
  const engine::camera::CameraState& state = camera->GetVirtualCamera()->State();
  const engine::Vector3 toCamera = state.rawPosition - car->Position();
  EXPECT_LT(glm::dot(toCamera, car->Forward()), 0.0f);  // behind
  EXPECT_GT(glm::dot(toCamera, car->Up()), 0.0f);       // above
  EXPECT_GT(state.lens.fieldOfView, camera->Target().Config->baseFOV + 1.0f);
  EXPECT_LE(state.lens.fieldOfView, camera->Target().Config->maxFOV);
  auto image = golden::RenderFrame(*world, 640, 360);
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "app/racerun/tests/golden/gameplay_camera_at_speed.png"));
  auto finish = race.Finish();
  ASSERT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
}

}  // namespace
}  // namespace app::racerun

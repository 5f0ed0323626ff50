/*
 * Plays real levels through a headless race and checks that their weather reaches the screen
 * effects and the map's materials. Levels are loaded as a list and picked by id, a race is started
 * on the one found, and frames are stepped until it is under way. The state is then read from the
 * world's screen weather and material library. Finishing the race is part of the test, since the
 * unload is what clears the weather away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/racerun/headless_race.h"
#include "app/racerun/race_levels.h"
#include "app/types/types.h"
#include "devtools/weather/weather.h"
#include "engine/core/layers.h"
#include "engine/core/screen.h"
#include "engine/render/material_asset.h"
#include "engine/render/screen_weather.h"
#include "engine/render/testing/golden_image.h"
#include "engine/serialization/project_settings.h"
#include "engine/testing/world_fixture.h"
#include "foundation/injection/service_locator.h"
#include "vehicle/cameras/game_camera_service.h"

namespace devtools::weather {
namespace {

namespace golden = engine::render::testing;

// Project settings and game types are set up before a level loads.
class SnowyLevel : public engine::testing::WorldFixture {
 protected:
  SnowyLevel() {
    engine::serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json");
    app::RegisterGameTypes();
    // The result is dropped on purpose: the call is there to ask the world for the extension
    // before any race starts.
    world->GetExtension<GameSceneWeather>();
  }
  // The layers are static state that outlives the world, so they are reset here to keep the
  // project's settings out of later tests.
  ~SnowyLevel() override { engine::Layers::ResetToDefaults(); }
};

// The snowy level as a race plays it: flakes falling over the picture and the frost around it,
// the frost gone in the cockpit view and back outside it.
TEST_F(SnowyLevel, ShowsFlakesAndFrostExceptInTheCockpit) {
  SKIP_WITHOUT_GL();
  engine::Screen::SetResolution(640, 360);
  auto load = app::racerun::LoadRaceLevels();
  ASSERT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }, 600));
  const auto levels = load.Result();
  // Looked up by id, so reordering the levels does not change what is tested. The assertion below
  // must precede the dereference, as a missing id gives end().
  const auto snowy = std::find_if(levels.begin(), levels.end(), [](const auto& l) { return l.id == "Loop_2"; });
  ASSERT_NE(snowy, levels.end());
  app::racerun::HeadlessRace race(*snowy, /*withTraffic=*/true);
  auto start = race.LoadAndStart();
  ASSERT_TRUE(app::racerun::StepUntilStarted(*world, start));
  ASSERT_TRUE(start.Result());
  // Having started is not enough; the race must reach its progress state, with up to 1800 frames
  // to get there.
  ASSERT_TRUE(FramesUntil([&race] { return race.CurrentState() == "ProgressState"; }, 60 * 30));
  // A fixed count of 240 frames after that state, so the picture is taken at the same point of the
  // race in each run.
  Frames(4 * 60);
  auto& screen = world->GetExtension<engine::render::ScreenWeather>();
  EXPECT_TRUE(screen.Snow().Drawn());
  // Rain is checked by its switch, a stronger claim than not being drawn: an effect can be
  // switched on and still show nothing at zero intensity.
  EXPECT_FALSE(screen.Rain().enabled);
  EXPECT_TRUE(screen.FrostVisible());
  // The map's road and ground are snowed on, and the picture shows it.
  auto& materials = world->GetExtension<engine::render::MaterialLibrary>();
  for (const char* address : {"Materials/Road", "Materials/Ground"}) {
    // Both values are checked, as a level has to set the one and clear the other; a leftover rain
    // value would otherwise go unnoticed.
    EXPECT_EQ(materials.ByAddress(address)->GetFloat("_Snow"), 1.0f) << address;
    EXPECT_EQ(materials.ByAddress(address)->GetFloat("_IsRaining"), 0.0f) << address;
  }
  // Rendered before the camera is touched, while the frost is still part of the picture.
  auto image = golden::RenderFrame(*world, 640, 360);
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "devtools/weather/tests/golden/snowy_level.png"));
  std::shared_ptr<vehicle::cameras::IGameCameraService> cameras;
  ASSERT_TRUE(foundation::injection::ServiceLocator::TryResolve(cameras));
  // No frame runs between a change of angle and its check, so the frost must follow within the
  // call. The snow is not tied to the view and goes on.
  cameras->SetVehicleCameraAngle(core::vehicles::VehicleCameraType::CockpitCamera);
  EXPECT_FALSE(screen.FrostVisible());
  EXPECT_TRUE(screen.Snow().Drawn());
  cameras->SetVehicleCameraAngle(core::vehicles::VehicleCameraType::CloseCamera);
  EXPECT_TRUE(screen.FrostVisible());
  auto finish = race.Finish();
  ASSERT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
  EXPECT_FALSE(screen.FrostVisible());
  EXPECT_FALSE(screen.Snow().Drawn());  // the next level starts dry
  // The materials must be cleared as well as the screen, or the next level would start on a white
  // road.
  EXPECT_EQ(materials.ByAddress("Materials/Road")->GetFloat("_Snow"), 0.0f);
}

// A rainy level drops rain over the picture, and no frost.
TEST_F(SnowyLevel, ARainyLevelShowsDrops) {
  // No graphics check is needed here: the test reads switches, vertices and material values and
  // renders no picture.
  auto load = app::racerun::LoadRaceLevels();
  ASSERT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }, 600));
  const auto levels = load.Result();
  const auto rainy = std::find_if(levels.begin(), levels.end(), [](const auto& l) { return l.id == "Progression_3"; });
  ASSERT_NE(rainy, levels.end());
  app::racerun::HeadlessRace race(*rainy, /*withTraffic=*/false);
  auto start = race.LoadAndStart();
  ASSERT_TRUE(app::racerun::StepUntilStarted(*world, start));
  ASSERT_TRUE(start.Result());
  // A few frames let the effects build their draw list, which is counted below.
  Frames(30);
  auto& screen = world->GetExtension<engine::render::ScreenWeather>();
  EXPECT_TRUE(screen.Rain().Drawn());
  EXPECT_FALSE(screen.Snow().enabled);
  EXPECT_FALSE(screen.FrostVisible());
  // Drops must really have been put in the list; with snow and frost off, the vertices come from
  // the rain.
  EXPECT_GT(screen.DrawList().vertices.size(), 0u);
  auto& materials = world->GetExtension<engine::render::MaterialLibrary>();
  for (const char* address : {"Materials/Road", "Materials/Ground"}) {
    // The mirror of the snowy case: raining at 1 and snow at 0 on the same two materials.
    EXPECT_EQ(materials.ByAddress(address)->GetFloat("_IsRaining"), 1.0f) << address;
    EXPECT_EQ(materials.ByAddress(address)->GetFloat("_Snow"), 0.0f) << address;
  }
  // The race is seen through to its end, so its unload does not run into the teardown of the
  // world.
  auto finish = race.Finish();
  ASSERT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
}

}  // namespace
}  // namespace devtools::weather

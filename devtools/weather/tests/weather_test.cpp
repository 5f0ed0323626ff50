#include "devtools/weather/weather.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/level/level_data.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_weather.h"
#include "engine/testing/world_fixture.h"
#include "race/contracts/race_events.h"
#include "race/contracts/race_level.h"
#include "services/quality/device_quality_resolver.h"
#include "services/quality/graphic_preset.h"
#include "vehicle/cameras/game_camera_service.h"

namespace devtools::weather {
namespace {

using engine::render::ScreenWeather;

class WeatherTest : public engine::testing::WorldFixture {
 protected:
  ScreenWeather& Screen() { return world->GetExtension<ScreenWeather>(); }
  WeatherManagerPrototype* Manager() {
    if (!_object) _object = engine::GameObject::Create("Weather");
    return _object->AddComponent<WeatherManagerPrototype>();
  }
  static core::level::LevelData Level(bool rainy, bool snowy) {
    core::level::LevelData level;
    level.weatherConditions.rainy = rainy;
    level.weatherConditions.snowy = snowy;
    level.weatherConditions.sunny = !rainy && !snowy;
    return level;
  }
  engine::GameObject* _object = nullptr;
};

// Drops and flakes come by intensity; nothing switched on draws nothing, and the renderer is
// handed the list only while something shows.
TEST_F(WeatherTest, TheScreenEffectsDrawOnlyWhatIsSwitchedOn) {
  auto& screen = Screen();
  engine::Screen::SetResolution(640, 360);
  Frames(1);
  auto& render = world->GetExtension<engine::render::RenderSystem>();
  EXPECT_EQ(render.GetScreenEffectDrawList(), nullptr);
  screen.Rain().intensity = 1;  // not switched on
  Frames(1);
  EXPECT_EQ(render.GetScreenEffectDrawList(), nullptr);
  screen.Rain().enabled = true;
  Frames(1);
  ASSERT_EQ(render.GetScreenEffectDrawList(), &screen.DrawList());
  EXPECT_EQ(screen.DrawList().vertices.size(), 4u * ScreenWeather::kMaxDrops);
  screen.Rain().intensity = 0.5f;
  screen.Build(640, 360, 1.0);
  EXPECT_EQ(screen.DrawList().vertices.size(), 4u * ScreenWeather::kMaxDrops / 2);
  screen.Rain().enabled = false;
  screen.Snow().enabled = true;
  screen.Snow().intensity = 1;
  screen.Build(640, 360, 1.0);
  EXPECT_EQ(screen.DrawList().vertices.size(), 4u * ScreenWeather::kMaxFlakes);
  screen.Snow().enabled = false;
  screen.SetFrostVisible(true);
  screen.Build(640, 360, 1.0);
  EXPECT_GT(screen.DrawList().vertices.size(), 0u);
  // Every drop and flake stays on the picture (or just above it, coming in).
  screen.SetFrostVisible(false);
  screen.Snow().enabled = true;
  screen.Build(640, 360, 12.5);
  for (const auto& v : screen.DrawList().vertices) {
    EXPECT_GE(v.x, -20.0f);
    EXPECT_LE(v.x, 660.0f);
    EXPECT_GE(v.y, -20.0f);
    EXPECT_LE(v.y, 380.0f);
  }
  screen.Snow().enabled = false;
  Frames(1);
  EXPECT_EQ(render.GetScreenEffectDrawList(), nullptr);
}

// A rainy level switches the rain on, a sunny one touches neither; at the level-loaded event the
// intensities and the materials follow (snowy over sunny over rainy).
TEST_F(WeatherTest, TheLevelsWeatherSwitchesTheEffectsAndTheMaterials) {
  struct Case {
    bool rainy, sunny, snowy;
    float snow, raining;
  };
  for (const Case c : {Case{true, false, false, 0, 1}, Case{false, true, false, 0, 0}, Case{false, false, true, 1, 0},
                       Case{true, false, true, 1, 0}, Case{true, true, false, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "rainy " << c.rainy << " sunny " << c.sunny << " snowy " << c.snowy);
    Screen().Rain() = {};
    Screen().Snow() = {};
    auto* manager = Manager();
    auto material = std::make_unique<engine::render::Material>("Road");
    material->SetFloat("_Snow", 0.5f);
    material->SetFloat("_IsRaining", 0.5f);
    manager->materials = {material.get(), nullptr};
    core::level::LevelData level;
    level.weatherConditions = {.rainy = c.rainy, .snowy = c.snowy, .sunny = c.sunny};
    manager->SetWeather(&level);
    EXPECT_EQ(Screen().Rain().enabled, c.rainy);
    EXPECT_EQ(Screen().Snow().enabled, c.snowy);
    manager->ApplyLevelWeather();
    EXPECT_EQ(Screen().Rain().intensity, c.rainy ? 1.0f : 0.0f);
    EXPECT_EQ(Screen().Snow().intensity, c.snowy ? 1.0f : 0.0f);
    EXPECT_EQ(material->GetFloat("_Snow"), c.snow);
    EXPECT_EQ(material->GetFloat("_IsRaining"), c.raining);
    manager->SetWeather(nullptr);  // nothing without a level
    EXPECT_EQ(manager->isRainy, c.rainy);
    engine::Object::DestroyImmediate(manager);
  }
}

// A rainy level on a preset without weather has no rain; a change to a preset with weather
// switches it on without a new level. The snow, which the level has not, is not touched.
TEST_F(WeatherTest, TheQualityPresetSwitchesTheLevelsWeather) {
  auto* manager = Manager();
  services::quality::GraphicPreset preset;
  preset.enableWeather = false;
  manager->currentPreset = [&preset] { return &preset; };
  Screen().Snow().enabled = true;
  const auto rainy = Level(true, false);
  manager->SetWeather(&rainy);
  EXPECT_FALSE(Screen().Rain().enabled);
  EXPECT_TRUE(Screen().Snow().enabled);
  preset.enableWeather = true;
  services::quality::DeviceQualityResolver::QualityLevelChanged().Invoke(services::quality::QualityLevel::High);
  EXPECT_TRUE(Screen().Rain().enabled);
  EXPECT_TRUE(Screen().Snow().enabled);
}

// The game scene stays from one level to the next: a race's unload takes the snow away, so a
// sunny level that follows a snowy one is dry.
TEST_F(WeatherTest, TheNextLevelStartsWithoutTheLastOnesWeather) {
  auto* manager = Manager();
  const auto snowy = Level(false, true);
  manager->SetWeather(&snowy);
  manager->ApplyLevelWeather();
  ASSERT_TRUE(Screen().Snow().Drawn());
  race::contracts::RaceEvents::OnRaceUnloaded.Invoke();
  EXPECT_FALSE(Screen().Snow().Drawn());
  const auto sunny = Level(false, false);
  manager->SetWeather(&sunny);
  manager->ApplyLevelWeather();
  EXPECT_FALSE(Screen().Snow().Drawn());
  EXPECT_FALSE(Screen().Rain().Drawn());
}

TEST_F(WeatherTest, HidingTheScreenEffectsFadesTheActiveWeatherOut) {
  auto* manager = Manager();
  const auto level = Level(true, false);
  manager->SetWeather(&level);
  manager->ApplyLevelWeather();
  manager->SetScreenEffectsVisible(true);  // shown already: nothing happens
  EXPECT_FALSE(manager->IsFading());
  manager->SetScreenEffectsVisible(false);
  Frames(2);
  EXPECT_LT(Screen().Rain().intensity, 0.7f);
  EXPECT_GT(Screen().Rain().intensity, 0.0f);
  Seconds(0.6);
  EXPECT_EQ(Screen().Rain().intensity, 0.0f);
  EXPECT_FALSE(manager->ScreenEffectsShown());
  EXPECT_FALSE(manager->IsFading());
}

// Destroyed halfway through a fade, the manager takes its fades with it: the intensity stays
// where the fade left it and nothing calls back into the component.
TEST_F(WeatherTest, AFadeEndsWithItsComponent) {
  auto* manager = Manager();
  const auto level = Level(true, true);
  manager->SetWeather(&level);
  manager->ApplyLevelWeather();
  manager->SetScreenEffectsVisible(false);
  Frames(6);
  ASSERT_TRUE(manager->IsFading());
  engine::Object::Destroy(manager);
  Frames(1);
  const float rain = Screen().Rain().intensity;
  const float snow = Screen().Snow().intensity;
  EXPECT_GT(rain, 0.0f);
  Seconds(1.0);
  EXPECT_EQ(Screen().Rain().intensity, rain);
  EXPECT_EQ(Screen().Snow().intensity, snow);
  EXPECT_EQ(WeatherManagerPrototype::Instance(), nullptr);
}

// The frost shows on a snowy level outside the cockpit, and goes with the race.
TEST_F(WeatherTest, TheFrostShowsOnSnowyLevelsExceptInTheCockpit) {
  auto* ice = engine::GameObject::Create("Frost")->AddComponent<IceEffectActivator>();
  bool cockpit = false;
  ice->cockpitView = [&cockpit] { return cockpit; };
  EXPECT_FALSE(Screen().FrostVisible());
  ice->ReadLevelWeather(true);
  EXPECT_TRUE(Screen().FrostVisible());
  cockpit = true;
  vehicle::cameras::GameCameraService::OnVehicleCameraAngleChanged.Invoke(
      core::vehicles::VehicleCameraType::CockpitCamera);
  EXPECT_FALSE(Screen().FrostVisible());
  cockpit = false;
  vehicle::cameras::GameCameraService::OnCameraSwitched.Invoke(core::vehicles::GameCameraType::VehicleCameraType);
  EXPECT_TRUE(Screen().FrostVisible());
  race::contracts::RaceEvents::OnRaceUnloaded.Invoke();
  EXPECT_FALSE(Screen().FrostVisible());
  ice->ReadLevelWeather(false);
  EXPECT_FALSE(Screen().FrostVisible());
}

}  // namespace
}  // namespace devtools::weather

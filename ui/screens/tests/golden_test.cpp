/*
 * Builds the global provider from shipped content, opens its loading screens through
 * ScreenNavigator and checks them in two ways. State, text and draw-list geometry are asserted
 * first and need no graphics context; rendered frames are then compared with stored images where
 * GL is available. The fixture makes a new provider for each test, and the tests fetch their
 * screen from it by key after Show.
 */
#include <gtest/gtest.h>

#include "core/economy/types.h"
#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/core/screen.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "engine/ui/ui_system.h"
#include "ui/screens/loading_screens.h"
#include "ui/screens/race_loading_screen.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"
#include "ui/screens/screen_provider_container.h"
#include "ui/screens/types.h"

namespace ui::screens {
namespace {

namespace golden = engine::render::testing;

// The shipped global screens, built from content.
class ScreensGoldenTest : public engine::testing::WorldFixture {
 protected:
  // The type registrations come before CreateGlobalProvider, which instantiates a template and
  // looks up a component on it. The 640x360 resolution is the one the pixel width in the menu
  // loading test is worked out for.
  void SetUp() override {
    engine::render::RegisterRenderTypes();
    engine::ui::RegisterUiTypes();
    RegisterScreensTypes();
    engine::Screen::SetResolution(640, 360);
    provider = ScreenProviderContainer::CreateGlobalProvider();
    ASSERT_NE(provider, nullptr);
  }
  ScreenProvider* provider = nullptr;
};

TEST_F(ScreensGoldenTest, TheMenuLoadingScreenAtSixtyPercent) {
  ASSERT_EQ(ScreenNavigator::FindProvider("GlobalScreenType"), provider);
  // Three global keys are declared, but the shipped provider holds two screens, the menu and the
  // race loading screen. Adding a screen to the template means changing this count.
  EXPECT_EQ(provider->GameScreens().size(), 2u);
  EXPECT_EQ(log.CountContaining("DUPLICATE"), 0);
  ScreenNavigator::Show(GlobalScreenType::MenuLoadingScreen);
  auto* screen = dynamic_cast<MenuLoadingScreen*>(provider->FindScreen(GlobalScreenType::MenuLoadingScreen));
  ASSERT_NE(screen, nullptr);
  screen->Report(0.6f);
  Seconds(6.0);
  // Exact: the fill bar is one quad 60 % of the bar's width (1200 canvas units at 1/3 scale).
  EXPECT_NEAR(screen->progressImage->FillAmount(), 0.6f, 1e-4);
  const auto& list = engine::World::Current().GetExtension<engine::ui::UiSystem>().DrawList();
  bool found = false;
  // Vertices come in fours, one group per quad, and corners 0 and 2 are diagonal, so their x
  // difference is the quad's width: 0.6 * 1200 / 3 = 240 pixels. The bound is written as q + 3 <
  // size because size - 3 would wrap around on an empty list.
  for (std::size_t q = 0; q + 3 < list.vertices.size(); q += 4) {
    const auto& v = list.vertices;
    if (v[q].rgba != 0x33BFFFFFu) continue;  // the fill's colour
    EXPECT_NEAR(v[q + 2].x - v[q].x, 0.6f * 1200.0f / 3.0f, 0.5f);
    found = true;
  }
  // Without this flag the loop would pass when no quad has the fill's colour.
  EXPECT_TRUE(found);
  // The skip stands after the state and geometry checks, so those still run on a machine without
  // GL.
  SKIP_WITHOUT_GL();
  auto image = golden::RenderFrame(*world, 640, 360);
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "ui/screens/tests/golden/menu_loading_60.png"));
}

TEST_F(ScreensGoldenTest, TheShippedRaceLoadingScreenShowsTheMap) {
  core::level::LevelData level;
  level.map = std::make_unique<core::level::GameMapData>();
  level.map->mapName = "Desert Canyon";
  // A free-drive level with no targets set: the goal panel's reward part must stay hidden. The map
  // name is stored in mixed case and shown in capitals.
  level.raceData.raceType = core::level::RaceType::FreeDrive;
  ScreenNavigator::Show(GlobalScreenType::RaceLoadingScreen, RaceLoadingContext{&level, 0});
  auto* screen = dynamic_cast<RaceLoadingScreen*>(provider->FindScreen(GlobalScreenType::RaceLoadingScreen));
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_EQ(screen->_mapNameText->GetText(), "DESERT CANYON");
  EXPECT_FALSE(log.Contains("no background"));
  EXPECT_FALSE(screen->_goalRewardPanel->rewardPanel->ActiveSelf());
}

// A time-score race's loading screen as a phone shows it: the map's name, what the race pays and
// asks for, each value beside its label.
TEST_F(ScreensGoldenTest, TheRaceLoadingScreenOfATimeScoreRace) {
  core::level::LevelData level;
  level.map = std::make_unique<core::level::GameMapData>();
  level.map->mapName = "Coastal Highway";
  level.raceData.raceType = core::level::RaceType::TimeScore;
  level.raceData.timeLimit = 62.0f;
  level.raceData.minScoreTarget = 12500.0f;
  // The reward table of the level, from the data folder.
  core::economy::RegisterEconomyTypes();
  engine::testing::WriteFile(dataDir.Path() / "PrototypeGameEconomyData.json",
                             R"({"$type": "Devtools.Economy.PrototypeGameEconomyData",
                                 "_levelRewards": {"keyData": [1], "valueData": [600]}})");
  // The root moves to the test's data folder only after SetUp has built the provider from the
  // shipped content, and before Show, so the reward table is in place when the screen opens.
  engine::assets::Resources::SetRoot(dataDir.Str());
  ScreenNavigator::Show(GlobalScreenType::RaceLoadingScreen, RaceLoadingContext{&level, 0});
  auto* screen = dynamic_cast<RaceLoadingScreen*>(provider->FindScreen(GlobalScreenType::RaceLoadingScreen));
  ASSERT_NE(screen, nullptr);
  screen->Report(0.4f);
  Seconds(2.0);
  SKIP_WITHOUT_GL();
  for (auto [w, h, notch, file] : {std::tuple{1280, 720, 0, "race_loading_1280x720.png"},
                                   std::tuple{2400, 1080, 90, "race_loading_2400x1080.png"}}) {
    engine::Screen::SetResolution(w, h);
    // The notch is cut from the left edge: at 2400 wide with 90 taken, the safe area starts at x =
    // 90 and is 2310 wide. With a notch of 0 it covers the whole screen.
    engine::Screen::SetSafeAreaOverride(
        engine::ScreenRect{static_cast<float>(notch), 0.0f, static_cast<float>(w - notch), static_cast<float>(h)});
    // The open screen is reused at both sizes, so frames must pass after the resize before the
    // picture is taken.
    Frames(2);
    auto image = golden::RenderFrame(*world, w, h);
    ASSERT_TRUE(image);
    EXPECT_TRUE(golden::MatchesGolden(*image, std::string("ui/screens/tests/golden/") + file));
  }
  engine::Screen::SetSafeAreaOverride(std::nullopt);
}

}  // namespace
}  // namespace ui::screens

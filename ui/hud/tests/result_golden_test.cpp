/*
 * Renders race result, pause and pre-fail screens and compares the pictures with stored images.
 * SetUp registers the types and puts a fake result host into an injection scope. The tests then
 * instantiate the screen provider prefab, have the navigator show a screen, and find that screen
 * through the provider. Checks on the objects come before the GL skip, so they also run where
 * nothing can be drawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/level/level_data.h"
#include "core/records/currency_data.h"
#include "core/records/types.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/renderer_features.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "foundation/localdata/storage.h"
#include "race/contracts/race_result_host.h"
#include "race/contracts/testing/fake_race_result_host.h"
#include "ui/common/resource_prefab.h"
#include "ui/common/types.h"
#include "ui/hud/types.h"
#include "ui/panels/types.h"
#include "ui/popups/types.h"
#include "ui/screens/level_pause_screen.h"
#include "ui/screens/race_result_screens.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"
#include "ui/screens/types.h"

namespace ui::screens::golden_result_test {

using StillRace = race::contracts::testing::FakeRaceResultHost;

// Shared by the fixture and StillScope: SetUp has to fill it before the scope is created, since
// Configure reads it to register the host.
inline std::shared_ptr<StillRace> g_still;

class StillScope final : public foundation::injection::LifetimeScopeWrapper<StillScope> {
 protected:
  // Registered under the interface, so whatever resolves IRaceResultHost in this scope gets the
  // fake.
  void Configure(engine::di::ContainerBuilder& b) override {
    b.RegisterInstance<race::contracts::IRaceResultHost>(g_still);
  }
};

}  // namespace ui::screens::golden_result_test

ENGINE_TYPE_NAME(ui::screens::golden_result_test::StillScope, "UI.Screens.Tests.StillScope");

namespace ui::screens {
namespace {

namespace golden = engine::render::testing;
using namespace ui::screens::golden_result_test;

// The shipped race result screens, built from content, at a phone's two landscape sizes.
class ResultGoldenTest : public engine::testing::WorldFixture {
 protected:
  // Types are registered first, because the tests build their screens from prefab content. The
  // result is filled in after the scope exists but before a test shows a screen.
  void SetUp() override {
    engine::render::RegisterRenderTypes();
    engine::ui::RegisterUiTypes();
    ui::common::RegisterCommonTypes();
    ui::panels::RegisterPanelsTypes();
    core::records::RegisterRecordsTypes();
    RegisterScreensTypes();
    popups::RegisterPopupsTypes();
    hud::RegisterHudTypes();
    g_still = std::make_shared<StillRace>();
    g_still->holdAds = false;
    StillScope::CreateScope();
    // A fixed balance keeps the coin count in the pictures the same from run to run.
    foundation::localdata::Storage::GetData<core::records::CurrencyData>().CoinCurrencyAmount = 12345;
    auto& r = g_still->result;
    r.Position = 3;
    r.RacerCount = 4;
    r.LongestHighSpeedTime = 12.5f;
    r.DistanceTravelled = 3.4f;
    // The fraction tells truncating from rounding: 13999.9 gives 13999 one way and 14000 the
    // other. It also lies above the 12500 target set in Show.
    r.Score = 13999.9f;
    r.OvertakeCount = 12;
    r.MaxCombo = 4;
    // The two halves add up to 75, while rounding each one up first would give 76. With distance
    // and success the four rewards come to 345.
    r.Reward.OvertakeReward = 37.5f;
    r.Reward.HighSpeedReward = 37.5f;
    r.Reward.DistanceReward = 120;
    r.Reward.SuccessReward = 150;
    level.levelName = "Progression_3";
  }
  // Drops the global's hold on the host; the next SetUp makes a new one, so no result carries over
  // between tests.
  void TearDown() override { g_still.reset(); }
  // Returns null when the prefab, its provider component or the screen is missing, so callers
  // assert on the result before using it. The level is completed before the navigator receives its
  // address.
  ScreenBase* Show(const ScreenType& type, core::level::RaceType raceType) {
    level.raceData.raceType = raceType;
    level.raceData.minScoreTarget = 12500;
    engine::GameObject* go = common::ResourcePrefabs::Instantiate("Screens/LevelScreenProvider");
    if (!go) return nullptr;
    ScreenNavigator::Show(type, static_cast<const core::level::LevelData*>(&level));
    auto* provider = go->GetComponent<ScreenProvider>();
    return provider ? provider->FindScreen(type) : nullptr;
  }
  // The screen as it stands, at a phone's 16:9 and at a wide screen with a notch on the left,
  // against "<stem>_1280x720.png" and "<stem>_2400x1080.png".
  void ExpectGoldens(const std::string& stem) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
      engine::Screen::SetResolution(w, h);
      // Set only for the wide size, so the 16:9 picture is taken without a notch.
      if (w == 2400) engine::Screen::SetDeviceSafeArea(engine::ScreenRect{100.0f, 0.0f, 2200.0f, 1080.0f});
      // Gives the layout frames to take up the new size before the picture is taken.
      Frames(2);
      auto image = golden::RenderFrame(*world, w, h);
      ASSERT_TRUE(image);
      // A mismatch does not end the loop, so one run reports both sizes. Stem "pause" at the first
      // size reads "ui/hud/tests/golden/pause_1280x720.png".
      EXPECT_TRUE(golden::MatchesGolden(
          *image, "ui/hud/tests/golden/" + stem + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png"));
    }
    // The safe area is global to Screen, so it is cleared for whatever runs next.
    engine::Screen::SetDeviceSafeArea(std::nullopt);
  }
  // The navigator is given a pointer to this, so it is a fixture member and not a local of Show.
  core::level::LevelData level;
};

TEST_F(ResultGoldenTest, TheVictoryScreenOfATimeScoreRace) {
  ScreenBase* screen = Show(LevelScreenType::RaceVictoryScreen, core::level::RaceType::TimeScore);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_FALSE(log.Contains("no result panel"));
  auto* victory = dynamic_cast<RaceVictoryScreen*>(screen);
  ASSERT_NE(victory, nullptr);
  victory->rewardBonusPanel->Hide();
  // Setting the curve value by hand pins the bonus panel at the halfway value, so the picture does
  // not hang on animation timing.
  victory->rewardBonusPanel->ApplyCurveValue(0.5f);
  Frames(2);
  SKIP_WITHOUT_GL();
  ExpectGoldens("victory_timescore");
}

TEST_F(ResultGoldenTest, TheDefeatScreenOfAClassicRace) {
  ScreenBase* screen = Show(LevelScreenType::RaceDefeatScreen, core::level::RaceType::ClassicRace);
  ASSERT_NE(screen, nullptr);
  auto* defeat = dynamic_cast<RaceDefeatScreen*>(screen);
  ASSERT_NE(defeat, nullptr);
  defeat->_rewardBonusPanel->Hide();
  // Here the bonus panel is pinned at 1.0, where the victory picture uses 0.5.
  defeat->_rewardBonusPanel->ApplyCurveValue(1.0f);
  Frames(2);
  SKIP_WITHOUT_GL();
  ExpectGoldens("defeat_classic");
}

// Paused over a street with a car: the race picture is blurred under the screen while it is up,
// and sharp again once it closes.
TEST_F(ResultGoldenTest, ThePauseScreenOverTheBlurredRace) {
  // Built before the screen is shown, so there is a race picture behind it to blur.
  render_test::BuildStreetScene();
  engine::GameObject* go = common::ResourcePrefabs::Instantiate("Screens/LevelScreenProvider");
  ASSERT_NE(go, nullptr);
  ScreenNavigator::Show(LevelScreenType::LevelPauseScreen);
  auto* provider = go->GetComponent<ScreenProvider>();
  ASSERT_NE(provider, nullptr);
  auto* pause = dynamic_cast<LevelPauseScreen*>(provider->FindScreen(LevelScreenType::LevelPauseScreen));
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->IsOpen());
  // A null reference here means the prefab did not fill that field of the screen.
  EXPECT_TRUE(pause->blurBackground && pause->resumeButton && pause->restartRaceButton && pause->mainMenuButton &&
              pause->musicSlider && pause->soundSlider && pause->vibrationSelection &&
              pause->graphicSettingsSelection && pause->gasSettingsSelection);
  EXPECT_TRUE(engine::render::RendererData::Shared().IsActive("BlurBackground"));
  Frames(2);
  SKIP_WITHOUT_GL();
  ExpectGoldens("pause");
  ScreenNavigator::Hide(LevelScreenType::LevelPauseScreen);
  // No frame runs between Hide and this check, so the blur has to be switched off by the time Hide
  // returns.
  EXPECT_FALSE(engine::render::RendererData::Shared().IsActive("BlurBackground"));
}

// Shown without a level argument, and checked through ScreenBase alone as no member of the
// concrete screen is needed.
TEST_F(ResultGoldenTest, ThePreFailScreen) {
  engine::GameObject* go = common::ResourcePrefabs::Instantiate("Screens/LevelScreenProvider");
  ASSERT_NE(go, nullptr);
  ScreenNavigator::Show(LevelScreenType::PreFailScreen);
  auto* provider = go->GetComponent<ScreenProvider>();
  ASSERT_NE(provider, nullptr);
  ScreenBase* screen = provider->FindScreen(LevelScreenType::PreFailScreen);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsOpen());
  Frames(2);
  SKIP_WITHOUT_GL();
  ExpectGoldens("pre_fail");
}

}  // namespace
}  // namespace ui::screens

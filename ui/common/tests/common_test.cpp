/*
 * Checks the side insets of SafeArea against a fixed 2400 by 1080 screen, and the race texts of
 * UITextContainer both freshly constructed and as shipped. The safe area tests set their cut-out
 * first and call the fixture's Start afterwards, since the component reads the screen when it
 * starts.
 */
#include <gtest/gtest.h>

#include "core/level/types.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/types.h"
#include "ui/common/safe_area.h"
#include "ui/common/types.h"
#include "ui/common/ui_text_container.h"

namespace ui::common {
namespace {

class SafeAreaTest : public engine::testing::WorldFixture {
 protected:
  SafeAreaTest() {
    engine::ui::RegisterUiTypes();
    RegisterCommonTypes();
    engine::Screen::SetResolution(2400, 1080);
    // A canvas 1200 units wide: half a unit per screen pixel.
    engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::ui::RectTransform>();
    canvasGo->AddComponent<engine::ui::Canvas>();
    auto* scaler = canvasGo->AddComponent<engine::ui::CanvasScaler>();
    // 2400 pixels divided by a factor of 2 give the 1200 units.
    scaler->SetConstantScaleFactor(2.0f);
    engine::GameObject* go = engine::GameObject::Create("SafePanel", canvasGo->GetTransform());
    rect = go->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    // The object is switched off before SafeArea is added, so the component does not start until
    // the test has set its override and multiplier.
    go->SetActive(false);
    safe = go->AddComponent<SafeArea>();
  }
  void Start() {
    rect->GetGameObject()->SetActive(true);
    Frames(1);
  }
  engine::ui::RectTransform* rect = nullptr;
  SafeArea* safe = nullptr;
};

TEST_F(SafeAreaTest, NoCutOutsLeaveTheRectangleWhole) {
  Start();
  EXPECT_EQ(rect->OffsetMin(), engine::Vector2(0, 0));
  EXPECT_EQ(rect->OffsetMax(), engine::Vector2(0, 0));
}

TEST_F(SafeAreaTest, ANotchOnTheLeftMovesTheLeftEdgeIn) {
  // The safe area begins 120 pixels in and ends at 120 + 2280 = 2400, the right edge. At half a
  // unit per pixel the left inset is 60 and the right one 0.
  engine::Screen::SetSafeAreaOverride(engine::ScreenRect{120, 0, 2280, 1080});
  ASSERT_FLOAT_EQ(rect->GetRect().width, 1200.0f);
  Start();
  EXPECT_FLOAT_EQ(rect->OffsetMin().x, 60.0f);
  EXPECT_FLOAT_EQ(rect->OffsetMax().x, 0.0f);
  EXPECT_FLOAT_EQ(rect->OffsetMin().y, 0.0f);
  // Applying again keeps the same insets instead of shrinking the rectangle further.
  safe->Apply();
  safe->Apply();
  EXPECT_FLOAT_EQ(rect->OffsetMin().x, 60.0f);
  EXPECT_FLOAT_EQ(rect->GetRect().width, 1140.0f);
}

TEST_F(SafeAreaTest, TheRatioMultiplierScalesTheInsetsAndChangesAreFollowed) {
  // Both margins are 120 pixels here, as 2400 - (120 + 2160) = 120. The multiplier 2 times half a
  // unit per pixel gives a factor of 1, hence insets of 120 units.
  engine::Screen::SetSafeAreaOverride(engine::ScreenRect{120, 0, 2160, 1080});
  safe->ratioMultiplier = 2.0f;
  Start();
  EXPECT_FLOAT_EQ(rect->OffsetMin().x, 120.0f);
  EXPECT_FLOAT_EQ(rect->OffsetMax().x, -120.0f);
  // The cut-out moves (a rotation): the half-second re-check follows it.
  safe->ratioMultiplier = 1.0f;
  engine::Screen::SetSafeAreaOverride(engine::ScreenRect{0, 0, 2280, 1080});
  // Longer than the 0.5 second poll, so a check is due. The full width is recovered as 960 + 120 +
  // 120 = 1200, and the 120 pixels now on the right become 60 units.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(rect->OffsetMin().x, 0.0f);
  EXPECT_FLOAT_EQ(rect->OffsetMax().x, -60.0f);
}

class TextContainerTest : public engine::testing::WorldFixture {
 protected:
  TextContainerTest() {
    core::level::RegisterLevelTypes();
    RegisterCommonTypes();
  }
};

TEST_F(TextContainerTest, ANewContainerNamesThreeRaceTypesAndMissingNamesAreEmpty) {
  UITextContainer fresh;
  EXPECT_EQ(fresh.GetRaceDisplayName(core::level::RaceType::FreeDrive), "FREEDRIVE");
  EXPECT_EQ(fresh.GetRaceDisplayName(core::level::RaceType::TimeScore), "REACH THE TARGET");
  EXPECT_EQ(fresh.GetRaceDisplayName(core::level::RaceType::ClassicRace), "CLASSIC RACE - 1v1");
  EXPECT_EQ(fresh.GetRaceDisplayName(core::level::RaceType::KnockOut), "");
  // The log line carries the enum's number, not its name.
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "[UITextContainer] no display name for race type 7"));
  // The constructor adds no descriptions, so even a type that has a name gets an empty one.
  EXPECT_EQ(fresh.GetRaceDescription(core::level::RaceType::FreeDrive), "");
}

TEST_F(TextContainerTest, TheShippedContainerNamesEveryRaceType) {
  UITextContainer* shipped = UITextContainer::Instance();
  ASSERT_NE(shipped, nullptr);
  for (int t = 1; t <= 9; ++t)
    EXPECT_FALSE(shipped->GetRaceDisplayName(static_cast<core::level::RaceType>(t)).empty()) << t;
  EXPECT_FALSE(shipped->defeatHintTexts.empty());
}

}  // namespace
}  // namespace ui::common

/*
 * Shows a toast, a popup and the loading cover on a 640 x 360 screen and compares each frame with
 * a stored picture. Checks that need no graphics context come first, then SKIP_WITHOUT_GL, then
 * Picture() and the comparison, so layout and text are still tested on a machine that cannot draw.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/core/screen.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_system.h"
#include "foundation/pooling/types.h"
#include "ui/runtime/runtime_ui.h"
#include "ui/runtime/types.h"

namespace ui::runtime {
namespace {

namespace golden = engine::render::testing;

// The overlay as a player sees it, drawn headless and compared with committed pictures.
class RuntimeGoldenTest : public engine::testing::WorldFixture {
 protected:
  // The types are registered before Init, because Init builds the overlay from content that refers
  // to them by name.
  void SetUp() override {
    engine::render::RegisterRenderTypes();
    engine::ui::RegisterUiTypes();
    foundation::pooling::RegisterPoolingTypes();
    RegisterRuntimeTypes();
    RuntimeUI::Init();
  }
  std::optional<engine::render::Image> Picture() { return golden::RenderFrame(*world, 640, 360); }
};

TEST_F(RuntimeGoldenTest, AToastInPlace) {
  engine::Screen::SetResolution(640, 360);
  RuntimeUI::ShowToast("You don't have enough funds to buy this car!");
  // One second is past the slide-in and fade and well before the toast leaves, so alpha has
  // settled at 1.
  Seconds(1.0);
  // Exact: the background is the default colour over the stand marker's rectangle.
  ToastBehaviour* toast = ToastBehaviour::ActiveBehaviours().at(0);
  EXPECT_FLOAT_EQ(toast->_canvasGroup->Alpha(), 1.0f);
  const auto& list = engine::World::Current().GetExtension<engine::ui::UiSystem>().DrawList();
  int backgrounds = 0;
  // Four vertices make one quad. Writing q + 3 < size avoids the unsigned wrap that size - 3 would
  // give on an empty list.
  for (std::size_t q = 0; q + 3 < list.vertices.size(); q += 4) {
    const auto& v = list.vertices;
    // The upper 24 bits are the colour and the low byte the alpha. Black at about 0x94 passes,
    // while white text fails the colour test.
    if ((v[q].rgba & 0xFFFFFF00u) != 0 || (v[q].rgba & 0xFFu) < 0x90 || (v[q].rgba & 0xFFu) > 0x96) continue;
    ++backgrounds;
    // 1100 x 110 canvas units at a third of a pixel each, centred, its middle 140 units up.
    EXPECT_NEAR(v[q + 2].x - v[q].x, 1100.0f / 3.0f, 0.5f);
    EXPECT_NEAR((v[q].x + v[q + 2].x) / 2.0f, 320.0f, 0.5f);
    // Vertices q and q + 2 are opposite corners, so their mean is the centre. 360 - 46.7 = 313.3,
    // as y grows downwards here.
    EXPECT_NEAR((v[q].y + v[q + 2].y) / 2.0f, 360.0f - 140.0f / 3.0f, 0.5f);
  }
  EXPECT_EQ(backgrounds, 1);
  SKIP_WITHOUT_GL();
  auto image = Picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "ui/runtime/tests/golden/toast.png"));
}

TEST_F(RuntimeGoldenTest, AGenericPopupWithThreeActions) {
  engine::Screen::SetResolution(640, 360);
  PopupBuilder b = PopupBuilder::Build("Leave the race?", "Your progress in this race will be lost.", true, true, true);
  b.AddActionButton("Stay", [] {}).AddActionButton("Restart", [] {}).AddActionButton("Leave", [] {});
  ASSERT_NE(b.Show(), nullptr);
  Frames(2);
  SKIP_WITHOUT_GL();
  auto image = Picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "ui/runtime/tests/golden/popup_three_actions.png"));
}

TEST_F(RuntimeGoldenTest, TheLoadingCover) {
  engine::Screen::SetResolution(640, 360);
  RuntimeUI::ShowLoading("Loading Vehicle...");
  // The dots in the argument are dropped before the animation adds its own, so one step gives
  // "Loading Vehicle." and not four dots.
  Seconds(0.55);  // one dot
  EXPECT_EQ(RuntimeUI::CurrentFullScreenLoadingBehaviour()->LoadingText()->GetText(), "Loading Vehicle.");
  SKIP_WITHOUT_GL();
  auto image = Picture();
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "ui/runtime/tests/golden/loading_cover.png"));
}

}  // namespace
}  // namespace ui::runtime

/*
 * Checks the arithmetic that turns anchors, pivots, offsets and canvas scale into rectangles,
 * along with canvas groups and slider values. Most tests build a small hierarchy with the shared
 * helpers, change one property and read the result back directly, without running a frame. Canvas
 * pixels are screen pixels divided by the canvas's scale factor, and the origin is the lower-left
 * corner. The fixture sets a 1920 by 1080 screen, on which the expected numbers rest unless a test
 * changes it or passes its own parent or screen size.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/tests/ui_test_helpers.h"

namespace engine::ui {
namespace {

using namespace engine::ui::testing;

class LayoutTest : public engine::testing::WorldFixture {
 protected:
  LayoutTest() { Screen::SetResolution(1920, 1080); }
};

// Failures are reported at the lines in here, so callers that loop over cases add a SCOPED_TRACE
// to tell which one failed.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(LayoutTest, ComputeRectFollowsAnchorsPivotAndSize) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
  };
  const Rect parent{100, 50, 400, 200};
  // The size is the anchors' span of the parent plus sizeDelta, and the position moves the pivot
  // from its place between the anchors. In the last case the width is 0.5 * 400 - 20 = 180 and x
  // is 100 + 200 + 20 = 320.
  const Case cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
      {"bottom-left pivot, offset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {110, 70, 30, 40}},
      {"top-right anchor, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {445, 195, 50, 50}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
      {"stretch with 10px margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60, 380, 180}},
      {"horizontal stretch, bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30}, {100, 50, 400, 30}},
      {"right half, pivot moved", {0.5f, 0}, {1, 1}, {0, 0}, {20, 0}, {-20, 0}, {320, 50, 180, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* rt = MakeRect(c.what, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    ExpectRect(rt->ComputeRect(parent), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
}

TEST_F(LayoutTest, OffsetsMoveOneCornerAndKeepTheOther) {
  // The pivot is off centre on purpose: a change of size alone would move both corners around it,
  // so setting one offset must also adjust the position. The rectangle starts as x 5.5..195.5 and
  // y 19..99.
  RectTransform* rt = MakeRect("r", nullptr, {0, 0}, {1, 1}, {0.25f, 0.75f}, {3, 4}, {-10, -20});
  const Rect parent{0, 0, 200, 100};
  Rect before = rt->ComputeRect(parent);

  rt->SetOffsetMin({5, 6});
  Rect afterMin = rt->ComputeRect(parent);
  EXPECT_FLOAT_EQ(afterMin.xMin(), 5);
  EXPECT_FLOAT_EQ(afterMin.yMin(), 6);
  EXPECT_FLOAT_EQ(afterMin.xMax(), before.xMax());
  EXPECT_FLOAT_EQ(afterMin.yMax(), before.yMax());

  rt->SetOffsetMax({-7, -8});
  Rect afterMax = rt->ComputeRect(parent);
  // The upper corner is now at (200 - 7, 100 - 8) = (193, 92) and the lower one is still at (5,
  // 6), which leaves 188 by 86.
  ExpectRect(afterMax, 5, 6, 200 - 7 - 5, 100 - 8 - 6);
  EXPECT_FLOAT_EQ(rt->OffsetMin().x, 5);
  EXPECT_FLOAT_EQ(rt->OffsetMax().y, -8);
}

TEST_F(LayoutTest, NestedRectanglesResolveAgainstTheCanvasAndItsScale) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({960, 540});
  // 1920 / 960 and 1080 / 540 agree on 2, so the canvas measures 960 by 540 of its own pixels.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
  ExpectRect(canvas->GetComponent<RectTransform>()->CanvasRect(), 0, 0, 960, 540);

  // A right-half panel with a bottom-left child.
  RectTransform* panel = MakeRect("Panel", canvas->GetTransform(), {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* child = MakeRect("Child", panel->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 100});
  ExpectRect(panel->CanvasRect(), 480, 0, 480, 540);
  // The panel's left edge at 480 plus the child's offset of 10.
  ExpectRect(child->CanvasRect(), 490, 10, 50, 100);
  EXPECT_EQ(child->GetCanvas(), canvas);
  // The local rectangle is measured from the child's own pivot, here its lower-left corner, so it
  // starts at 0.
  ExpectRect(child->GetRect(), 0, 0, 50, 100);

  // The screen changes: the layout follows on the next read.
  Screen::SetResolution(960, 540);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  // At a scale of 1 the canvas still measures 960 by 540, so the child's canvas rectangle does not
  // move.
  ExpectRect(child->CanvasRect(), 490, 10, 50, 100);

  // A screen point converts relative to the pivot in canvas pixels.
  Screen::SetResolution(1920, 1080);
  Vector2 local;
  // (1000, 40) divided by 2 is (500, 20) in canvas pixels, and less the child's corner (490, 10)
  // that leaves (10, 10).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {1000, 40}, local));
  EXPECT_FLOAT_EQ(local.x, 10);
  EXPECT_FLOAT_EQ(local.y, 10);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(child, {1000, 40}));
  // x = 960 becomes 480, left of the child's edge at 490 though still inside the panel.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, {960, 40}));
  // This overload returns an optional, which is empty for a null rectangle.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(nullptr, {0, 0}).has_value());
}

TEST_F(LayoutTest, ScalerBlendsWidthAndHeightOnALogScale) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1000, 1000});
  struct Case {
    float match;
    Vector2 screen;
    float expected;
  };
  // For a 2000 by 500 screen the ratios to the reference are 2 and 0.5. Halfway between them on a
  // log scale is 2^((1 - 1) / 2) = 1, where a plain average would give 1.25. For 4000 by 1000 they
  // are 4 and 1, which blend to 2 and not 2.5.
  const Case cases[] = {
      {0.0f, {2000, 500}, 2.0f}, {1.0f, {2000, 500}, 0.5f}, {0.5f, {2000, 500}, 1.0f}, {0.5f, {4000, 1000}, 2.0f}};
  for (const Case& c : cases) {
    scaler->SetMatchWidthOrHeight(c.match);
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor(c.screen), c.expected) << c.match;
  }
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  scaler->SetConstantScaleFactor(1.5f);
  // In this mode the scale is the given constant, whatever the screen and the reference resolution
  // are.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
  EXPECT_THROW(scaler->SetConstantScaleFactor(0.0f), ArgumentError);
  EXPECT_THROW(scaler->SetReferenceResolution({0, 100}), ArgumentError);
}

TEST_F(LayoutTest, SizeWithCurrentAnchorsSetsTheWidthWhateverTheAnchors) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* track = MakeRect("Track", canvas->GetTransform(), {0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 0}, {0, 80});
  // Axis 0 is the width. The anchors span half of the 1920 px canvas, 960 px, so a width of 300
  // needs a sizeDelta of -660 on that axis; the height must stay as it was.
  track->SetSizeWithCurrentAnchors(0, 300);
  EXPECT_FLOAT_EQ(track->CanvasRect().width, 300);
  EXPECT_FLOAT_EQ(track->CanvasRect().height, 80);
  EXPECT_THROW(track->SetSizeWithCurrentAnchors(2, 1), ArgumentError);
}

TEST_F(LayoutTest, CanvasGroupsCombineDownTheHierarchy) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* outer = canvas->GetGameObject()->AddComponent<CanvasGroup>();
  RectTransform* mid = MakeRect("Mid", canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* inner = mid->GetGameObject()->AddComponent<CanvasGroup>();
  Image* image = MakeImage("Image", mid->GetTransform(), {0, 0}, {10, 10});
  GameObject* leaf = image->GetGameObject();

  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.4f);
  // The leaf has no group of its own; the alphas of the groups above it multiply, 0.5 * 0.4.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.2f);
  outer->SetInteractable(false);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(leaf));
  outer->SetBlocksRaycasts(false);
  EXPECT_FALSE(CanvasGroup::AllowsRaycasts(leaf));

  // From here the inner group cuts the leaf off from the outer one, so only its own alpha and
  // flags count.
  inner->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.4f);
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(leaf));
  EXPECT_TRUE(CanvasGroup::AllowsRaycasts(leaf));

  inner->SetEnabled(false);  // a switched-off group neither fades nor stops its parents
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(leaf));
  // Alpha is limited to 1, and the setter still works while the group is switched off.
  inner->SetAlpha(3.0f);
  EXPECT_FLOAT_EQ(inner->Alpha(), 1.0f);
}

TEST_F(LayoutTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeRect("Slider", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 20});
  auto* slider = rt->GetGameObject()->AddComponent<Slider>();
  std::vector<float> seen;
  auto sub = slider->onValueChanged.SubscribeScoped([&](float v) { seen.push_back(v); });

  slider->SetValue(0.5f);
  slider->SetValue(0.5f);  // same value: no event
  slider->SetValue(7.0f);  // clamped to the maximum
  slider->SetValueWithoutNotify(0.25f);
  // Three of the four calls leave no trace or are changed on the way: the repeat and the silent
  // set add nothing, and 7 arrives as 1.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_FLOAT_EQ(slider->Value(), 0.25f);

  slider->SetMinValue(0.5f);  // the value moves into the new range and says so
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
  // The last entry was 1 before, so this 0.5 is the new event.
  EXPECT_EQ(seen.back(), 0.5f);

  slider->SetMinValue(0);
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  // 3.6 rounds to 4, which is 0.4 of the range 0..10. The normalised 0.26 below gives 2.6 and
  // rounds to 3.
  slider->SetValue(3.6f);
  EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.4f);
  slider->SetNormalizedValue(0.26f);
  EXPECT_FLOAT_EQ(slider->Value(), 3.0f);

  slider->SetWholeNumbers(false);
  slider->SetMaxValue(0);  // an empty range reads as 0 and never divides by zero
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.0f);
}

}  // namespace
}  // namespace engine::ui

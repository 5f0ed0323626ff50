/*
 * Checks the quads, colours, clips and textures that the interface system writes for a frame,
 * along with text layout and layout groups. The fixture registers the types and fixes the screen
 * size; a test then builds a small scene and calls Build, reads a label's Layout, or runs
 * UpdateLayout and reads CanvasRect. Rectangles have y up from the bottom while vertices have y
 * down from the top, so expected heights are written as 1080 minus the canvas y. Build refills one
 * shared list, so a reference from an earlier call shows the newest frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/layout.h"
#include "engine/ui/tests/ui_test_helpers.h"
#include "engine/ui/types.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_system.h"
#include "engine/core/world.h"

namespace engine::ui {
namespace {

using render::UiDrawList;
using testing::MakeCanvas;
using testing::MakeImage;
using testing::MakeRect;

class DrawListTest : public engine::testing::WorldFixture {
 protected:
  DrawListTest() {
    RegisterUiTypes();
    // The expected heights below depend on this 1080.
    Screen::SetResolution(1920, 1080);
  }
  // Finish reading one result before calling this again, as both calls return the same member.
  const UiDrawList& Build() {
    World::Current().GetExtension<UiSystem>().BuildDrawList(list);
    return list;
  }
  Text* MakeLabel(Transform* parent, const char* text, Vector2 corner = {0, 0}, Vector2 size = {800, 200}) {
    // Anchors and pivot all sit at the lower left, so corner and size are the label's rectangle in
    // its parent's pixels.
    RectTransform* rt = MakeRect("Label", parent, {0, 0}, {0, 0}, {0, 0}, corner, size);
    auto* label = rt->GetGameObject()->AddComponent<Text>();
    label->SetText(text);
    return label;
  }
  // Quads of the atlas or the sprite sheet, as the text drew them.
  static int QuadsOf(const UiDrawList& l, std::uint32_t texture) {
    int n = 0;
    // One command can hold many quads and a texture can return in a later command, so the count
    // sums them all, at six indices a quad.
    for (const auto& c : l.commands)
      if (c.texture == texture) n += static_cast<int>(c.indexCount / 6);
    return n;
  }
  UiDrawList list;
};

TEST_F(DrawListTest, AnImageIsOneQuadInScreenPixelsWithItsColour) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* image = MakeImage("Panel", canvas->GetTransform(), {100, 200}, {50, 40});
  image->SetColor({1, 0, 0, 1});
  const UiDrawList& l = Build();
  ASSERT_EQ(l.vertices.size(), 4u);
  ASSERT_EQ(l.commands.size(), 1u);
  EXPECT_EQ(l.commands[0].texture, 0u);
  EXPECT_EQ(l.commands[0].indexCount, 6u);
  // A negative clip width marks a command that is not clipped.
  EXPECT_LT(l.commands[0].clipW, 0.0f);
  // Top-left first, y down from the top of the screen.
  EXPECT_FLOAT_EQ(l.vertices[0].x, 100);
  // The panel spans y 200 to 240 on the canvas, so its top edge is 240 below which the screen
  // distance is 1080 - 240 = 840.
  EXPECT_FLOAT_EQ(l.vertices[0].y, 1080 - 240);
  EXPECT_FLOAT_EQ(l.vertices[2].x, 150);
  EXPECT_FLOAT_EQ(l.vertices[2].y, 1080 - 200);
  // The packed colour has red in the highest byte and alpha in the lowest.
  for (const auto& v : l.vertices) EXPECT_EQ(v.rgba, 0xFF0000FFu);
}

TEST_F(DrawListTest, CanvasesDrawBySortingOrderAndGroupsFadeTheirSubtree) {
  // The canvas with the higher order is created first, so drawing in creation order would fail
  // here.
  Canvas* top = MakeCanvas("Top", 5);
  Canvas* bottom = MakeCanvas("Bottom", 1);
  MakeImage("A", top->GetTransform(), {0, 0}, {10, 10})->SetColor({0, 1, 0, 1});
  GameObject* faded = MakeImage("B", bottom->GetTransform(), {0, 0}, {10, 10})->GetGameObject();
  faded->GetComponent<Image>()->SetColor({0, 0, 1, 1});
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  const UiDrawList& l = Build();
  ASSERT_EQ(l.vertices.size(), 8u);
  // Alpha 0.5 of 255 rounds to 128, which is 0x80. The group fades the image without changing the
  // colour set on it.
  EXPECT_EQ(l.vertices[0].rgba, 0x0000FF80u);  // the lower canvas first, at half alpha
  EXPECT_EQ(l.vertices[4].rgba, 0x00FF00FFu);

  faded->SetActive(false);
  // An inactive object leaves the list, and the count falls from 8 to 4 because the list is
  // refilled, not appended to.
  EXPECT_EQ(Build().vertices.size(), 4u);
}

TEST_F(DrawListTest, AMaskClipsItsChildrenAndDropsWhatLiesOutside) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* viewport =
      MakeRect("Viewport", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
  viewport->GetGameObject()->AddComponent<RectMask2D>();
  MakeImage("Inside", viewport->GetTransform(), {150, 50}, {100, 20});  // runs past the right edge
  // It starts 300 above the viewport's lower edge, past its height of 100, so no part of it can
  // show.
  MakeImage("Outside", viewport->GetTransform(), {0, 300}, {100, 20});
  const UiDrawList& l = Build();
  ASSERT_EQ(l.commands.size(), 1u);
  // The image that crosses the edge keeps its full quad; the cut is left to the command's clip
  // rectangle.
  EXPECT_EQ(l.commands[0].indexCount, 6u);
  EXPECT_FLOAT_EQ(l.commands[0].clipX, 100);
  // The viewport's top edge is at 100 + 100 = 200 on the canvas, and the clip rectangle starts
  // from the top as vertices do.
  EXPECT_FLOAT_EQ(l.commands[0].clipY, 1080 - 200);
  EXPECT_FLOAT_EQ(l.commands[0].clipW, 200);
  EXPECT_FLOAT_EQ(l.commands[0].clipH, 100);
}

TEST_F(DrawListTest, FilledImagesShowTheirFillAmount) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* bar = MakeImage("Bar", canvas->GetTransform(), {0, 0}, {200, 20});
  bar->SetType(Image::Type::Filled);
  bar->SetFillMethod(Image::FillMethod::Horizontal);
  bar->SetFillOrigin(Image::FillOrigin::Origin0);
  bar->SetFillAmount(0.25f);
  const UiDrawList& l = Build();
  ASSERT_EQ(l.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(l.vertices[0].x, 0);
  EXPECT_FLOAT_EQ(l.vertices[1].x, 50);
  // The texture coordinate is cut together with the width (0.25 of 200 is 50), so the bar reveals
  // its picture instead of squeezing it.
  EXPECT_FLOAT_EQ(l.vertices[1].u, 0.25f);

  // A quarter of a radial fill from the top, clockwise: the top-right quarter in two triangles
  // (top middle to the corner, the corner to the right middle).
  bar->SetFillMethod(Image::FillMethod::Radial360);
  bar->SetFillOrigin(Image::FillOrigin::Origin2);
  bar->GetRectTransform()->SetSizeDelta({100, 100});
  // The bar is now 100 x 100 at the lower left: its centre lies at y 1080 - 50 = 1030 and its top
  // at 1080 - 100 = 980.
  const UiDrawList& r = Build();
  ASSERT_EQ(r.indices.size(), 6u);
  // Compares within a hundredth of a pixel, which leaves room for rounding in the computed
  // corners.
  auto near = [](const render::UiVertex& v, float x, float y) {
    return std::abs(v.x - x) < 0.01f && std::abs(v.y - y) < 0.01f;
  };
  EXPECT_TRUE(near(r.vertices[0], 50, 1030));   // centre
  EXPECT_TRUE(near(r.vertices[1], 50, 980));    // top middle
  EXPECT_TRUE(near(r.vertices[2], 100, 980));   // top-right corner
  EXPECT_TRUE(near(r.vertices[5], 100, 1030));  // right middle

  bar->SetFillAmount(0.0f);
  // An empty fill adds no vertices at all, rather than a quad of zero width.
  EXPECT_TRUE(Build().vertices.empty());
}

TEST_F(DrawListTest, TextDrawsOneGlyphQuadPerVisibleCharacterFromTheAtlas) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* label = MakeLabel(canvas->GetTransform(), "GO GO");
  label->SetColor({1, 1, 0, 1});
  const UiDrawList& l = Build();
  EXPECT_EQ(QuadsOf(l, UiResources::kGlyphAtlasId), 4);  // the space draws nothing
  ASSERT_EQ(l.textures.size(), 1u);
  EXPECT_TRUE(l.textures[0]->alphaOnly);
  EXPECT_EQ(l.textures[0]->id, UiResources::kGlyphAtlasId);
  for (const auto& v : l.vertices) EXPECT_EQ(v.rgba, 0xFFFF00FFu);
  // Glyphs of the same letter share atlas coordinates.
  const auto& glyphs = label->Layout().Glyphs();
  ASSERT_EQ(glyphs.size(), 4u);
  // The space has no glyph, so index 2 is the second G.
  EXPECT_EQ(glyphs[0].glyphId, glyphs[2].glyphId);
  EXPECT_FLOAT_EQ(glyphs[0].u0, glyphs[2].u0);
  // The cluster is the position in the source text, where the space still counts: G, O, space,
  // then G at 3.
  EXPECT_EQ(glyphs[2].cluster, 3u);
}

TEST_F(DrawListTest, AlignmentAndWrapping) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* label = MakeLabel(canvas->GetTransform(), "Wide text", {0, 0}, {600, 300});
  label->SetAlignment(TextAlignment::Center);
  const auto& glyphs = label->Layout().Glyphs();
  const float left = glyphs.front().x0, right = glyphs.back().x1;
  // The middle of a 600 wide label is 300; the margin covers the blank space at the sides of the
  // letters.
  EXPECT_NEAR((left + right) / 2, 300, 4);
  // Start values beyond any glyph here, so the first one replaces both.
  float top = 0, bottom = 1e9f;
  for (const auto& g : glyphs) {
    top = std::max(top, g.y1);
    bottom = std::min(bottom, g.y0);
  }
  // The letters' ink need not be centred within its line, so the vertical margin is wider.
  EXPECT_NEAR((top + bottom) / 2, 150, 12);

  label->SetAlignment(TextAlignment::TopRight);
  EXPECT_NEAR(label->Layout().Glyphs().back().x1, 600, 4);

  label->SetText("one two three four");
  // At 150 wide the four words no longer fit on two lines.
  label->GetRectTransform()->SetSizeDelta({150, 300});
  EXPECT_GE(label->Layout().LineCount(), 3);
  label->SetWordWrap(false);
  EXPECT_EQ(label->Layout().LineCount(), 1);
  // With wrapping off, a newline in the text still breaks the line.
  label->SetText("one\ntwo");
  EXPECT_EQ(label->Layout().LineCount(), 2);
}

TEST_F(DrawListTest, RichTextTagsColourSizeOffsetAndSprites) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* label = MakeLabel(canvas->GetTransform(), "<color=#FF0000>A</color>A<size=50%>A</size><voffset=10>A</voffset>");
  const auto& g = label->Layout().Glyphs();
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0].rgba, 0xFF0000FFu);
  EXPECT_EQ(g[1].rgba, 0xFFFFFFFFu);
  // Comparing heights of the same letter leaves only the effect of the size tag; 0.6 allows some
  // slack over the exact half.
  EXPECT_LT(g[2].y1 - g[2].y0, (g[1].y1 - g[1].y0) * 0.6f);
  // Both glyphs are the same letter at the same size, so their lower edges differ by the offset
  // alone.
  EXPECT_NEAR(g[3].y0 - g[1].y0, 10, 0.01f);

  // One sprite name is quoted and the other is not; both forms must be found.
  label->SetText("1,000 <sprite name=\"Coin\"> <sprite name=Arrow>");
  const auto& s = label->Layout().Glyphs();
  std::vector<std::string> sprites;
  for (const auto& q : s)
    if (q.sprite) sprites.push_back(q.sprite->name);
  EXPECT_EQ(sprites, (std::vector<std::string>{"Coin", "Arrow"}));
  const UiDrawList& l = Build();
  EXPECT_EQ(QuadsOf(l, UiResources::kSpriteSheetId), 2);
  // The five characters of "1,000"; the spaces add no quads.
  EXPECT_EQ(QuadsOf(l, UiResources::kGlyphAtlasId), 5);
  EXPECT_EQ(l.textures.size(), 2u);
}

TEST_F(DrawListTest, BadTagsAndUnknownSpritesAreLoggedAndDrawnSafely) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* label = MakeLabel(canvas->GetTransform(), "<wobble>A<sprite name=\"Nope\">");
  // An unknown tag stays in the text as typed, while a sprite that is not found adds no glyph.
  const auto& g = label->Layout().Glyphs();
  EXPECT_EQ(g.size(), 9u);  // "<wobble>A" as text
  EXPECT_TRUE(log.Contains(LogType::Warning, "unknown tag <wobble>"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "no sprite named Nope"));
  // With rich text off the sprite tag is plain text too, so every character but the space gets a
  // glyph.
  label->SetRichText(false);
  EXPECT_EQ(label->Layout().Glyphs().size(),
            std::string("<wobble>A<sprite name=\"Nope\">").size() - 1);  // less the space
}

TEST_F(DrawListTest, Utf8TextShapesByCodePoint) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* label = MakeLabel(canvas->GetTransform(), "\xC3\xA9\xE2\x82\xAC!");  // é€!
  const auto& g = label->Layout().Glyphs();
  ASSERT_EQ(g.size(), 3u);
  // Clusters count bytes, not characters: é takes two bytes and € three, so the glyphs start at 0,
  // 2 and 5.
  EXPECT_EQ(g[0].cluster, 0u);
  EXPECT_EQ(g[1].cluster, 2u);
  EXPECT_EQ(g[2].cluster, 5u);
}

TEST_F(DrawListTest, LayoutIsKeptUntilSomethingChanges) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* label = MakeLabel(canvas->GetTransform(), "085");
  Build();
  // Later counts are compared with this one, so it does not matter how many layouts the first
  // frame took.
  const int builds = label->LayoutBuilds();
  Build();
  const char digits[] = {'0', '8', '5'};
  label->SetCharArray(digits, 3, 0, 3);  // the same characters: nothing to redo
  Build();
  EXPECT_EQ(label->LayoutBuilds(), builds);
  // The text becomes "85". One change followed by one Build must cost exactly one layout.
  label->SetCharArray(digits, 3, 1, 2);
  Build();
  EXPECT_EQ(label->LayoutBuilds(), builds + 1);
  // The text is the same, but its rectangle takes part in the layout, so a new size calls for
  // another one.
  label->GetRectTransform()->SetSizeDelta({300, 200});
  Build();
  EXPECT_EQ(label->LayoutBuilds(), builds + 2);
}

TEST_F(DrawListTest, ColourAndFadeApplyWhenDrawnWithoutLayingOutAgain) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* label = MakeLabel(canvas->GetTransform(), "A<color=#00FF0080>B</color><sprite name=\"Coin\">");
  Build();
  const int builds = label->LayoutBuilds();
  // Colour is applied when the quads are written, so this change must not raise the layout count.
  label->SetColor({1, 0, 0, 0.5f});
  const UiDrawList& l = Build();
  EXPECT_EQ(label->LayoutBuilds(), builds);
  // Three quads in text order: A at vertex 0, B at 4 and the sprite at 8.
  ASSERT_EQ(l.vertices.size(), 12u);
  EXPECT_EQ(l.vertices[0].rgba, 0xFF000080u);  // the label's colour
  // The tag's alpha 0x80 is 128, and half of that is 64, or 0x40.
  EXPECT_EQ(l.vertices[4].rgba, 0x00FF0040u);  // the tag's colour, its alpha times the label's
  EXPECT_EQ(l.vertices[8].rgba, 0xFFFFFF80u);  // a sprite keeps its picture, fades with the label
}

TEST_F(DrawListTest, ATransformScaleShrinksItsSubtreeAboutThePivotAndACopyDraws) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* popup =
      MakeRect("Popup", canvas->GetTransform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {200, 100});
  popup->GetGameObject()->AddComponent<Image>();
  MakeImage("Child", popup->GetTransform(), {0, 0}, {100, 50});
  popup->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
  const UiDrawList& l = Build();
  ASSERT_EQ(l.vertices.size(), 8u);
  EXPECT_FLOAT_EQ(l.vertices[0].x, 150);  // 100..300 about 200 becomes 150..250
  EXPECT_FLOAT_EQ(l.vertices[2].x, 250);
  // The popup spans y 150 to 250 around its pivot at 200; at half scale that is 175 to 225, with
  // 225 the top edge.
  EXPECT_FLOAT_EQ(l.vertices[0].y, 1080 - 225);
  EXPECT_FLOAT_EQ(l.vertices[4].x, 150);  // the child's corner moves with it
  // The child's right edge is at x 200, level with the pivot, so scaling leaves it there while its
  // left edge moves from 100 to 150.
  EXPECT_FLOAT_EQ(l.vertices[6].x, 200);

  Text* label = MakeLabel(canvas->GetTransform(), "Copy me");
  // The original is laid out before it is copied, so the copy is taken from a label that already
  // holds a layout.
  Build();
  GameObject* copy = GameObject::Instantiate(label->GetGameObject(), canvas->GetTransform());
  EXPECT_EQ(copy->GetComponent<Text>()->Layout().Glyphs().size(), label->Layout().Glyphs().size());
}

TEST_F(DrawListTest, AutoSizeShrinksALongTextUntilItFits) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* label = MakeLabel(canvas->GetTransform(), "A rather long line that cannot fit", {0, 0}, {200, 40});
  // Without wrapping the text cannot fit by adding lines, so only a smaller font can help.
  label->SetWordWrap(false);
  label->SetAutoSize(true);
  label->SetFontSizeRange(10, 60);
  const TextLayout& layout = label->Layout();
  EXPECT_LT(layout.FontSizeUsed(), 60);
  EXPECT_GE(layout.FontSizeUsed(), 10);
  // The half pixel allows for rounding in the measured width.
  EXPECT_LE(layout.TextSize().x, 200.5f);
}

TEST_F(DrawListTest, ACanvasScaleDrawsGlyphsAtScreenResolution) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  scaler->SetConstantScaleFactor(2.0f);
  MakeImage("Box", canvas->GetTransform(), {10, 10}, {20, 20});
  const UiDrawList& l = Build();
  // At scale 2 the box from 10 to 30 on the canvas covers 20 to 60 on the screen; positions and
  // sizes both grow.
  EXPECT_FLOAT_EQ(l.vertices[0].x, 20);
  EXPECT_FLOAT_EQ(l.vertices[2].x, 60);
  EXPECT_FLOAT_EQ(l.vertices[0].y, 1080 - 60);
}

TEST_F(DrawListTest, LayoutGroupsPlaceTheirChildren) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* row = MakeRect("Row", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 100});
  auto* h = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->padding = {5, 5, 5, 5};
  // Keeps the children at their preferred widths instead of sharing out the free space.
  h->childForceExpandWidth = false;
  std::vector<RectTransform*> items;
  for (float w : {50.0f, 80.0f, 30.0f}) {
    // Centre anchors and a size of 1 x 1 are placeholders that the group has to overwrite.
    RectTransform* item =
        MakeRect("Item", row->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    item->GetGameObject()->AddComponent<LayoutElement>()->preferredWidth = w;
    items.push_back(item);
  }
  // Groups write their children's rectangles here, so CanvasRect shows the placement only after
  // this call.
  World::Current().GetExtension<UiSystem>().UpdateLayout();
  EXPECT_EQ(items[0]->CanvasRect(), (Rect{5, 5, 50, 90}));
  // x is 5 padding + 50 width + 10 spacing = 65, and the next item starts at 65 + 80 + 10 = 155.
  // The height is 100 less 5 at both ends.
  EXPECT_EQ(items[1]->CanvasRect(), (Rect{65, 5, 80, 90}));
  EXPECT_EQ(items[2]->CanvasRect(), (Rect{155, 5, 30, 90}));

  h->childAlignment = TextAlignment::Right;
  World::Current().GetExtension<UiSystem>().UpdateLayout();
  // Aligned right, the last item ends at the row's 400 less 5 of padding.
  EXPECT_FLOAT_EQ(items[2]->CanvasRect().xMax(), 395);

  // A column that grows to its content.
  RectTransform* column = MakeRect("Column", canvas->GetTransform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 10});
  auto* v = column->GetGameObject()->AddComponent<VerticalLayoutGroup>();
  v->spacing = 4;
  column->GetGameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i)
    MakeRect("Cell", column->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 1})
        ->GetGameObject()
        ->AddComponent<LayoutElement>()
        ->preferredHeight = 20;
  World::Current().GetExtension<UiSystem>().UpdateLayout();
  // Three cells of 20 and two gaps of 4 make 68, in place of the initial 10.
  EXPECT_FLOAT_EQ(column->CanvasRect().height, 68);
  // The column hangs from the top of the screen by its pivot, so it grows downwards and the last
  // cell's lower edge is the column's.
  EXPECT_FLOAT_EQ(column->GetTransform()->GetChild(2)->GetGameObject()->GetComponent<RectTransform>()->CanvasRect().y,
                  1080 - 68);

  // Two cells and a gap take 210 of the 250 width and a third would need 320, so the grid wraps
  // after two.
  RectTransform* grid = MakeRect("Grid", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {500, 0}, {250, 200});
  auto* g = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  for (int i = 0; i < 3; ++i) MakeRect("G", grid->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  World::Current().GetExtension<UiSystem>().UpdateLayout();
  auto cell = [&](int i) {
    return grid->GetTransform()->GetChild(i)->GetGameObject()->GetComponent<RectTransform>()->CanvasRect();
  };
  EXPECT_EQ(cell(1), (Rect{610, 150, 100, 50}));
  // Rows fill from the top: the first starts at 200 - 50 = 150, the second another 50 + 10 lower,
  // at 90.
  EXPECT_EQ(cell(2), (Rect{500, 90, 100, 50}));
}

TEST_F(DrawListTest, AnExpandingRowSharesItsWidthAndStaysPutFrameAfterFrame) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* row = MakeRect("Buttons", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {620, 80});
  row->GetGameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
  for (int i = 0; i < 5; ++i) MakeImage("Button", row->GetTransform(), {0, 0}, {50, 50});
  row->GetTransform()->GetChild(3)->GetGameObject()->SetActive(false);  // a spare button, hidden
  row->GetTransform()->GetChild(4)->GetGameObject()->SetActive(false);
  // A pass starts from the rectangles the one before it wrote, so repeating it shows whether sizes
  // drift.
  for (int frame = 0; frame < 3; ++frame) World::Current().GetExtension<UiSystem>().UpdateLayout();
  auto rect = [&](int i) {
    return row->GetTransform()->GetChild(i)->GetGameObject()->GetComponent<RectTransform>()->CanvasRect();
  };
  EXPECT_EQ(rect(0), (Rect{0, 0, 200, 80}));
  // Hidden children take neither width nor spacing: 620 less two gaps of 10 leaves 200 for each of
  // the three, and the third starts at 2 x 210 = 420.
  EXPECT_EQ(rect(2), (Rect{420, 0, 200, 80}));
}

}  // namespace
}  // namespace engine::ui

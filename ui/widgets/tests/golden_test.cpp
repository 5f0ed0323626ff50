/*
 * Builds small widget scenes on a 640 by 360 canvas and checks them twice: first by exact state
 * such as list items, captions, glyphs and draw commands, then by comparing a rendered frame with
 * a stored image. The fixture supplies the canvas, a dark background and a placement helper.
 * Frames must run before the state is read, because layout and draw lists are examined as the
 * frame loop left them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/types.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_system.h"
#include "ui/widgets/searchable_dropdown.h"
#include "ui/widgets/types.h"

namespace ui::widgets {
namespace {

namespace golden = engine::render::testing;

class WidgetsGoldenTest : public engine::testing::WorldFixture {
 protected:
  // Types are registered before any object is created, and the resolution matches the size later
  // passed to RenderFrame, so layout and image use the same pixels.
  void SetUp() override {
    engine::render::RegisterRenderTypes();
    engine::ui::RegisterUiTypes();
    RegisterWidgetsTypes();
    engine::Screen::SetResolution(640, 360);
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* back = engine::GameObject::Create("Background", canvas->GetTransform());
    auto* rect = back->AddComponent<engine::ui::RectTransform>();
    // Anchors in opposite corners with no extra size stretch the background over the whole canvas.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    back->AddComponent<engine::ui::Image>()->SetColor({0.1f, 0.12f, 0.16f, 1});
  }
  // Anchors and pivot all sit at the top left, so pos is the offset between the two top left
  // corners and a negative y moves down: {40, -40} starts 40 units right of and 40 below the
  // parent's corner.
  engine::ui::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 pos,
                                  engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition(pos);
    rect->SetSizeDelta(size);
    return rect;
  }
  engine::GameObject* canvas = nullptr;
};

TEST_F(WidgetsGoldenTest, ASearchableDropdownExpanded) {
  engine::ui::RectTransform* rect = Rect("Vehicle", canvas->GetTransform(), {40, -40}, {260, 40});
  // Inactive until the caption and the dropdown reference are assigned, so the components do not
  // start half wired.
  rect->GetGameObject()->SetActive(false);
  rect->GetGameObject()->AddComponent<engine::ui::Image>()->SetColor({0.85f, 0.87f, 0.9f, 1});
  auto* dropdown = rect->GetGameObject()->AddComponent<engine::ui::Dropdown>();
  engine::ui::RectTransform* caption = Rect("Caption", rect->GetTransform(), {10, 0}, {240, 40});
  auto* captionText = caption->GetGameObject()->AddComponent<engine::ui::Text>();
  captionText->SetFontSize(24);
  captionText->SetColor({0.1f, 0.1f, 0.1f, 1});
  captionText->SetAlignment(engine::ui::TextAlignment::Left);
  dropdown->SetCaptionText(captionText);
  auto* search = rect->GetGameObject()->AddComponent<SearchableDropdown>();
  search->dropdown = dropdown;
  rect->GetGameObject()->SetActive(true);
  // Index 1 picks "Roadster", which the caption must show below.
  search->SetOptions({"Hatchback", "Roadster", "Muscle", "SuperGT"}, 1);
  Frames(1);
  dropdown->Show();
  Frames(2);
  ASSERT_TRUE(dropdown->IsExpanded());
  // Exact: one list item per option, the picked one's caption shown.
  for (int i = 0; i < 4; ++i) EXPECT_NE(dropdown->ListItem(i), nullptr) << i;
  EXPECT_EQ(dropdown->ListItem(4), nullptr);
  EXPECT_EQ(captionText->GetText(), "Roadster");
  // The checks above need no rendering, so they still count where the image comparison is skipped.
  SKIP_WITHOUT_GL();
  auto image = golden::RenderFrame(*world, 640, 360);
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "ui/widgets/tests/golden/dropdown_expanded.png"));
}

TEST_F(WidgetsGoldenTest, ARichTextLabelWithASprite) {
  engine::ui::RectTransform* rect = Rect("Reward", canvas->GetTransform(), {40, -120}, {560, 120});
  auto* label = rect->GetGameObject()->AddComponent<engine::ui::Text>();
  label->SetFontSize(56);
  label->SetAlignment(engine::ui::TextAlignment::Center);
  label->SetText("<color=#FFD000>+250</color> <size=80%>coins</size> <sprite name=\"Coin\">");
  Frames(1);
  // Exact: the glyph run and the inline sprite by name.
  const auto& glyphs = label->Layout().Glyphs();
  // The name kept is that of the last sprite glyph; the count of one makes it unambiguous.
  int sprites = 0;
  std::string spriteName;
  for (const auto& g : glyphs)
    if (g.sprite) {
      ++sprites;
      spriteName = g.sprite->name;
    }
  EXPECT_EQ(sprites, 1);
  EXPECT_EQ(spriteName, "Coin");
  EXPECT_EQ(static_cast<int>(glyphs.size()), 4 + 5 + 1);  // "+250", "coins", the coin; spaces draw nothing
  const auto& list = engine::World::Current().GetExtension<engine::ui::UiSystem>().DrawList();
  // A quad is two triangles, thus six indices: a command with 6 indices on the sprite sheet adds
  // 1. This shows that the coin was actually queued for drawing, not just laid out.
  int sheetQuads = 0;
  for (const auto& c : list.commands)
    if (c.texture == engine::ui::UiResources::kSpriteSheetId) sheetQuads += static_cast<int>(c.indexCount / 6);
  EXPECT_EQ(sheetQuads, 1);
  SKIP_WITHOUT_GL();
  auto image = golden::RenderFrame(*world, 640, 360);
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "ui/widgets/tests/golden/rich_text_sprite.png"));
}

}  // namespace
}  // namespace ui::widgets

/*
 * Loads a whole interface screen from JSON, instantiates it and follows it through to the draw
 * list. This covers the path from type names and object references in the content to live
 * components, then a played sequence, and last the quads drawn for images and text. The UI types
 * are registered in the fixture, ahead of any parsing.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/prefab.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/ui.h"
#include "engine/core/world.h"

namespace engine::ui {
namespace {

// A small screen written as content: a canvas, a dropdown with its caption, a filled image, a
// rich-text label and a sequence that fades the panel in.
constexpr const char* kScreen = R"({
  "name": "Screen",
  "components": [
    {"$type": "Engine.UI.RectTransform"},
    {"$type": "Engine.UI.Canvas", "_sortingOrder": 3},
    {"$type": "Engine.UI.CanvasScaler", "_uiScaleMode": 1, "_referenceResolution": {"x": 1920, "y": 1080}}
  ],
  "children": [
    {"name": "Panel",
     "components": [
       {"$type": "Engine.UI.RectTransform", "_anchorMin": {"x": 0, "y": 0}, "_anchorMax": {"x": 1, "y": 1},
        "_sizeDelta": {"x": 0, "y": 0}},
       {"$type": "Engine.UI.CanvasGroup", "_alpha": 0},
       {"$type": "Engine.UI.UiSequence", "_steps": [
         {"kind": 0, "target": {"$ref": "Screen/Panel"}, "property": 4, "useFrom": true,
          "from": {"x": 0, "y": 0, "z": 0, "w": 0}, "to": {"x": 1, "y": 0, "z": 0, "w": 0}, "duration": 0.25},
         {"kind": 2, "callback": "Shown"}]}
     ],
     "children": [
       {"name": "Quality",
        "components": [
          {"$type": "Engine.UI.RectTransform", "_sizeDelta": {"x": 300, "y": 40}},
          {"$type": "Engine.UI.Image"},
          {"$type": "Engine.UI.Dropdown", "_options": [{"text": "Low"}, {"text": "High"}], "_value": 1,
           "_captionText": {"$ref": "Screen/Panel/Quality/Caption"}}
        ],
        "children": [
          {"name": "Caption", "components": [
            {"$type": "Engine.UI.RectTransform", "_anchorMin": {"x": 0, "y": 0}, "_anchorMax": {"x": 1, "y": 1},
             "_sizeDelta": {"x": 0, "y": 0}},
            {"$type": "Engine.UI.Text", "_fontSize": 24, "_alignment": 4}]}
        ]},
       {"name": "Fill", "components": [
         {"$type": "Engine.UI.RectTransform", "_sizeDelta": {"x": 400, "y": 20}},
         {"$type": "Engine.UI.Image", "_sprite": "White", "_type": 1, "_fillMethod": 0, "_fillAmount": 0.4}]},
       {"name": "Reward", "components": [
         {"$type": "Engine.UI.RectTransform", "_sizeDelta": {"x": 400, "y": 60}},
         {"$type": "Engine.UI.Text", "_text": "<color=#FFD000>+250</color> <sprite name=\"Coin\">", "_fontSize": 40}]}
     ]}
  ]
})";

class TemplateTest : public engine::testing::WorldFixture {
 protected:
  // The content names its components by type string, so the types have to be registered before the
  // prefab is read.
  TemplateTest() { RegisterUiTypes(); }
};

TEST_F(TemplateTest, AScreenWrittenAsContentBuildsAndDraws) {
  std::string error;
  auto prefab = assets::Prefab::FromJson(serialization::Json::parse(kScreen), &error);
  ASSERT_NE(prefab, nullptr) << error;
  GameObject* screen = prefab->Instantiate();
  Frames(1);

  auto* dropdown = screen->GetComponentInChildren<Dropdown>();
  ASSERT_NE(dropdown, nullptr);
  // The content gives the caption as a path, Screen/Panel/Quality/Caption, so a non-null pointer
  // shows that the reference was resolved to an object.
  ASSERT_NE(dropdown->CaptionText(), nullptr);
  // The caption has no text of its own in the content; the dropdown's value 1 picks the second
  // option.
  EXPECT_EQ(dropdown->CaptionText()->GetText(), "High");

  auto* sequence = screen->GetComponentInChildren<UiSequence>();
  ASSERT_NE(sequence, nullptr);
  int shown = 0;
  // The content holds only the callback's name, so the function is attached before Play starts the
  // steps.
  sequence->SetCallback("Shown", [&] { ++shown; });
  sequence->Play();
  // Longer than the 0.25 s fade, so the callback step after it is reached as well.
  Seconds(0.3);
  EXPECT_EQ(shown, 1);
  // Child 0 is the panel, whose alpha starts at 0 in the content and is brought to 1 by the
  // sequence.
  EXPECT_FLOAT_EQ(screen->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<CanvasGroup>()->Alpha(), 1.0f);

  // Another frame after the fade has ended, so the list read next is built with the panel at full
  // alpha.
  Frames(1);
  const render::UiDrawList& list = World::Current().GetExtension<UiSystem>().DrawList();
  int spriteQuads = 0, glyphQuads = 0;
  for (const auto& c : list.commands) {
    // A quad is two triangles, hence 6 indices. Counting indices and not commands keeps the result
    // the same however quads are batched into commands.
    if (c.texture == UiResources::kSpriteSheetId) spriteQuads += static_cast<int>(c.indexCount / 6);
    if (c.texture == UiResources::kGlyphAtlasId) glyphQuads += static_cast<int>(c.indexCount / 6);
  }
  EXPECT_EQ(spriteQuads, 2);     // the fill bar and the coin
  // Tags and the space between them add no glyph quads.
  EXPECT_EQ(glyphQuads, 4 + 4);  // "+250" and "High"
  EXPECT_EQ(log.Count(LogType::Warning), 0);
}

}  // namespace
}  // namespace engine::ui

/*
 * Drives the dropdown, scroll view, input field and animation sequence on a live canvas, and
 * checks screen settings, key lookups and loading from JSON beside them. WidgetTest sets up an
 * event system and a canvas on a 1000 by 500 screen; SequenceTest adds a panel with a four-step
 * animation. Input is queued on the scripted backend for the next frame and has no effect until
 * frames are run, so the checks come after those frames. Rectangles are in canvas pixels with y
 * upward, which is why a list below a control at y 400 has smaller y values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/tests/ui_test_helpers.h"
#include "engine/ui/ui.h"

namespace engine::ui {
namespace {

using engine::input::KeyCode;
using engine::input::ScriptedInputBackend;
using namespace engine::ui::testing;

// GoogleTest builds a new fixture object for each test, so the canvas and the widgets on it are
// not shared between tests. Tests tap at points taken from CanvasRect, which works only while
// canvas pixels and screen pixels match.
class WidgetTest : public engine::testing::WorldFixture {
 protected:
  WidgetTest() {
    RegisterUiTypes();
    Screen::SetResolution(1000, 500);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = MakeCanvas("Canvas");
  }
  static ScriptedInputBackend& Script() { return ScriptedInputBackend::Current(); }
  // Queues the tap for the next frame and then runs three frames, so a caller can check the
  // outcome straight after the call.
  void Tap(Vector2 at) {
    Script().Tap(ScriptedInputBackend::NextFrame(), 0, at);
    Frames(3);
  }
  // Covers x 100 to 300 and y 400 to 440, with the caption stretched over it. There are no options
  // and no template yet; each test adds what it needs. Tap points such as (150, 420) depend on
  // this rectangle.
  Dropdown* MakeDropdown() {
    RectTransform* rt = MakeRect("Dropdown", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 400}, {200, 40});
    rt->GetGameObject()->AddComponent<Image>();
    auto* dd = rt->GetGameObject()->AddComponent<Dropdown>();
    RectTransform* label = MakeRect("Label", rt->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    dd->SetCaptionText(label->GetGameObject()->AddComponent<Text>());
    return dd;
  }
  Canvas* canvas = nullptr;
};

TEST_F(WidgetTest, DropdownValueCaptionAndNotifications) {
  Dropdown* dd = MakeDropdown();
  std::vector<int> changes;
  auto sub = dd->onValueChanged.SubscribeScoped([&](int v) { changes.push_back(v); });
  dd->AddOptions({"Alpha", "Cab", "Bus"});
  // The value is still 0 after the first options arrive, so the caption shows option 0 at once.
  // This is not reported as a change: the list checked below starts with 2.
  EXPECT_EQ(dd->CaptionText()->GetText(), "Alpha");
  dd->SetValue(2);
  dd->SetValue(2);  // the same value: no second call
  dd->SetValueWithoutNotify(1);
  EXPECT_EQ(dd->CaptionText()->GetText(), "Cab");
  // Three options make 2 the highest index, so 999 becomes 2. The next call, SetValue(-5), then
  // really moves from 2 to 0 and is reported.
  dd->SetValueWithoutNotify(999);  // kept inside the options
  EXPECT_EQ(dd->Value(), 2);
  dd->SetValue(-5);
  EXPECT_EQ(dd->Value(), 0);
  // The two entries are the moves 0 to 2 and 2 to 0. The silent moves to 1 and back to 2 leave
  // none.
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
  dd->ClearOptions();
  // Without options there is no valid index, so the value rests at 0 whatever is asked for.
  dd->SetValue(1);  // nothing to pick from
  EXPECT_EQ(dd->Value(), 0);
  EXPECT_EQ(dd->CaptionText()->GetText(), "");
}

TEST_F(WidgetTest, DropdownOpensOnATapAndAPickedItemSetsTheValueAndCloses) {
  Dropdown* dd = MakeDropdown();
  dd->AddOptions({"Alpha", "Cab", "Bus"});
  // -1 is no option's index, so it stands for "nothing picked yet".
  int picked = -1;
  auto sub = dd->onValueChanged.SubscribeScoped([&](int v) { picked = v; });
  Tap({150, 420});
  ASSERT_TRUE(dd->IsExpanded());
  // ASSERT stops the test here on failure, since the next lines dereference the item.
  ASSERT_NE(dd->ListItem(2), nullptr);
  // The list hangs below the control, one 40-pixel row per option.
  const Rect bus = dd->ListItem(2)->GetComponent<RectTransform>()->CanvasRect();
  // Rows count down from the control's lower edge at y 400. Row 2 ends three rows of 40 further
  // down, so it spans y 280 to 320 and the tap at its centre lands on (200, 300).
  EXPECT_EQ(bus, (Rect{100, 400 - 120, 200, 40}));
  const Text* itemLabel = dd->ListItem(2)->GetGameObject()->GetComponentInChildren<Text>();
  EXPECT_EQ(itemLabel->GetText(), "Bus");
  Tap(bus.center());
  EXPECT_EQ(picked, 2);
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->CaptionText()->GetText(), "Bus");

  // A tap beside an open list closes it without a pick, even over a control below the list.
  MakeImage("Below", canvas->GetTransform(), {100, 200}, {200, 200})->GetGameObject()->AddComponent<Button>();
  dd->Show();
  // The button was added to the canvas after the dropdown, so the list must move to the last place
  // among the siblings to lie over it.
  ASSERT_EQ(dd->List()->GetTransform()->GetSiblingIndex(), canvas->GetTransform()->ChildCount() - 1);
  Tap({150, 390});  // on the list's first row, over the button below
  // The first row spans y 360 to 400. The change of picked from 2 to 0 shows that the row, and not
  // the button under it, took the tap.
  EXPECT_EQ(picked, 0);
  EXPECT_FALSE(dd->IsExpanded());
  dd->Show();
  // This point is outside both the list and the control, so the list closes and the value stays at
  // 0.
  Tap({800, 50});
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(picked, 0);

  dd->SetInteractable(false);
  // The same tap opened the list at the start of the test; a control that is not interactable
  // ignores it.
  Tap({150, 420});
  EXPECT_FALSE(dd->IsExpanded());
  dd->SetInteractable(true);
  dd->Show();
  dd->Hide();
  dd->Show();  // closing and opening again in one frame rebuilds the list
  EXPECT_TRUE(dd->IsExpanded());
  Frames(1);
  // The exact count matters: a list or blocker left over from the first Show would raise it above
  // four.
  EXPECT_EQ(canvas->GetTransform()->ChildCount(), 4);  // the control, the button below, one blocker, one list
}

TEST_F(WidgetTest, ADropdownTemplateIsClonedPerOption) {
  Dropdown* dd = MakeDropdown();
  // Anchored along the control's lower edge with the pivot at its own top, so it hangs down from y
  // 400 and stretches to the control's width of 200.
  RectTransform* templ = MakeRect("Template", dd->GetTransform(), {0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, 150});
  templ->GetGameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 1});
  RectTransform* content = MakeRect("Content", templ->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40});
  RectTransform* item = MakeRect("Item", content->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40});
  item->GetGameObject()->AddComponent<Image>()->SetColor({0.5f, 0.5f, 0.5f, 1});
  item->GetGameObject()->AddComponent<Button>();
  auto* label = MakeRect("Item Label", item->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    ->GetGameObject()
                    ->AddComponent<Text>();
  // The size is set on the template's label alone, so a row label that reports 30 must come from
  // it.
  label->SetFontSize(30);
  // The template is only a pattern: its clones have to show up active although it is inactive
  // itself.
  templ->GetGameObject()->SetActive(false);
  dd->SetTemplate(templ);
  dd->AddOptions({"Low", "Medium", "High"});
  dd->Show();
  ASSERT_TRUE(dd->IsExpanded());
  EXPECT_FALSE(templ->GetGameObject()->ActiveSelf());  // the template itself stays hidden
  for (int i = 0; i < 3; ++i) {
    Button* b = dd->ListItem(i);
    ASSERT_NE(b, nullptr);
    const Text* t = b->GetGameObject()->GetComponentInChildren<Text>();
    EXPECT_EQ(t->GetText(), dd->Options()[i].text);
    EXPECT_FLOAT_EQ(t->FontSize(), 30);
  }
  // The template is 150 tall, but rows follow the item's height of 40, so row 2 again spans y 280
  // to 320.
  EXPECT_EQ(dd->ListItem(2)->GetComponent<RectTransform>()->CanvasRect(), (Rect{100, 400 - 120, 200, 40}));
  // Row 1 spans y 320 to 360, which puts this tap at (200, 340).
  Tap(dd->ListItem(1)->GetComponent<RectTransform>()->CanvasRect().center());
  EXPECT_EQ(dd->Value(), 1);
  EXPECT_EQ(dd->CaptionText()->GetText(), "Medium");
}

TEST_F(WidgetTest, ALongDropdownListScrollsInsideItsClip) {
  Dropdown* dd = MakeDropdown();
  std::vector<std::string> many;
  // Twenty rows of 40 pixels make 800, while the list is held at 300, so 500 pixels are left to
  // scroll.
  for (int i = 0; i < 20; ++i) many.push_back("Car " + std::to_string(i));
  dd->AddOptions(many);
  dd->Show();
  Frames(1);
  GameObject* list = dd->List();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->GetComponent<RectMask2D>(), nullptr);
  auto* scroll = list->GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->CanvasRect().height, 300);
  // 1 is the top of the content and 0 the bottom, so a freshly opened list shows its first rows.
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
  scroll->SetVerticalNormalizedPosition(0.0f);
  // The last row sits at the bottom of the clip.
  EXPECT_NEAR(dd->ListItem(19)->GetComponent<RectTransform>()->CanvasRect().y, 400 - 300, 0.01f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
}

// A copied scroll view scrolls its own content inside its own viewport, not the original's.
TEST_F(WidgetTest, ACopiedScrollViewMovesItsOwnContent) {
  RectTransform* view = MakeRect("Scroll View", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100});
  RectTransform* viewport = MakeRect("Viewport", view->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Content 400 tall in a viewport 100 tall leaves 300 pixels to scroll. With nothing to scroll,
  // the position checks below could not tell the copy from the original.
  RectTransform* content = MakeRect("Content", viewport->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 400});
  auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
  scroll->SetContent(content);
  scroll->SetViewport(viewport);
  scroll->SetHorizontal(true);

  // The original already points at its content and viewport here, so the copy has to swap both
  // pointers for its own children. With the old pointers it would scroll the original.
  GameObject* copy = GameObject::Instantiate(view->GetGameObject(), canvas->GetTransform());
  auto* copied = copy->GetComponent<ScrollRect>();
  ASSERT_NE(copied, nullptr);
  // Found by path below the copy, so the comparison does not lean on the pointers held by the
  // copied ScrollRect.
  RectTransform* copiedViewport =
      copy->GetTransform()->Find("Viewport")->GetGameObject()->GetComponent<RectTransform>();
  RectTransform* copiedContent =
      copy->GetTransform()->Find("Viewport/Content")->GetGameObject()->GetComponent<RectTransform>();
  EXPECT_EQ(copied->Content(), copiedContent);
  EXPECT_EQ(copied->Viewport(), copiedViewport);
  EXPECT_TRUE(copied->Horizontal());
  copied->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(copied->VerticalNormalizedPosition(), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);  // the original has not moved
}

TEST_F(WidgetTest, SafeAreaAndDpiComeFromTheDeviceUnlessASettingOverridesThem) {
  Screen::SetResolution(2400, 1080);
  EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 2400, 1080}));
  // The parts are x, y, width and height: 80 + 2320 = 2400, so only a strip on the left is lost.
  Screen::SetDeviceSafeArea(ScreenRect{80, 0, 2320, 1080});
  EXPECT_EQ(Screen::SafeArea().x, 80);
  Screen::SetSafeAreaOverride(ScreenRect{120, 0, 2280, 1080});  // a 120-pixel notch on the left
  EXPECT_EQ(Screen::SafeArea(), (ScreenRect{120, 0, 2280, 1080}));
  // This area runs from -50 to 8950 across, and cutting it to 0 to 2400 leaves the full screen.
  // The device's own area would start at 80, so the result also shows that the override still
  // wins.
  Screen::SetSafeAreaOverride(ScreenRect{-50, 0, 9000, 1080});  // cut to the screen
  EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 2400, 1080}));

  // 96 is the answer while neither a device value nor an override is set. After that the device's
  // value counts, and an override beats it.
  EXPECT_FLOAT_EQ(Screen::Dpi(), 96);
  Screen::SetDeviceDpi(326.0f);
  EXPECT_FLOAT_EQ(Screen::Dpi(), 326);
  Screen::SetDpiOverride(480.0f);
  EXPECT_FLOAT_EQ(Screen::Dpi(), 480);
}

TEST_F(WidgetTest, LetterKeysCanBeReadInKeyboardOrder) {
  std::string typed;
  // No frame runs between these three calls, so the presses all fall on the same frame. U is
  // queued before B, so reading in queue order would give "UB".
  Script().KeyDown(ScriptedInputBackend::NextFrame(), KeyCode::U);
  Script().KeyDown(ScriptedInputBackend::NextFrame(), KeyCode::B);
  Script().KeyDown(ScriptedInputBackend::NextFrame(), KeyCode::Backspace);
  // GetKeyDown must be true for one frame only. A key still reported in the second or third frame
  // would appear in typed again.
  for (int f = 0; f < 3; ++f) {
    Frames(1);
    for (char c = 'A'; c <= 'Z'; ++c)
      if (input::Input::GetKeyDown(input::KeyCodeForLetter(c))) typed += c;
    if (input::Input::GetKeyDown(KeyCode::Backspace)) typed += '<';
  }
  EXPECT_EQ(typed, "BU<");  // pressed in one frame: read in the keyboard's order
  EXPECT_EQ(input::LetterOfKey(KeyCode::Q), 'Q');
  // A key without a letter gives 0 instead of a character.
  EXPECT_EQ(input::LetterOfKey(KeyCode::Space), 0);
  EXPECT_EQ(input::KeyCodeForDigit('7'), KeyCode::Alpha7);
}

TEST_F(WidgetTest, AnInputFieldTakesTypedTextWhileFocused) {
  RectTransform* rt = MakeRect("Field", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 40});
  rt->GetGameObject()->AddComponent<Image>();
  auto* field = rt->GetGameObject()->AddComponent<InputField>();
  auto* shown = MakeRect("Text", rt->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    ->GetGameObject()
                    ->AddComponent<Text>();
  field->SetTextComponent(shown);
  field->SetCharacterLimit(6);
  std::vector<std::string> changes, ends;
  auto s1 = field->onValueChanged.SubscribeScoped([&](const std::string& t) { changes.push_back(t); });
  auto s2 = field->onEndEdit.SubscribeScoped([&](const std::string& t) { ends.push_back(t); });

  // Text typed before the field has focus is dropped, not kept for later: the list of changes has
  // no entry for it either.
  Script().TypeText(ScriptedInputBackend::NextFrame(), "ignored");  // not focused yet
  Frames(2);
  EXPECT_EQ(field->GetText(), "");
  Tap({150, 120});
  ASSERT_TRUE(field->IsFocused());
  Script().TypeText(ScriptedInputBackend::NextFrame(), "Caf\xC3\xA9");  // Café
  Frames(2);
  EXPECT_EQ(shown->GetText(), "Caf\xC3\xA9");
  // In UTF-8 this character is the two bytes C3 A9. Removing just one of them would leave broken
  // text behind.
  Script().KeyDown(ScriptedInputBackend::NextFrame(), KeyCode::Backspace);  // takes the whole é
  Frames(2);
  // "Caf" leaves room for three more characters, so "e", the space and "r" go in and "acer" is
  // dropped.
  Script().TypeText(ScriptedInputBackend::NextFrame(), "e racer");  // cut at six characters
  Frames(2);
  EXPECT_EQ(field->GetText(), "Cafe r");
  // Return ends the edit: the field loses focus and onEndEdit reports the final text once.
  Script().KeyDown(ScriptedInputBackend::NextFrame(), KeyCode::Return);
  Frames(2);
  EXPECT_FALSE(field->IsFocused());
  // Each call to TypeText gives one change, not one per character, and the backspace gives one of
  // its own.
  EXPECT_EQ(changes, (std::vector<std::string>{"Caf\xC3\xA9", "Caf", "Cafe r"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Cafe r"}));
}

// Adds a transparent panel at x 0 and this timeline: move from 0 to 0.35 s, fade from 0 to 0.45 s,
// wait until 1.45 s, then a callback that counts in released. The times and progress values in the
// tests are worked out from these durations, so changing one means changing them too.
class SequenceTest : public WidgetTest {
 protected:
  SequenceTest() {
    panel = MakeRect("Panel", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    sequence = panel->GetGameObject()->AddComponent<UiSequence>();
    UiSequenceStep move;
    move.target = panel->GetGameObject();
    move.property = UiSequenceStep::Property::AnchoredPosition;
    move.to = {100, 0, 0, 0};
    move.duration = 0.35f;
    move.ease = tween::Ease::Linear;
    // Starts as a copy of the move to share its target and ease. Join then lets it begin together
    // with the move instead of after it.
    UiSequenceStep fade = move;
    fade.placement = UiSequenceStep::Placement::Join;
    fade.property = UiSequenceStep::Property::Alpha;
    // The goal always has four parts; for alpha the first one is used.
    fade.to = {1, 0, 0, 0};
    fade.duration = 0.45f;
    UiSequenceStep wait;
    wait.kind = UiSequenceStep::Kind::Interval;
    wait.duration = 1.0f;
    UiSequenceStep done;
    done.kind = UiSequenceStep::Kind::Callback;
    done.callback = "Release";
    sequence->SetSteps({move, fade, wait, done});
    // The step holds just a name, and the handler is bound to it here. A name without a handler
    // gives a warning, as AnUnknownCallbackIsLogged checks.
    sequence->SetCallback("Release", [this] { ++released; });
  }
  RectTransform* panel = nullptr;
  CanvasGroup* group = nullptr;
  UiSequence* sequence = nullptr;
  int released = 0;
};

TEST_F(SequenceTest, PlaysStepsInOrderAndTogetherOnUnscaledTime) {
  // Steps that run together count with the longer time: max(0.35, 0.45) + 1.0 = 1.45.
  EXPECT_FLOAT_EQ(sequence->Duration(), 1.45f);
  Time::SetTimeScale(0.0f);  // an interface animation goes on while the game is paused
  sequence->Play();
  // The move is over at this point, while the fade has reached about 0.35 / 0.45 = 0.78.
  Seconds(0.35);
  EXPECT_NEAR(panel->AnchoredPosition().x, 100, 1.0f);
  EXPECT_LT(group->Alpha(), 1.0f);
  Seconds(0.1);
  EXPECT_NEAR(group->Alpha(), 1.0f, 0.02f);
  EXPECT_EQ(released, 0);
  // The total is now 0.35 + 0.1 + 1.1 = 1.55 s, past the end at 1.45 s, so the callback has run,
  // and only once.
  Seconds(1.1);
  EXPECT_EQ(released, 1);
  // The time scale is static state, so it is put back. The checks above are EXPECTs, which do not
  // leave the test early and skip this line.
  Time::SetTimeScale(1.0f);
}

TEST_F(SequenceTest, SetToAProgressPlayAgainFromTheStartAndComplete) {
  // Progress is a share of the whole 1.45 s. This value stands for 0.175 s, half of the move,
  // hence x 50.
  sequence->SetProgress(0.35f / 1.45f * 0.5f);
  EXPECT_NEAR(panel->AnchoredPosition().x, 50, 0.5f);
  EXPECT_EQ(released, 0);  // no callbacks while scrubbing
  // Unlike scrubbing, Complete also runs the callback step on its way to the end values.
  sequence->Complete();
  EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, 100);
  EXPECT_FLOAT_EQ(group->Alpha(), 1);
  EXPECT_EQ(released, 1);
  // Again from the start: the values it started from the first time.
  sequence->Play();
  Frames(1);
  // The move covers 10 pixels in 0.035 s and the fade reaches 0.1 in 0.045 s, so one frame has to
  // be shorter than that. Playing on from the current values would leave x at 100.
  EXPECT_LT(panel->AnchoredPosition().x, 10);
  EXPECT_LT(group->Alpha(), 0.1f);
}

TEST_F(SequenceTest, AnUnknownCallbackIsLogged) {
  std::vector<UiSequenceStep> steps = sequence->Steps();
  // The callback is the last step, so back() renames that one. Complete then reaches it without
  // running any frames.
  steps.back().callback = "Nobody";
  sequence->SetSteps(steps);
  sequence->Complete();
  EXPECT_TRUE(log.Contains(LogType::Warning, "no handler for callback Nobody"));
}

TEST_F(WidgetTest, NewWidgetsLoadFromContent) {
  // Takes the route of content loading: find the entry by type name, create an object, then read
  // the JSON into it. The object belongs to no GameObject while it is read.
  auto load = [](const char* type, const char* json) {
    const auto* entry = serialization::TypeRegistry::Instance().Find(type);
    EXPECT_NE(entry, nullptr) << type;
    auto obj = entry->create();
    entry->read(*obj, serialization::Json::parse(json));
    return obj;
  };
  // Two options allow the values 0 and 1, so the stored 5 has to come out as 1.
  auto dd = load("Engine.UI.Dropdown", R"({"_options":[{"text":"Low"},{"text":"High"}],"_value":5,"_itemHeight":30})");
  auto* dropdown = dynamic_cast<Dropdown*>(dd.get());
  ASSERT_NE(dropdown, nullptr);
  EXPECT_EQ(dropdown->Options().size(), 2u);
  EXPECT_EQ(dropdown->Value(), 1);

  auto img = load("Image", R"({"_sprite":"Coin","_type":1,"_fillMethod":0,"_fillAmount":0.5})");
  auto* image = dynamic_cast<Image*>(img.get());
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->GetSprite(), nullptr);
  EXPECT_EQ(image->GetSprite()->name, "Coin");
  EXPECT_EQ(image->GetFillMethod(), Image::FillMethod::Horizontal);

  // 4 is Center, counting TextAlignment from TopLeft as 0. Content stores the number, so
  // reordering that enum would change how loaded labels are aligned.
  auto text = load("Engine.UI.Text", R"({"_text":"<sprite name=\"Coin\"> 100","_alignment":4,"_autoSize":true})");
  EXPECT_EQ(dynamic_cast<Text*>(text.get())->Alignment(), TextAlignment::Center);

  // These types are checked for being registered under their names; apart from UiSequence, nothing
  // is read into them here.
  for (const char* type : {"Engine.UI.HorizontalLayoutGroup", "Engine.UI.VerticalLayoutGroup",
                           "Engine.UI.GridLayoutGroup", "Engine.UI.ContentSizeFitter", "Engine.UI.LayoutElement",
                           "Engine.UI.RectMask2D", "Engine.UI.ScrollRect", "Engine.UI.UiSequence"})
    EXPECT_NE(serialization::TypeRegistry::Instance().Find(type), nullptr) << type;
  // The first step lasts 0.5 s and the callback step adds no time, which gives the total of 0.5
  // checked below.
  auto seq = load("Engine.UI.UiSequence",
                  R"({"_steps":[{"kind":0,"property":4,"to":{"x":1,"y":0,"z":0,"w":0},"duration":0.5},)"
                  R"({"kind":2,"callback":"Done"}]})");
  auto* sequence = dynamic_cast<UiSequence*>(seq.get());
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->Steps().size(), 2u);
  EXPECT_FLOAT_EQ(sequence->Duration(), 0.5f);

  // Unknown enum values in content are logged and fall back.
  load("Engine.UI.Text", R"({"_alignment":42})");
  EXPECT_TRUE(log.Contains(LogType::Warning, "unknown alignment 42"));
  load("Image", R"({"_type":7})");
  EXPECT_TRUE(log.Contains(LogType::Warning, "unknown image type"));
  auto bad = load("Engine.UI.UiSequence", R"({"_steps":[{"kind":9}]})");
  // The sequence is put on an object before it plays. release() gives up the loader's ownership in
  // the same expression that hands the pointer to the unique_ptr for AddComponent, so the
  // component is not deleted twice.
  auto* owner = GameObject::Create("Owner");
  auto* badSequence =
      static_cast<UiSequence*>(owner->AddComponent(std::unique_ptr<Component>(static_cast<Component*>(bad.release()))));
  badSequence->Play();
  EXPECT_TRUE(log.Contains(LogType::Warning, "unknown kind, placement or property"));
}

}  // namespace
}  // namespace engine::ui

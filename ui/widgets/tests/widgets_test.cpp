/*
 * Drives the selector, settings item, searchable dropdown and small utilities through their public
 * calls, scripted keys and simulated frames, then checks state and the notifications raised.
 * WidgetsTest supplies the canvas and factories; SelectorTest and SearchTest add a wired widget
 * and record each reported index in changes. Most wiring happens on an inactive object that is
 * activated afterwards, so the widget finds its references in place when it starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/types.h"
#include "ui/widgets/searchable_dropdown.h"
#include "ui/widgets/settings_widgets.h"
#include "ui/widgets/small_utilities.h"
#include "ui/widgets/types.h"

namespace ui::widgets {
namespace {

using engine::input::KeyCode;
using engine::input::ScriptedInputBackend;

class WidgetsTest : public engine::testing::WorldFixture {
 protected:
  // Registration comes first, since the canvas and the widgets made by the tests use the
  // registered types.
  WidgetsTest() {
    engine::ui::RegisterUiTypes();
    RegisterWidgetsTypes();
    engine::Screen::SetResolution(1000, 600);
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
  }
  // A dropdown with a caption, inside the canvas.
  engine::ui::Dropdown* MakeDropdown(engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("Dropdown", parent->GetTransform());
    auto* rect = go->AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta({300, 40});
    go->AddComponent<engine::ui::Image>();
    auto* dropdown = go->AddComponent<engine::ui::Dropdown>();
    engine::GameObject* caption = engine::GameObject::Create("Caption", go->GetTransform());
    caption->AddComponent<engine::ui::RectTransform>();
    dropdown->SetCaptionText(caption->AddComponent<engine::ui::Text>());
    return dropdown;
  }
  engine::ui::Button* MakeButton(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, canvas->GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    go->AddComponent<engine::ui::Image>();
    return go->AddComponent<engine::ui::Button>();
  }
  // Schedules the press for the next frame and the release for the one after; nothing is processed
  // until frames run.
  static void Key(KeyCode key) {
    ScriptedInputBackend::Current().KeyDown(ScriptedInputBackend::NextFrame(), key);
    ScriptedInputBackend::Current().KeyUp(ScriptedInputBackend::NextFrame() + 1, key);
  }
  // Two frames consume both the press and the release, so typing the same key again counts as a
  // new press.
  void Type(KeyCode key) {
    Key(key);
    Frames(2);
  }
  engine::GameObject* canvas = nullptr;
};

// Starts with three options and the last one selected, so a single step to the right already
// exercises wrapping.
class SelectorTest : public WidgetsTest {
 protected:
  SelectorTest() {
    engine::GameObject* go = engine::GameObject::Create("Selector", canvas->GetTransform());
    go->SetActive(false);
    selector = go->AddComponent<HorizontalDomainUpDownWithDropdown>();
    selector->dropdown = MakeDropdown(go);
    left = MakeButton("Left");
    right = MakeButton("Right");
    selector->leftButton = left;
    selector->rightButton = right;
    go->SetActive(true);
    // Subscribed before SetOptions, so an unwanted notification from the initial selection would
    // show up in changes.
    selector->OnChanged.Subscribe([this](int i) { changes.push_back(i); });
    Frames(1);
    selector->SetOptions({"Low", "Medium", "High"}, 2);
  }
  HorizontalDomainUpDownWithDropdown* selector = nullptr;
  engine::ui::Button* left = nullptr;
  engine::ui::Button* right = nullptr;
  std::vector<int> changes;
};

// With three options, right takes index 2 to 0 and left takes 0 back to 2. Each step is reported
// once, and the dropdown caption follows.
TEST_F(SelectorTest, ArrowsWrapAroundAndNotify) {
  EXPECT_TRUE(changes.empty());  // SetOptions raises nothing
  EXPECT_EQ(selector->Dropdown()->Value(), 2);
  EXPECT_EQ(selector->Dropdown()->CaptionText()->GetText(), "High");
  right->onClick.Invoke();
  EXPECT_EQ(selector->SelectedIndex(), 0);
  left->onClick.Invoke();
  EXPECT_EQ(selector->SelectedIndex(), 2);
  EXPECT_EQ(changes, (std::vector<int>{0, 2}));
  EXPECT_EQ(selector->Dropdown()->CaptionText()->GetText(), "High");
}

TEST_F(SelectorTest, SetIndexNotifiesOnlyOnAChange) {
  // Index 2 is already selected, so nothing is reported; the next call does change the index but
  // is silent by contract. Both leave changes empty.
  selector->SetIndex(2);
  selector->SetIndexWithoutNotify(0);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(selector->Dropdown()->Value(), 0);
  selector->SetIndex(1);
  EXPECT_EQ(changes, std::vector<int>{1});
  enum class Quality { Low, Medium, High };
  // An enum value is accepted as an index: High is the third enumerator, hence 2.
  selector->SetIndex(Quality::High);
  EXPECT_EQ(selector->SelectedIndex(), 2);
  // An index outside the options is kept and reported; the dropdown keeps what it showed.
  selector->SetIndex(7);
  // Only indices 0 to 2 exist, so 7 has no entry to display and the dropdown stays at 2, although
  // listeners do receive 7.
  EXPECT_EQ(selector->SelectedIndex(), 7);
  EXPECT_EQ(selector->Dropdown()->Value(), 2);
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 7}));
}

// With one option, a step in either direction wraps onto the same index, so there is no change to
// report.
TEST_F(SelectorTest, OneOptionMakesTheArrowsDoNothingAndPicksNotify) {
  selector->SetOptions({"Only"}, 0);
  selector->Next();
  selector->Previous();
  EXPECT_TRUE(changes.empty());
  selector->SetOptions({"A", "B"}, 0);
  // Setting the value on the inner dropdown goes through its own change event, which the selector
  // must turn into its index and one notification.
  selector->Dropdown()->SetValue(1);  // the player picks in the list
  EXPECT_EQ(selector->SelectedIndex(), 1);
  EXPECT_EQ(changes, std::vector<int>{1});
  // Disabling the selector has to reach both arrow buttons as well.
  selector->SetInteractable(false);
  EXPECT_FALSE(selector->IsInteractable());
  EXPECT_FALSE(left->Interactable());
  EXPECT_FALSE(right->Interactable());
}

// Slider changes are ignored until Setup has given the item its label, value and range, and again
// once the item is inactive.
TEST_F(WidgetsTest, ASettingsItemReportsOnlyAfterSetup) {
  engine::GameObject* go = engine::GameObject::Create("Item", canvas->GetTransform());
  go->SetActive(false);
  auto* item = go->AddComponent<CustomizableSettingsItem>();
  // The children are created under these names before FindParts runs, which has to pick up the two
  // texts and the slider from the hierarchy.
  for (const char* name : {"Text_Label", "Text_Value"}) {
    engine::GameObject* t = engine::GameObject::Create(name, go->GetTransform());
    t->AddComponent<engine::ui::RectTransform>();
    t->AddComponent<engine::ui::Text>();
  }
  engine::GameObject* s = engine::GameObject::Create("Slider", go->GetTransform());
  s->AddComponent<engine::ui::RectTransform>();
  auto* slider = s->AddComponent<engine::ui::Slider>();
  item->FindParts();
  ASSERT_EQ(item->_slider.Get(), slider);
  go->SetActive(true);
  std::vector<float> reported;
  item->OnSettingsChanged.Subscribe([&](float v) { reported.push_back(v); });

  slider->SetValue(0.7f);  // before Setup
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(item->_valueText->GetText(), "");
  // Setup moves the slider from its earlier value to 2.0 and changes its range, yet must not
  // report this as a change made by the player.
  item->Setup("Sensitivity", 2.0f, {0.5f, 5.0f});
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(item->_labelText->GetText(), "Sensitivity");
  EXPECT_EQ(item->_valueText->GetText(), "2.0");
  EXPECT_FLOAT_EQ(slider->MaxValue(), 5.0f);
  slider->SetValue(3.25f);
  EXPECT_EQ(reported, std::vector<float>{3.25f});
  // The label shows one decimal. 3.25 is exact in binary and so a true tie, and the expected text
  // rounds it up; formatting that rounds ties to even would give "3.2".
  EXPECT_EQ(item->_valueText->GetText(), "3.3");
  go->SetActive(false);
  slider->SetValue(1.0f);
  EXPECT_EQ(reported.size(), 1u);
}

// Leaves the list open with "Alpha" selected, ready for typed keys. The list is shown only after
// the options are set and a frame has run.
class SearchTest : public WidgetsTest {
 protected:
  SearchTest() {
    engine::GameObject* go = engine::GameObject::Create("Search", canvas->GetTransform());
    go->SetActive(false);
    search = go->AddComponent<SearchableDropdown>();
    dropdown = MakeDropdown(go);
    search->dropdown = dropdown;
    go->SetActive(true);
    search->OnChanged.Subscribe([this](int i) { changes.push_back(i); });
    search->SetOptions({"Alpha", "Cab", "Bus"}, 0);
    Frames(1);
    dropdown->Show();
    Frames(1);
  }
  SearchableDropdown* search = nullptr;
  engine::ui::Dropdown* dropdown = nullptr;
  std::vector<int> changes;
};

TEST_F(SearchTest, TypingFiltersTheOpenListAndBackspaceUndoes) {
  ASSERT_TRUE(dropdown->IsExpanded());
  // Matching ignores case and looks anywhere in the text: "b" is found at the end of "Cab" and the
  // start of "Bus", but not in "Alpha".
  Type(KeyCode::B);
  EXPECT_EQ(search->ShownOptions(), (std::vector<std::string>{"Cab", "Bus"}));
  EXPECT_EQ(dropdown->CaptionText()->GetText(), "b");
  Type(KeyCode::U);
  EXPECT_EQ(search->ShownOptions(), std::vector<std::string>{"Bus"});
  EXPECT_TRUE(dropdown->IsExpanded());
  Type(KeyCode::Alpha1);  // digits change nothing
  EXPECT_EQ(search->ShownOptions(), std::vector<std::string>{"Bus"});
  // The search text is "bu" here, since the digit was not added. The first Backspace leaves "b"
  // and the second empties it, which brings all three options back.
  Type(KeyCode::Backspace);
  Type(KeyCode::Backspace);
  EXPECT_EQ(search->ShownOptions(), (std::vector<std::string>{"Alpha", "Cab", "Bus"}));
  // Filtering alone never counts as a pick, even though the shown list was rebuilt several times.
  EXPECT_TRUE(changes.empty());
}

TEST_F(SearchTest, PickingInAFilteredListReportsTheFullListIndex) {
  Type(KeyCode::B);
  // Shown index 1 in {"Cab", "Bus"} must be mapped back to index 2 of the full list before it is
  // stored and reported. The pick also ends the search and restores all options.
  dropdown->SetValue(1);  // "Bus", the second shown entry
  EXPECT_EQ(changes, std::vector<int>{2});
  EXPECT_EQ(search->SelectedIndex(), 2);
  EXPECT_EQ(search->ShownOptions().size(), 3u);
  EXPECT_FALSE(search->SearchText().has_value());
}

// With no match there is no entry to fall back on, so the earlier index 0 stays and the full list
// returns without a notification.
TEST_F(SearchTest, ClosingAFilterThatMatchedNothingKeepsTheSelection) {
  Type(KeyCode::Z);
  EXPECT_TRUE(search->ShownOptions().empty());
  dropdown->Hide();
  Frames(1);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(search->SelectedIndex(), 0);
  EXPECT_EQ(search->ShownOptions().size(), 3u);
  // An out-of-range pick reaching the handler is ignored.
  search->SetOptions({"Alpha", "Cab", "Bus"}, 1);
  dropdown->Show();
  Frames(1);
  Type(KeyCode::Q);
  // Invoking the event directly bypasses the dropdown's own handling, so the widget itself has to
  // reject index 5 while its filtered list is empty.
  dropdown->onValueChanged.Invoke(5);
  EXPECT_TRUE(changes.empty());
}

// "c" leaves only "Cab", so closing the list selects it and reports its full-list index 1.
// Contrast this with the filter that matches nothing.
TEST_F(SearchTest, ClosingWithoutAPickTakesTheShownEntry) {
  Type(KeyCode::C);  // Cab only
  dropdown->Hide();
  Frames(1);
  EXPECT_EQ(changes, std::vector<int>{1});
  EXPECT_EQ(dropdown->Value(), 1);
}

// Three entries go in, but the object reference is dropped, so the parsed object has two members.
TEST_F(WidgetsTest, TheDataHolderWritesOnlyPlainValues) {
  auto* holder = engine::GameObject::Create("Marker")->AddComponent<MultiPurposeDataHolderBehaviour>();
  holder->Set("distance", 12.5);
  holder->Set("owner", engine::Ref<engine::Object>(canvas));
  holder->Set("lane", std::int64_t{2});
  holder->SerializeData();
  const auto json = engine::serialization::Json::parse(holder->serializedData);
  EXPECT_EQ(json.size(), 2u);
  EXPECT_DOUBLE_EQ(json["distance"].get<double>(), 12.5);
  EXPECT_EQ(json["lane"].get<int>(), 2);
  EXPECT_FALSE(json.contains("owner"));
  EXPECT_NE(holder->serializedData.find('\n'), std::string::npos);  // indented
}

// Only alpha may change on a press, and the release must restore the exact starting color.
TEST_F(WidgetsTest, AHeldButtonIsMoreTransparent) {
  engine::ui::Button* button = MakeButton("Gas");
  auto* image = button->GetComponent<engine::ui::Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  // Deactivated so that the color and pressedAlpha are both set before Start reads them; the frame
  // after reactivation lets Start run.
  button->GetGameObject()->SetActive(false);
  auto* adjuster = button->GetGameObject()->AddComponent<ButtonAlphaAdjuster>();
  adjuster->pressedAlpha = 128;
  button->GetGameObject()->SetActive(true);
  Frames(1);
  engine::ui::PointerEventData data;
  adjuster->OnPointerDown(data);
  EXPECT_FLOAT_EQ(image->GetColor().a, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(image->GetColor().r, 0.2f);
  adjuster->OnPointerUp(data);
  EXPECT_EQ(image->GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
}

}  // namespace
}  // namespace ui::widgets

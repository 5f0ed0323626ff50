/*
 * Drives popups through PopupBuilder and RuntimeUI and checks their content, the reason given on
 * closing, reuse from the pool and the drawing order. Most tests start from Builder(), whose
 * callback appends each close reason to closes, so one comparison shows both how often and why a
 * popup closed. Buttons are pressed by invoking onClick directly, without simulated pointer input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "foundation/pooling/types.h"
#include "ui/runtime/runtime_ui.h"
#include "ui/runtime/types.h"

namespace ui::runtime {
namespace {

// gtest makes a new fixture object for each test, so the constructor runs Init every time and
// closes starts empty.
class PopupTest : public engine::testing::WorldFixture {
 protected:
  PopupTest() {
    engine::ui::RegisterUiTypes();
    foundation::pooling::RegisterPoolingTypes();
    RegisterRuntimeTypes();
    RuntimeUI::Init();
  }
  // Presses the action button with this label.
  static void Press(DynamicPopupBehaviour* popup, const std::string& label) {
    // A reused popup can still hold buttons from an earlier, longer list, so inactive ones are
    // passed over; otherwise an old button with the same label could be pressed. The function
    // returns right after Invoke, because the action may close the popup and change the list being
    // walked.
    for (const auto& b : popup->SpawnedButtons())
      if (b && b->GetGameObject()->ActiveSelf() && b->Label()->GetText() == label) {
        b->Button()->onClick.Invoke();
        return;
      }
    // FAIL() returns from the function, which compiles only while Press returns void.
    FAIL() << "no button " << label;
  }
  static int ActiveButtons(DynamicPopupBehaviour* popup) {
    int n = 0;
    // The && is evaluated before +=, so each entry adds 0 or 1, and a null entry adds 0 without
    // being dereferenced.
    for (const auto& b : popup->SpawnedButtons()) n += b && b->GetGameObject()->ActiveSelf();
    return n;
  }
  std::vector<PopupCloseType> closes;
  // With the default autoClose, pressing an action also closes the popup. The two flags after it
  // turn the close button on and closing by background press off.
  PopupBuilder Builder(int buttons, bool autoClose = true) {
    PopupBuilder b = PopupBuilder::Build("Title", "Body", autoClose, true, false);
    for (int i = 0; i < buttons; ++i) b.AddActionButton("B" + std::to_string(i), [] {});
    // The callback captures the fixture, so a popup made from this builder must not report a close
    // after the test object is gone.
    b.SetPopupClosedCallback([this](PopupCloseType t) { closes.push_back(t); });
    return b;
  }
};

TEST_F(PopupTest, ShowsTitleBodyAndOneButtonPerAction) {
  PopupBuilder b = Builder(0);
  int yes = 0;
  b.AddActionButton("Yes", [&] { ++yes; }).AddActionButton("No", [] {}).AddActionButton("Yes", [&] { yes += 10; });
  DynamicPopupBehaviour* popup = b.Show();
  ASSERT_NE(popup, nullptr);
  Frames(1);
  EXPECT_TRUE(RuntimeUI::IsThereAnyPopupActive());
  EXPECT_EQ(popup->_titleText->GetText(), "Title");
  EXPECT_EQ(popup->_bodyText->GetText(), "Body");
  EXPECT_EQ(ActiveButtons(popup), 2);  // the second "Yes" replaced the first one's action
  Press(popup, "Yes");
  // Exactly 10 shows that the first "Yes" action was dropped: running both would give 11, and
  // keeping the first would give 1.
  EXPECT_EQ(yes, 10);
  // The action did not close the popup itself, so the automatic close after it supplies the
  // reason.
  EXPECT_EQ(closes, std::vector<PopupCloseType>{PopupCloseType::AutoClosed});
  EXPECT_FALSE(RuntimeUI::IsThereAnyPopupActive());
}

TEST_F(PopupTest, MissingTextsAreLoggedAndShowNothing) {
  EXPECT_EQ(PopupBuilder::Build("", "Body", true, true, true).Show(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "TitleText"));
  EXPECT_EQ(PopupBuilder::Build("Title", "", true, true, true).Show(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "BodyText"));
  EXPECT_FALSE(RuntimeUI::IsThereAnyPopupActive());
}

TEST_F(PopupTest, AnActionThatClosesGivesOneCallback) {
  // Declared ahead of the builder because the action captures it by reference. It is null until
  // Show returns, which is early enough, as the action runs only on a press.
  DynamicPopupBehaviour* popup = nullptr;
  PopupBuilder b = Builder(0);
  b.AddActionButton("Close", [&] { popup->Close(); });
  popup = b.Show();
  Frames(1);
  Press(popup, "Close");
  // Auto-close is on here as well, yet the action's own Close came first and its reason is the
  // single one recorded.
  EXPECT_EQ(closes, std::vector<PopupCloseType>{PopupCloseType::ClosedByCode});
  popup->Close();  // already closed
  EXPECT_EQ(closes.size(), 1u);
}

TEST_F(PopupTest, BackgroundAndCloseButtons) {
  DynamicPopupBehaviour* popup = Builder(1).Show();
  Frames(1);
  popup->_backgroundButton->onClick.Invoke();  // CloseWhenBackgroundPress is off
  EXPECT_TRUE(popup->IsActive());
  EXPECT_TRUE(popup->_closeButton->GetGameObject()->ActiveSelf());
  popup->_closeButton->onClick.Invoke();
  EXPECT_EQ(closes, std::vector<PopupCloseType>{PopupCloseType::ClosedByUserClick});
}

TEST_F(PopupTest, FewerActionsThanBeforeLeaveTheRestInactive) {
  DynamicPopupBehaviour* first = Builder(5).Show();
  Frames(1);
  EXPECT_EQ(ActiveButtons(first), 5);
  first->Close();
  DynamicPopupBehaviour* second = Builder(3).Show();
  Frames(1);
  EXPECT_EQ(second, first);  // the pooled popup is reused
  EXPECT_EQ(ActiveButtons(second), 3);
  // Buttons are kept for reuse, not destroyed: five remain spawned, of which three are active and
  // two wait.
  EXPECT_EQ(second->SpawnedButtons().size(), 5u);
}

TEST_F(PopupTest, ForceCloseAllClosesEveryOpenPopup) {
  DynamicPopupBehaviour* a = Builder(1).Show();
  DynamicPopupBehaviour* b = Builder(2).Show();
  ASSERT_NE(a, b);
  RuntimeUI::ForceCloseAllPopups();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(closes, (std::vector<PopupCloseType>{PopupCloseType::ForceClosedAll, PopupCloseType::ForceClosedAll}));
  EXPECT_FALSE(RuntimeUI::IsThereAnyPopupActive());
}

TEST_F(PopupTest, ShowingAgainFromTheCloseCallbackKeepsTheNewContent) {
  DynamicPopupBehaviour* again = nullptr;
  PopupBuilder b = Builder(1);
  // Replaces the recording callback from Builder(), so closes stays empty in this test.
  b.SetPopupClosedCallback([&](PopupCloseType) {
    PopupBuilder next = PopupBuilder::Build("Second", "Shown from the callback", false, true, false);
    next.AddActionButton("OK", [] {});
    again = next.Show();
  });
  DynamicPopupBehaviour* popup = b.Show();
  popup->Close();
  // Getting the same object means the popup was already back in its pool when the callback ran.
  // Any clearing done after the callback would wipe the new content, which the checks below would
  // catch.
  ASSERT_EQ(again, popup);  // the pool hands the same popup back
  EXPECT_TRUE(again->IsActive());
  EXPECT_EQ(again->Builder().TitleText, "Second");
  EXPECT_EQ(again->Builder().ActionButtons.size(), 1u);
  EXPECT_EQ(again->_titleText->GetText(), "Second");
}

TEST_F(PopupTest, TheLoadingCoverStaysAbovePopups) {
  RuntimeUI::ShowLoading("Loading");
  DynamicPopupBehaviour* popup = Builder(1).Show();
  // Among siblings the higher index is drawn later and so in front. The popup is shown after the
  // cover and still has to land beneath it.
  EXPECT_GT(RuntimeUI::CurrentFullScreenLoadingBehaviour()->GetTransform()->GetSiblingIndex(),
            popup->GetTransform()->GetSiblingIndex());
}

TEST_F(PopupTest, AToastShownBeforeAPopupStaysAboveTheCoverAndThePopup) {
  RuntimeUI::ShowLoading("Loading");
  RuntimeUI::ShowToast("first");
  RuntimeUI::ShowToast("second");
  // ASSERT rather than EXPECT, since the next lines index both entries.
  ASSERT_EQ(ToastBehaviour::ActiveBehaviours().size(), 2u);
  ToastBehaviour* first = ToastBehaviour::ActiveBehaviours()[0];
  ToastBehaviour* second = ToastBehaviour::ActiveBehaviours()[1];
  // Opened last, yet expected at the back. From back to front the order is popup, cover, first
  // toast, second toast.
  DynamicPopupBehaviour* popup = Builder(1).Show();
  ASSERT_NE(popup, nullptr);
  auto index = [](engine::Component* c) { return c->GetTransform()->GetSiblingIndex(); };
  const int cover = index(RuntimeUI::CurrentFullScreenLoadingBehaviour());
  EXPECT_GT(cover, index(popup));
  EXPECT_GT(index(first), cover);
  EXPECT_GT(index(second), index(first));  // still in the order they came
}

}  // namespace
}  // namespace ui::runtime

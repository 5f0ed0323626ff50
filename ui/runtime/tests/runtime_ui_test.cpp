/*
 * Tests the RuntimeUI facade from start-up to quitting: building the overlay, missing content, the
 * screen blocker, the loading cover and toasts. The fixture registers types but leaves Init to
 * each test, because some point the resource root at a temporary directory first. Simulated time
 * is advanced with Seconds and Frames, and results are read from the behaviours, the sibling order
 * and the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/types.h"
#include "engine/assets/resources.h"
#include "foundation/pooling/types.h"
#include "ui/runtime/runtime_ui.h"
#include "ui/runtime/runtime_ui_settings.h"
#include "ui/runtime/types.h"

namespace ui::runtime {
namespace {

// A world whose runtime UI is built from the shipped content.
class RuntimeUITest : public engine::testing::WorldFixture {
 protected:
  RuntimeUITest() {
    engine::ui::RegisterUiTypes();
    foundation::pooling::RegisterPoolingTypes();
    RegisterRuntimeTypes();
  }
  static int SiblingIndex(engine::Component* c) { return c->GetTransform()->GetSiblingIndex(); }
  // Returns a copy of the live list, so a vector kept by a test does not shrink when toasts leave.
  static std::vector<ToastBehaviour*> ActiveToasts() { return ToastBehaviour::ActiveBehaviours(); }
};

TEST_F(RuntimeUITest, InitBuildsTheOverlayFromContentOnce) {
  RuntimeUI::Init();
  ASSERT_TRUE(RuntimeUI::Inited());
  ASSERT_NE(RuntimeUI::Canvas(), nullptr);
  EXPECT_EQ(RuntimeUI::Canvas()->SortingOrder(), 1000);
  EXPECT_NE(RuntimeUI::PoolParent(), nullptr);
  ASSERT_NE(RuntimeUI::CurrentBlockScreenBehaviour(), nullptr);
  ASSERT_NE(RuntimeUI::CurrentFullScreenLoadingBehaviour(), nullptr);
  // Everything starts hidden.
  EXPECT_FALSE(RuntimeUI::IsBlockScreenActive());
  EXPECT_FALSE(RuntimeUI::IsLoadingActive());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);

  // A second Init has to be refused with one logged error, not build another overlay.
  RuntimeUI::Init();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Already inited"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(RuntimeUITest, MissingSettingsOrCanvasLeaveThePackageOff) {
  // The temporary directory holds no settings yet, so Init stops at its first requirement.
  engine::assets::Resources::SetRoot(dataDir.Str());
  RuntimeUI::Init();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "RuntimeUISettings not found in project"));
  EXPECT_FALSE(RuntimeUI::Inited());

  // Settings without the canvas template beside them.
  engine::testing::WriteFile(dataDir.Path() / "RuntimeUISettings.json", R"({"$type": "UI.Runtime.RuntimeUISettings"})");
  // Cleared so that the next check can be met only by a message from the second Init.
  log.Clear();
  // A failed Init leaves Inited() false, so it can be tried again once more content is there.
  RuntimeUI::Init();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Canvas_RuntimeUI"));
  EXPECT_FALSE(RuntimeUI::Inited());
  // Nothing to show on, and nothing breaks.
  RuntimeUI::ShowToast("hello");
  // Callers need not test Inited() first: with no overlay these calls have to do nothing.
  RuntimeUI::BlockScreen();
  EXPECT_FALSE(RuntimeUI::IsBlockScreenActive());
}

TEST_F(RuntimeUITest, MissingTemplatesAreLoggedAndLeftOut) {
  std::filesystem::create_directories(dataDir.Path() / "RuntimeUI");
  const std::string shipped = engine::testing::SourceDir() + "/content/resources/RuntimeUI/";
  // Of the shipped templates only the canvas is copied, so the cover and the blocker have nothing
  // to be built from.
  engine::testing::WriteFile(dataDir.Path() / "RuntimeUI/Canvas_RuntimeUI.json",
                             engine::testing::ReadFile(shipped + "Canvas_RuntimeUI.json"));
  // The toast reference names a path with no file behind it, and the other two references are not
  // given at all.
  engine::testing::WriteFile(
      dataDir.Path() / "RuntimeUISettings.json",
      R"({"$type": "UI.Runtime.RuntimeUISettings", "_toastBehaviourReference": "RuntimeUI/Nope"})");
  engine::assets::Resources::SetRoot(dataDir.Str());
  RuntimeUI::Init();
  // The canvas is required but the templates are optional: Init succeeds and each absent part is
  // simply left out.
  EXPECT_TRUE(RuntimeUI::Inited());
  EXPECT_EQ(RuntimeUI::CurrentFullScreenLoadingBehaviour(), nullptr);
  EXPECT_EQ(RuntimeUI::CurrentBlockScreenBehaviour(), nullptr);
  EXPECT_TRUE(log.Contains("RuntimeUI/Nope"));
  RuntimeUI::ShowToast("hello");
  RuntimeUI::ShowLoading("Loading");
  // Without a popup template the result is null even for a valid builder, so callers have to check
  // it.
  EXPECT_EQ(RuntimeUI::ShowPopup(PopupBuilder::Build("T", "B", true, true, true)), nullptr);
  EXPECT_FALSE(RuntimeUI::IsLoadingActive());
}

TEST_F(RuntimeUITest, BlockAndUnblock) {
  RuntimeUI::Init();
  RuntimeUI::UnblockScreen();  // nothing to undo
  EXPECT_FALSE(RuntimeUI::IsBlockScreenActive());
  RuntimeUI::ShowLoading("Loading");
  RuntimeUI::BlockScreen();
  EXPECT_TRUE(RuntimeUI::IsBlockScreenActive());
  // The blocker has to end up in front of a cover that is already showing, or it could not block
  // it.
  EXPECT_GT(SiblingIndex(RuntimeUI::CurrentBlockScreenBehaviour()),
            SiblingIndex(RuntimeUI::CurrentFullScreenLoadingBehaviour()));
  RuntimeUI::UnblockScreen();
  EXPECT_FALSE(RuntimeUI::IsBlockScreenActive());
}

TEST_F(RuntimeUITest, LoadingTextCyclesItsDotsEveryHalfSecondAlsoWhilePaused) {
  RuntimeUI::Init();
  // With the time scale at zero, scaled time stands still, so any change of text below proves that
  // the animation runs on unscaled time.
  engine::Time::SetTimeScale(0.0f);
  RuntimeUI::ShowLoading("Loading Vehicle...");
  ASSERT_TRUE(RuntimeUI::IsLoadingActive());
  engine::ui::Text* text = RuntimeUI::CurrentFullScreenLoadingBehaviour()->LoadingText();
  ASSERT_NE(text, nullptr);
  std::vector<std::string> seen{text->GetText()};
  // The tween starts the frame after it is made: sample two frames past each half second.
  Frames(2);
  // Samples fall just after 0.5, 1.0, 1.5 and 2.0 s. The number of dots goes 0, 1, 2, 0, 1, so a
  // full cycle is three steps or 1.5 s, and the three dots passed in never appear.
  for (int step = 0; step < 4; ++step) {
    Seconds(0.5);
    seen.push_back(text->GetText());
  }
  const std::vector<std::string> expected{"Loading Vehicle", "Loading Vehicle.", "Loading Vehicle..", "Loading Vehicle",
                                          "Loading Vehicle."};
  EXPECT_EQ(seen, expected);

  RuntimeUI::HideLoading();
  EXPECT_FALSE(RuntimeUI::IsLoadingActive());
  // Hiding has to stop the tween too, or it would go on writing text to a hidden cover.
  EXPECT_FALSE(RuntimeUI::CurrentFullScreenLoadingBehaviour()->IsAnimating());
  RuntimeUI::HideLoading();  // not active: nothing happens
}

TEST_F(RuntimeUITest, LoadingTextsWithoutWordsAndShowingAgain) {
  RuntimeUI::Init();
  FullScreenLoadingBehaviour* loading = RuntimeUI::CurrentFullScreenLoadingBehaviour();
  // Nothing is left once the dots are stripped, so there is no text to animate or to cache.
  RuntimeUI::ShowLoading("...");
  EXPECT_EQ(loading->LoadingText()->GetText(), "");
  EXPECT_FALSE(loading->IsAnimating());
  EXPECT_FALSE(loading->_cachedLoadingText.has_value());
  RuntimeUI::ShowLoading("Please wait...");
  EXPECT_EQ(loading->LoadingText()->GetText(), "Please wait");
  Seconds(0.55);
  EXPECT_EQ(loading->LoadingText()->GetText(), "Please wait.");
  // Showing again restarts the animation from the plain text.
  RuntimeUI::ShowLoading("Changing graphics");
  EXPECT_EQ(loading->LoadingText()->GetText(), "Changing graphics");
  // Counted from the second ShowLoading, 0.55 s gives one dot again. A tween left over from the
  // first call would bring back the old words or step at the wrong moment.
  Seconds(0.55);
  EXPECT_EQ(loading->LoadingText()->GetText(), "Changing graphics.");
}

TEST_F(RuntimeUITest, AToastSlidesInStaysAndIsReleasedOnUnscaledTime) {
  RuntimeUI::Init();
  // As with the loading text, a toast has to come and go while the game is paused.
  engine::Time::SetTimeScale(0.0f);
  RuntimeUI::ShowToast("You don't have enough funds to buy this car!");
  ASSERT_EQ(ActiveToasts().size(), 1u);
  ToastBehaviour* toast = ActiveToasts()[0];
  EXPECT_EQ(toast->_messageText->GetText(), "You don't have enough funds to buy this car!");
  EXPECT_EQ(toast->_backgroundImage->GetColor(), RuntimeUISettings::Instance()->ToastDefaultBackgroundColor());
  // Taken as a copy, so it stays fixed as the place where the slide should end.
  const engine::Vector2 stand = toast->_animationStandPosition->AnchoredPosition();
  // Checked before time advances: the toast starts away from its stand and fully transparent.
  EXPECT_NE(toast->_handle->AnchoredPosition(), stand);
  EXPECT_FLOAT_EQ(toast->_canvasGroup->Alpha(), 0.0f);

  // In place at 0.35 s (within the frame the tween waits before it starts).
  Seconds(0.35 + 1.0 / 60);
  EXPECT_NEAR(toast->_handle->AnchoredPosition().y, stand.y, 0.5f);
  // The fade ends later than the slide: at about 0.37 s alpha is still below 1, and 0.1 s later it
  // has arrived.
  EXPECT_LT(toast->_canvasGroup->Alpha(), 1.0f);
  Seconds(0.1);
  EXPECT_FLOAT_EQ(toast->_canvasGroup->Alpha(), 1.0f);
  // Still showing through its stay, gone after 3.43 s.
  Seconds(2.7);
  // About 3.17 s have passed: 0.35 + 0.017 + 0.1 + 2.7. The next step takes the total to about
  // 3.52 s, when the toast has to be gone.
  EXPECT_TRUE(toast->IsActive());
  Seconds(0.35);
  EXPECT_FALSE(toast->IsActive());
  EXPECT_TRUE(ActiveToasts().empty());
  EXPECT_FALSE(toast->GetGameObject()->ActiveSelf());  // back in its pool
}

TEST_F(RuntimeUITest, ToastColoursAndEmptyMessages) {
  RuntimeUI::Init();
  const engine::Color red{1, 0, 0, 1};
  RuntimeUI::ShowToast("Ad could not be loaded", red, red);
  ToastBehaviour* toast = ActiveToasts().at(0);
  EXPECT_EQ(toast->_backgroundImage->GetColor(), red);
  EXPECT_EQ(toast->_messageText->GetColor(), red);
  // No time is advanced before the check, so a forced hide has to empty the list at once, without
  // the leaving animation.
  RuntimeUI::ForceHideAllToasts();
  EXPECT_TRUE(ActiveToasts().empty());
  // The same pooled toast, given no colour, gets the defaults back.
  RuntimeUI::ShowToast("again");
  // Fetched again because the list was emptied. The red set before has to be overwritten on every
  // show, or it would leak into this toast.
  toast = ActiveToasts().at(0);
  EXPECT_EQ(toast->_backgroundImage->GetColor(), RuntimeUISettings::Instance()->ToastDefaultBackgroundColor());
  EXPECT_EQ(toast->_messageText->GetColor(), engine::Color::White());
  RuntimeUI::ForceHideAllToasts();

  RuntimeUI::ShowToast("");
  // An empty message is reported as an error and takes no toast from the pool.
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "You can't pass null or empty message"));
  EXPECT_TRUE(ActiveToasts().empty());
}

TEST_F(RuntimeUITest, ToastsAreNotQueuedAndThePoolKeepsTenIdle) {
  RuntimeUI::Init();
  // Twelve is two more than the ten the pool keeps, so this covers both showing beyond that number
  // and dropping the surplus.
  for (int i = 0; i < 12; ++i) RuntimeUI::ShowToast("toast " + std::to_string(i));
  EXPECT_EQ(ActiveToasts().size(), 12u);
  // The last shown is in front.
  EXPECT_EQ(ActiveToasts().back()->_messageText->GetText(), "toast 11");
  // The last child of the canvas is drawn last, so the newest toast has to sit at ChildCount() -
  // 1.
  EXPECT_EQ(ActiveToasts().back()->GetTransform()->GetSiblingIndex(),
            RuntimeUI::Canvas()->GetTransform()->ChildCount() - 1);
  // Long enough for all twelve to finish, as they were shown in the same frame.
  Seconds(3.6);
  EXPECT_TRUE(ActiveToasts().empty());
  std::vector<ToastBehaviour*> all;
  // The true argument includes inactive objects; pooled toasts are switched off and would
  // otherwise not be counted.
  RuntimeUI::PoolParent()->GetGameObject()->GetComponentsInChildren(all, true);
  EXPECT_EQ(all.size(), 10u);
}

TEST_F(RuntimeUITest, LoadingCoverGoesOverAToastAndTheNextToastOverTheCover) {
  RuntimeUI::Init();
  RuntimeUI::ShowToast("first");
  ToastBehaviour* first = ActiveToasts().at(0);
  RuntimeUI::ShowLoading("Loading");
  FullScreenLoadingBehaviour* cover = RuntimeUI::CurrentFullScreenLoadingBehaviour();
  // The cover moves in front of what is already showing, and a toast shown later goes in front of
  // the cover. The order thus follows the calls, unlike for popups, which open beneath the cover.
  EXPECT_GT(SiblingIndex(cover), SiblingIndex(first));
  RuntimeUI::ShowToast("second");
  ToastBehaviour* second = ActiveToasts().at(1);
  EXPECT_GT(SiblingIndex(second), SiblingIndex(cover));
}

TEST_F(RuntimeUITest, UnloadingASceneRemovesShowingToasts) {
  RuntimeUI::Init();
  RuntimeUI::ShowToast("bye");
  ASSERT_EQ(ActiveToasts().size(), 1u);
  // Raises the event by hand with a null scene, so whatever listens has to work without reading
  // the scene.
  engine::SceneManager::Instance().sceneUnloaded.Invoke(nullptr);
  EXPECT_TRUE(ActiveToasts().empty());
}

TEST_F(RuntimeUITest, NothingRunsAfterQuitting) {
  RuntimeUI::Init();
  // Set after a successful Init, so the flag alone is what keeps the toast and the blocker from
  // appearing.
  RuntimeUI::SetQuitting(true);
  RuntimeUI::ShowToast("late");
  RuntimeUI::BlockScreen();
  EXPECT_TRUE(ActiveToasts().empty());
  EXPECT_FALSE(RuntimeUI::IsBlockScreenActive());
}

}  // namespace
}  // namespace ui::runtime

/*
 * Drives the test ad's screen through its named game objects and checks the countdown text and the
 * result reported on closing.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/sdk/ads/presenter/ui_test_ad_presenter.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/ui.h"

namespace engine::sdk::ads {
namespace {

class UiTestAdTest : public testing::WorldFixture {
 protected:
  // Empty until the callback runs, which tells an ad still open from one closed unwatched.
  std::optional<bool> closed;
  UiTestAdPresenter presenter;
  void Show() {
    AdInfo info;
    info.adFormat = "REWARDED";
    presenter.Present(info, 5, [this](bool watched) { closed = watched; });
  }
  ui::Button* CloseButton() { return GameObject::Find("Close")->GetComponent<ui::Button>(); }
};

TEST_F(UiTestAdTest, ClosingBeforeTheCountdownIsNotWatched) {
  Show();
  ASSERT_NE(GameObject::Find("TestAd"), nullptr);
  EXPECT_EQ(GameObject::Find("Title")->GetComponent<ui::Text>()->GetText(), "TEST AD");
  Seconds(2);
  // About 3 of the 5 seconds remain, and the label rounds up.
  EXPECT_EQ(GameObject::Find("Countdown")->GetComponent<ui::Text>()->GetText(), "Reward in 3");
  CloseButton()->onClick.Invoke();
  EXPECT_EQ(closed, std::optional<bool>(false));
  Frames(1);
  EXPECT_EQ(GameObject::Find("TestAd"), nullptr);
}

TEST_F(UiTestAdTest, ClosingAfterTheCountdownIsWatchedEvenWhilePaused) {
  Show();
  // Scaled time stands still from here, so only a countdown on the unscaled clock can finish.
  Time::SetTimeScale(0);
  Seconds(5.1);
  EXPECT_EQ(GameObject::Find("Countdown")->GetComponent<ui::Text>()->GetText(), "Reward earned");
  CloseButton()->onClick.Invoke();
  EXPECT_EQ(closed, std::optional<bool>(true));
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace engine::sdk::ads

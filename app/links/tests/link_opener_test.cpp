/*
 * Checks the headless opener through the menu's own event, comparing all captured output with one
 * exact line.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/links/link_opener.h"
#include "ui/screens/main_menu_screens.h"

namespace app::links {
namespace {

TEST(LinkOpenerTest, HeadlessALinkIsOneLineAndOnlyWhileTheOpenerLives) {
  testing::internal::CaptureStdout();
  {
    LinkOpener opener(/*windowed=*/false);
    ui::screens::MainMenuScreen::OnOpenLinkRequested.Invoke(std::string("https://chat.example/invite"));
  }
  // The opener's scope has ended; a subscription outliving it would print a second line and fail
  // the comparison.
  ui::screens::MainMenuScreen::OnOpenLinkRequested.Invoke(std::string("https://chat.example/later"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "link: https://chat.example/invite (headless: not opened)\n");
}

}  // namespace
}  // namespace app::links

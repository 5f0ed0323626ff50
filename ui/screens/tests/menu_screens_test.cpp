/*
 * Drives the main menu, the coin display and the pre-fail screen with hand-built objects instead
 * of shipped content. A test makes a screen, fills in its references, puts it in a provider of the
 * matching category and then opens it through ScreenNavigator. Button presses are simulated by
 * invoking onClick, and results are read from texts, listener counts and static events. The
 * balance lives in shared local storage, so the tests change it there and watch the display
 * follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/currency_data.h"
#include "core/records/types.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "foundation/localdata/storage.h"
#include "ui/screens/currency_display_panel.h"
#include "ui/screens/main_menu_screens.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"
#include "ui/screens/types.h"

namespace ui::screens {
namespace {

engine::ui::Text* MakeText(const char* name) {
  return engine::GameObject::Create(name)->AddComponent<engine::ui::Text>();
}
engine::ui::Button* MakeButton(const char* name) {
  return engine::GameObject::Create(name)->AddComponent<engine::ui::Button>();
}

class MenuScreensTest : public engine::testing::WorldFixture {
 protected:
  MenuScreensTest() {
    engine::ui::RegisterUiTypes();
    core::records::RegisterRecordsTypes();
    RegisterScreensTypes();
  }
  // The content is a separate child that starts inactive, which is the closed state. The caller
  // still has to set the screen's own references and pass it to MakeProvider before Show can find
  // it.
  template <class S>
  S* MakeScreen(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    S* screen = go->AddComponent<S>();
    engine::GameObject* content = engine::GameObject::Create("Content", go->GetTransform());
    content->SetActive(false);
    screen->screenContent = content->GetTransform();
    return screen;
  }
  // P decides the category and so which keys reach the screen: a GarageScreenType key needs
  // GarageScreenProvider. The object stays inactive while the component is added and its list
  // filled, so the provider becomes active with the screen already in gameScreens.
  template <class P>
  void MakeProvider(ScreenBase* screen) {
    engine::GameObject* go = engine::GameObject::Create("Provider");
    go->SetActive(false);
    go->AddComponent<P>()->gameScreens.emplace_back(screen);
    go->SetActive(true);
  }
  CurrencyDisplayPanel* MakeCoins() {
    auto* panel = engine::GameObject::Create("Coins")->AddComponent<CurrencyDisplayPanel>();
    panel->currencyAmountText = MakeText("Amount");
    panel->currencyAmountFakeText = MakeText("Twin");
    return panel;
  }
  static core::records::CurrencyData& Balance() {
    return foundation::localdata::Storage::GetData<core::records::CurrencyData>();
  }
};

// The twin text never shows less than four digits: 250 and 0 give "1,000", while 1000 and 12345
// give the amount itself. The case of exactly 1000 fixes the boundary, where both texts agree.
TEST_F(MenuScreensTest, TheCoinDisplayShowsTheBalanceWithItsFourDigitTwin) {
  CurrencyDisplayPanel* coins = MakeCoins();
  const struct {
    int amount;
    const char* shown;
    const char* twin;
  } cases[] = {{250, "250", "1,000"}, {1000, "1,000", "1,000"}, {12345, "12,345", "12,345"}, {0, "0", "1,000"}};
  for (const auto& c : cases) {
    coins->ShowAmount(c.amount);
    EXPECT_EQ(coins->currencyAmountText->GetText(), c.shown) << c.amount;
    EXPECT_EQ(coins->currencyAmountFakeText->GetText(), c.twin) << c.amount;
  }
}

TEST_F(MenuScreensTest, TheMainMenuFollowsTheBalanceWhileOpenAndShowsTheVersion) {
  engine::Application::SetVersion("1.4.2");
  auto* menu = MakeScreen<MainMenuScreen>("MainMenuScreen");
  menu->currencyDisplayPanel = MakeCoins();
  menu->discordButton = MakeButton("Discord");
  menu->versionText = MakeText("Version");
  MakeProvider<GarageScreenProvider>(menu);
  Balance().CoinCurrencyAmount = 250;
  ScreenNavigator::Show(GarageScreenType::MainMenuScreen);
  EXPECT_EQ(menu->versionText->GetText(), "VERSION 1.4.2");
  EXPECT_EQ(menu->currencyDisplayPanel->currencyAmountText->GetText(), "250");
  // The text must change with no new Show: 250 + 750 = 1000, delivered through the balance's
  // update event.
  Balance().AddCoins(750);
  EXPECT_EQ(menu->currencyDisplayPanel->currencyAmountText->GetText(), "1,000");

  // Opening the open menu again keeps one listener on the button and one on the balance.
  std::vector<std::string> links;
  auto linkSub = MainMenuScreen::OnOpenLinkRequested.SubscribeScoped([&](const std::string& l) { links.push_back(l); });
  // The count is taken while the menu is open and compared after the second Show, so the check
  // holds however many other listeners the balance has.
  const std::size_t balanceListeners = Balance().OnDataUpdated.Count();
  ScreenNavigator::Show(GarageScreenType::MainMenuScreen);
  EXPECT_EQ(menu->discordButton->onClick.Count(), 1u);
  EXPECT_EQ(Balance().OnDataUpdated.Count(), balanceListeners);
  menu->discordButton->onClick.Invoke();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], MainMenuScreen::BuildInviteLink());

  ScreenNavigator::Hide(GarageScreenType::MainMenuScreen);
  EXPECT_EQ(menu->discordButton->onClick.Count(), 0u);
  EXPECT_FALSE(menu->currencyDisplayPanel->IsSubscribed());
  // The balance is now 2000, but the closed menu has unsubscribed, so the text keeps the "1,000"
  // it last showed.
  Balance().AddCoins(1000);
  EXPECT_EQ(menu->currencyDisplayPanel->currencyAmountText->GetText(), "1,000");
}

TEST_F(MenuScreensTest, ABuildWithoutAnInviteLinkHidesTheCommunityButton) {
  EXPECT_FALSE(MainMenuScreen::BuildInviteLink().empty());
  auto* menu = MakeScreen<MainMenuScreen>("MainMenuScreen");
  menu->discordButton = MakeButton("Discord");
  menu->SetCommunityInviteLink("");
  MakeProvider<GarageScreenProvider>(menu);
  std::vector<std::string> links;
  // The event is static and the lambda captures a local vector by reference; the scoped
  // subscription ends with the test, so no later raise can reach a dead vector.
  auto linkSub = MainMenuScreen::OnOpenLinkRequested.SubscribeScoped([&](const std::string& l) { links.push_back(l); });
  ScreenNavigator::Show(GarageScreenType::MainMenuScreen);
  EXPECT_FALSE(menu->discordButton->GetGameObject()->ActiveSelf());
  EXPECT_EQ(menu->discordButton->onClick.Count(), 0u);
  // The button has no listener to invoke here, so the handler is called directly. It must announce
  // nothing by itself too, not just rely on the button being hidden.
  menu->OnCommunityClicked();
  EXPECT_TRUE(links.empty());

  // A link given later shows the button on the next opening.
  ScreenNavigator::Hide(GarageScreenType::MainMenuScreen);
  menu->SetCommunityInviteLink("https://chat.example/invite");
  ScreenNavigator::Show(GarageScreenType::MainMenuScreen);
  EXPECT_TRUE(menu->discordButton->GetGameObject()->ActiveSelf());
  menu->discordButton->onClick.Invoke();
  EXPECT_EQ(links, std::vector<std::string>{"https://chat.example/invite"});
}

// The two buttons raise different static events: retryButton raises the reward event and
// failButton the fail event. After Hide the same click must leave the count at 1, which shows that
// the screen removed its listener on closing.
TEST_F(MenuScreensTest, PreFailButtonsAnnounceTheirPressesOnlyWhileOpen) {
  auto* screen = MakeScreen<PreFailScreen>("PreFailScreen");
  screen->failButton = MakeButton("GiveUp");
  screen->retryButton = MakeButton("Continue");
  MakeProvider<LevelScreenProvider>(screen);
  int fails = 0;
  int rewards = 0;
  auto f = PreFailScreen::OnFailButtonClicked.SubscribeScoped([&] { ++fails; });
  auto r = PreFailScreen::OnRewardButtonClicked.SubscribeScoped([&] { ++rewards; });
  ScreenNavigator::Show(LevelScreenType::PreFailScreen);
  screen->retryButton->onClick.Invoke();
  screen->failButton->onClick.Invoke();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(fails, 1);
  ScreenNavigator::Hide(LevelScreenType::PreFailScreen);
  screen->retryButton->onClick.Invoke();
  EXPECT_EQ(rewards, 1);
  // Nobody listening: a press changes nothing.
  f.Reset();
  r.Reset();
  // The raise functions are called directly, without the closed screen. Both subscriptions are
  // gone, so fails stays at 1 and raising an event with no listener of the test must be harmless.
  PreFailScreen::RaiseFailClicked();
  PreFailScreen::RaiseRewardClicked();
  EXPECT_EQ(fails, 1);
}

}  // namespace
}  // namespace ui::screens

#include "ui/screens/main_menu_screens.h"

#include "engine/core/application.h"

namespace ui::screens {

void MainMenuScreen::OnOpen(const ScreenData&) {
  if (engine::ui::Button* b = discordButton.Get())
    _communityClicked = b->onClick.SubscribeScoped([this] { OnCommunityClicked(); });
  if (CurrencyDisplayPanel* coins = currencyDisplayPanel.Get()) coins->Subscribe();
  if (engine::ui::Text* t = versionText.Get()) t->SetText("VERSION " + engine::Application::Version());
}

void MainMenuScreen::OnClose() {
  if (CurrencyDisplayPanel* coins = currencyDisplayPanel.Get()) coins->Unsubscribe();
  _communityClicked.Reset();
}

void MainMenuScreen::OnCommunityClicked() { OnOpenLinkRequested.Invoke(std::string(kCommunityInviteLink)); }

void PreFailScreen::OnOpen(const ScreenData&) {
  if (engine::ui::Button* b = failButton.Get()) _failClicked = b->onClick.SubscribeScoped([] { RaiseFailClicked(); });
  if (engine::ui::Button* b = retryButton.Get())
    _retryClicked = b->onClick.SubscribeScoped([] { RaiseRewardClicked(); });
  if (engine::ui::UiSequence* s = animationSequencer.Get()) s->Play();
}

void PreFailScreen::OnClose() {
  _failClicked.Reset();
  _retryClicked.Reset();
}

}  // namespace ui::screens

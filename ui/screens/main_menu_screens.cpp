/*
 * Opens and closes the main menu and pre-fail screens. Each connects its buttons in OnOpen and
 * disconnects them in OnClose, and presses leave as static events, so listeners need no reference
 * to a screen. The main menu also keeps its coin panel subscribed while open.
 */
#include "ui/screens/main_menu_screens.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"

#ifndef GAME_COMMUNITY_INVITE_LINK
#define GAME_COMMUNITY_INVITE_LINK ""
#endif

namespace ui::screens {

const std::string& MainMenuScreen::BuildInviteLink() {
  // Built on the first call and shared afterwards; each screen starts with its own copy, which
  // SetCommunityInviteLink can replace.
  static const std::string link = GAME_COMMUNITY_INVITE_LINK;
  return link;
}

void MainMenuScreen::OnOpen(const ScreenData&) {
  // Opening again replaces the listener: one press opens the link once.
  _communityClicked.Reset();
  if (engine::ui::Button* b = discordButton.Get()) {
    b->GetGameObject()->SetActive(!_inviteLink.empty());
    if (!_inviteLink.empty()) _communityClicked = b->onClick.SubscribeScoped([this] { OnCommunityClicked(); });
  }
  if (CurrencyDisplayPanel* coins = currencyDisplayPanel.Get()) coins->Subscribe();
  if (engine::ui::Text* t = versionText.Get()) t->SetText("VERSION " + engine::Application::Version());
}

void MainMenuScreen::OnClose() {
  if (CurrencyDisplayPanel* coins = currencyDisplayPanel.Get()) coins->Unsubscribe();
  _communityClicked.Reset();
}

void MainMenuScreen::OnCommunityClicked() {
  if (!_inviteLink.empty()) OnOpenLinkRequested.Invoke(_inviteLink);
}

void PreFailScreen::OnOpen(const ScreenData&) {
  // Assigned to a single member, so opening again replaces the earlier subscription instead of
  // adding a second one.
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

/*
 * Routes show, hide and timed-show requests to the popup of the given type in gamePopups. The
 * provider's methods look the popup up through GetPopupOfType, and the free functions first check
 * that a provider exists, so a missing provider or popup turns a request into nothing.
 */
#include "ui/popups/popup_provider.h"

#include "engine/core/log.h"

namespace ui::popups {

BasePopup* PopupProvider::GetPopupOfType(PopupType type) const {
  BasePopup* found = nullptr;
  // The scan runs to the end so that the last match wins: with popups of one type at indexes 1 and
  // 4, the one at 4 is returned. Empty references are skipped.
  for (const auto& popup : gamePopups)
    if (BasePopup* p = popup.Get(); p && p->GetPopupType() == type) found = p;
  if (!found) engine::Debug::LogError(engine::LogTag{"PopupProvider"}, kMissingPopup);
  return found;
}

void PopupProvider::ShowPopup(PopupType type, const PopupData& data) {
  if (BasePopup* popup = GetPopupOfType(type)) popup->Show(data);
}

void PopupProvider::HidePopup(PopupType type, bool animated) {
  if (BasePopup* popup = GetPopupOfType(type)) popup->Hide(animated);
}

void PopupProvider::ShowPopupWithDelay(PopupType type, float showDelay, float hideDelay, const PopupData& data) {
  if (BasePopup* popup = GetPopupOfType(type)) popup->StartShowHideWithDelay(showDelay, hideDelay, data);
}

// Null can mean no provider, which is silent, or no such popup, which GetPopupOfType logs.
BasePopup* FindPopup(PopupType type) {
  PopupProvider* provider = PopupProvider::Instance();
  return provider ? provider->GetPopupOfType(type) : nullptr;
}

void HidePopupIfAny(PopupType type, bool animated) {
  if (PopupProvider* provider = PopupProvider::Instance()) provider->HidePopup(type, animated);
}

void ShowPopupIfAny(PopupType type, const PopupData& data) {
  if (PopupProvider* provider = PopupProvider::Instance()) provider->ShowPopup(type, data);
}

void ShowPopupWithDelayIfAny(PopupType type, float showDelay, float hideDelay, const PopupData& data) {
  if (PopupProvider* provider = PopupProvider::Instance())
    provider->ShowPopupWithDelay(type, showDelay, hideDelay, data);
}

}  // namespace ui::popups

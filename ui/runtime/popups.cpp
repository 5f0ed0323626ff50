/*
 * Describes a dialog with a builder and shows it on a pooled popup object. The builder checks its
 * texts and hands a copy of itself to RuntimeUI; the popup keeps its own copy, fills its labels
 * and reuses or clones buttons for the actions. The code, user, automatic and close-all routes
 * share InternalCommonClose, which succeeds only while the popup is active, and then report their
 * cause through TriggerPopupClosed. The popup is released before the closed callback runs, so that
 * callback may show it again.
 */
#include "ui/runtime/popups.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "foundation/pooling/independent_pool_manager.h"
#include "foundation/utilities/other_extensions.h"
#include "ui/runtime/runtime_ui.h"

namespace ui::runtime {

// ---- builder

PopupBuilder PopupBuilder::Build(std::string titleText, std::string bodyText, bool autoCloseOnAnyActionButtonPress,
                                 bool activateCloseButton, bool closeWhenBackgroundPress) {
  // Nothing is validated here; empty texts are rejected in Show.
  PopupBuilder b;
  b.TitleText = std::move(titleText);
  b.BodyText = std::move(bodyText);
  b.AutoCloseOnAnyActionButtonPress = autoCloseOnAnyActionButtonPress;
  b.ActivateCloseButton = activateCloseButton;
  b.CloseWhenBackgroundPress = closeWhenBackgroundPress;
  return b;
}

PopupBuilder& PopupBuilder::AddActionButton(const std::string& buttonText, std::function<void()> onClick) {
  // A repeated label replaces the earlier action and keeps its position. Labels thus stay unique,
  // which the click handlers rely on when they look an action up by text.
  for (auto& [text, action] : ActionButtons) {
    if (text == buttonText) {
      action = std::move(onClick);
      return *this;
    }
  }
  ActionButtons.emplace_back(buttonText, std::move(onClick));
  return *this;
}

PopupBuilder& PopupBuilder::SetPopupClosedCallback(OnPopupClosedDel callback) {
  OnPopupClosedCallback = std::move(callback);
  return *this;
}

// The pointer refers into ActionButtons and is valid only until that list changes. Null means the
// label is unknown; an empty function still yields a non-null pointer.
const std::function<void()>* PopupBuilder::FindAction(const std::string& buttonText) const {
  for (const auto& [text, action] : ActionButtons)
    if (text == buttonText) return &action;
  return nullptr;
}

DynamicPopupBehaviour* PopupBuilder::Show() const {
  // Title and body are both required. A missing one is logged and gives null, so callers must be
  // ready for a null result.
  if (TitleText.empty()) {
    engine::Debug::LogError(foundation::utilities::ParseException(engine::NullReferenceError("TitleText")));
    return nullptr;
  }
  if (BodyText.empty()) {
    engine::Debug::LogError(foundation::utilities::ParseException(engine::NullReferenceError("BodyText")));
    return nullptr;
  }
  // Passes on a copy, so the same builder can be changed or shown again.
  return RuntimeUI::ShowPopup(PopupBuilder(*this));
}

// ---- button

void PopupButtonBehaviour::SetButton(const std::string& text, std::function<void()> onClick) {
  if (engine::ui::Text* label = _text.Get()) label->SetText(text);
  action = std::move(onClick);
}

// ---- popup

void DynamicPopupBehaviour::Start() {
  // The handlers hold a reference that is checked on each click, not a raw this, so a click after
  // the popup is gone does nothing.
  engine::Ref<DynamicPopupBehaviour> self(this);
  if (auto* b = _backgroundButton.Get())
    _backgroundToken = b->onClick.Subscribe([self] {
      if (auto* me = self.Get()) me->OnClickBackgroundButton();
    });
  if (auto* b = _closeButton.Get())
    _closeToken = b->onClick.Subscribe([self] {
      if (auto* me = self.Get()) me->OnClickCloseButton();
    });
}

void DynamicPopupBehaviour::OnDestroyed() {
  // Either button may already be gone, hence the checks before using its token.
  if (auto* b = _backgroundButton.Get()) b->onClick.Unsubscribe(_backgroundToken);
  if (auto* b = _closeButton.Get()) b->onClick.Unsubscribe(_closeToken);
  UIBehaviourBase::OnDestroyed();
}

void DynamicPopupBehaviour::Show(const PopupBuilder& shown) {
  // Marks a new showing, which lets TriggerPopupClosed tell whether its callback showed this popup
  // again.
  ++_showGeneration;
  builder = shown;
  if (auto* t = _titleText.Get()) t->SetText(builder.TitleText);
  if (auto* t = _bodyText.Get()) t->SetText(builder.BodyText);
  SetButtons();
  ActivateContent();
}

// Buttons are kept between showings. With three actions the reference button serves the first and
// two clones are made; a later showing with one action switches all three off and turns only the
// first back on.
void DynamicPopupBehaviour::SetButtons() {
  PopupButtonBehaviour* reference = _referenceButton.Get();
  // The reference button is put in front once, so it is used before any clone.
  if (reference &&
      std::none_of(_spawnedButtons.begin(), _spawnedButtons.end(), [&](const auto& b) { return b.Get() == reference; }))
    _spawnedButtons.insert(_spawnedButtons.begin(), engine::Ref<PopupButtonBehaviour>(reference));
  for (auto& b : _spawnedButtons)
    if (auto* button = b.Get()) button->GetGameObject()->SetActive(false);

  engine::Ref<DynamicPopupBehaviour> self(this);
  std::size_t i = 0;
  for (const auto& [text, action] : builder.ActionButtons) {
    if (i >= _spawnedButtons.size()) {
      if (!reference) {
        engine::Debug::LogError(engine::LogTag{"DynamicPopupBehaviour"},
                                "the popup has no reference button; action buttons are left out", this);
        break;
      }
      // The clone goes under the reference's parent, beside the original.
      engine::GameObject* copy =
          engine::GameObject::Instantiate(reference->GetGameObject(), reference->GetTransform()->Parent());
      _spawnedButtons.emplace_back(copy->GetComponent<PopupButtonBehaviour>());
    }
    PopupButtonBehaviour* button = _spawnedButtons[i].Get();
    if (!button) {
      ++i;
      continue;
    }
    // Active before it is given its action: disabling clears the action.
    button->GetGameObject()->SetActive(true);
    button->SetButton(text, action);
    if (engine::ui::Button* control = button->Button()) {
      // Removes the handler of an earlier showing, which would otherwise run along with the new
      // one.
      control->onClick.Clear();
      // The handler keeps the label, not the action, and looks the action up in whatever builder
      // is current at the click.
      const std::string label = text;
      control->onClick.Subscribe([self, label] {
        DynamicPopupBehaviour* me = self.Get();
        if (!me) return;
        const std::function<void()>* found = me->builder.FindAction(label);
        if (!found) return;
        // A copy: the action may close or re-show the popup, which replaces the builder.
        const std::function<void()> run = *found;
        // Read before the action runs, because the action may replace the builder.
        const bool autoClose = me->builder.AutoCloseOnAnyActionButtonPress;
        foundation::utilities::InvokeSafe(run);
        // If the action already closed the popup, InternalCommonClose returns false and the closed
        // callback is not triggered a second time.
        if (autoClose && me->InternalCommonClose()) me->TriggerPopupClosed(PopupCloseType::AutoClosed);
      });
    }
    ++i;
  }
  if (auto* close = _closeButton.Get()) close->GetGameObject()->SetActive(builder.ActivateCloseButton);
}

void DynamicPopupBehaviour::Close() {
  if (InternalCommonClose()) TriggerPopupClosed(PopupCloseType::ClosedByCode);
}

void DynamicPopupBehaviour::OnClickBackgroundButton() {
  // The handler stays subscribed for every showing, so the builder's flag decides here whether a
  // background press counts.
  if (builder.CloseWhenBackgroundPress && InternalCommonClose()) TriggerPopupClosed(PopupCloseType::ClosedByUserClick);
}

void DynamicPopupBehaviour::OnClickCloseButton() {
  if (builder.ActivateCloseButton && InternalCommonClose()) TriggerPopupClosed(PopupCloseType::ClosedByUserClick);
}

bool DynamicPopupBehaviour::InternalCommonClose() {
  // Makes closing happen once: a second request finds the popup inactive, and its caller skips the
  // callback.
  if (!IsActive()) return false;
  Release();
  return true;
}

void DynamicPopupBehaviour::Release() {
  for (auto& b : _spawnedButtons)
    if (auto* button = b.Get())
      if (auto* control = button->Button()) control->onClick.Clear();
  DeactivateContent();
  engine::GameObject* go = GetGameObject();
  // An object that is already inactive is not handed to the pool again.
  if (go->ActiveSelf()) foundation::pooling::IndependentPoolManager::Return(go, RuntimeUI::PopupsPoolId());
}

void DynamicPopupBehaviour::TriggerPopupClosed(PopupCloseType cause) {
  const std::uint64_t shownAt = _showGeneration;
  // The callback is taken out of the builder before it runs, so closing again from inside it
  // cannot call it twice.
  OnPopupClosedDel callback = std::move(builder.OnPopupClosedCallback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  builder.OnPopupClosedCallback = nullptr;
  foundation::utilities::InvokeSafe(callback, cause);
  // A callback that showed this popup again gave it a new builder: keep that one.
  if (_showGeneration == shownAt) builder = PopupBuilder{};
}

void DynamicPopupBehaviour::CloseAllPopups() {
  // Walks a copy, because closing popups and running their callbacks can change the active list.
  const std::vector<DynamicPopupBehaviour*> copy = ActiveBehaviours();
  for (DynamicPopupBehaviour* popup : copy)
    if (popup && popup->InternalCommonClose()) popup->TriggerPopupClosed(PopupCloseType::ForceClosedAll);
}

bool DynamicPopupBehaviour::IsThereAnyPopupActive() { return !ActiveBehaviours().empty(); }

void DynamicPopupBehaviour::OnGetFromPool() {
  if (engine::ui::Canvas* canvas = RuntimeUI::Canvas()) {
    // The parent is set first, since the scale and offsets below are relative to it. They undo
    // whatever the previous use left; without a canvas nothing is changed.
    GetTransform()->SetParent(canvas->GetTransform(), false);
    GetTransform()->SetLocalScale(engine::Vector3(1.0f));
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
      rect->SetOffsetMin({0.0f, 0.0f});
      rect->SetOffsetMax({0.0f, 0.0f});
    }
  }
}

// ---- stack trace record

void UICallStacktraceInfo::PrintToConsole() const {
  // Joins the status and the frames, one per line, so the whole record is written as a single log
  // entry.
  std::string text = "### PARSE EXCEPTION BEGIN ###\n" + status + "\n";
  for (const auto& frame : stacktrace) text += frame + "\n";
  engine::Debug::Log(text);
}

}  // namespace ui::runtime

/*
 * Drives the tutorial's character popups and the control choice popup. A character popup runs on
 * one clock: showing sets it to zero, each frame adds unscaled time, and Apply works out fades,
 * blink and typed text afresh from it. A negative clock means hidden and stops both the frame step
 * and the skip handler. The choice popup has no clock; its clicks store an option number and
 * repaint both sides. Click subscriptions are taken on show and dropped on hide.
 */
#include "ui/tutorial_popups/tutorial_popups.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_resources.h"

namespace ui::tutorial_popups {

namespace {

void SetAlpha(engine::ui::Text* text, float alpha) {
  if (!text) return;
  engine::Color c = text->GetColor();
  c.a = alpha;
  text->SetColor(c);
}

void SetVisible(engine::ui::CanvasGroup* group, bool visible) {
  if (!group) return;
  group->SetAlpha(visible ? 1.0f : 0.0f);
  group->SetInteractable(visible);
  group->SetBlocksRaycasts(visible);
}

void SetButtonActive(engine::ui::Button* button, bool active) {
  if (button) button->GetGameObject()->SetActive(active);
}

// UTF-8 bytes after the first of a code point have the top bits 10. For a two-byte letter 0xC3
// 0xA9, the mask gives 0xC0 and then 0x80, so only the second byte is a continuation and the
// letter counts once.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// ---- character popups ----

TutorialCharacterBasePopup::TutorialCharacterBasePopup(const TutorialCharacterBasePopup& other)
    : BasePopup(other),
      PopupGeneralButton(other.PopupGeneralButton),
      skipButton(other.skipButton),
      skeletonGraphic(other.skeletonGraphic),
      animationName(other.animationName),
      characterNameText(other.characterNameText),
      tapToContinueText(other.tapToContinueText),
      descriptionText(other.descriptionText),
      description(other.description) {}

// Counts first bytes of code points outside tags, so "<b>Hi</b>" gives 2. After a '<' with no '>'
// nothing more is counted.
int TutorialCharacterBasePopup::VisibleLength(const std::string& richText) {
  int n = 0;
  bool inTag = false;
  for (unsigned char c : richText) {
    if (inTag) {
      inTag = c != '>';
    } else if (c == '<') {
      inTag = true;
    } else if (!IsContinuationByte(c)) {
      ++n;
    }
  }
  return n;
}

// Copies bytes until the next letter would exceed the limit, then adds the closing tags that
// follow. "<b>Hi</b>" with visible 1 copies "<b>H", stops at "i" and appends "</b>". A limit at or
// above the letter count returns the whole text.
std::string TutorialCharacterBasePopup::TypedPrefix(const std::string& richText, int visible) {
  std::string out;
  out.reserve(richText.size());
  int n = 0;
  bool inTag = false;
  for (std::size_t i = 0; i < richText.size(); ++i) {
    const auto c = static_cast<unsigned char>(richText[i]);
    if (inTag) {
      inTag = c != '>';
    } else if (c == '<') {
      inTag = true;
    } else if (!IsContinuationByte(c)) {
      // Tested on the first byte of the next letter, so all bytes of the last letter shown are
      // already copied and no code point is cut in half.
      if (n == visible) {
        // Tags after the last letter shown still close what it opened.
        for (std::size_t j = i; j < richText.size(); ++j)
          if (richText[j] == '<') {
            const std::size_t end = richText.find('>', j);
            if (end == std::string::npos) break;
            if (j + 1 < richText.size() && richText[j + 1] == '/') out.append(richText, j, end - j + 1);
            j = end;
          }
        return out;
      }
      ++n;
    }
    out.push_back(static_cast<char>(c));
  }
  return out;
}

// The caller needs a reference even when no button is set. It then gets the popup's own event,
// which this class never raises, so waiting on it is possible but brings no click.
engine::Event<>& TutorialCharacterBasePopup::GeneralButtonClicked() {
  engine::ui::Button* button = PopupGeneralButton.Get();
  return button ? button->onClick : _noButton;
}

bool TutorialCharacterBasePopup::IsTyped() const { return _skipped || _shownFor >= kTypingSeconds; }

void TutorialCharacterBasePopup::Show(const popups::PopupData& data) {
  SetContentActive(true);
  SetVisible(canvasGroup.Get(), true);
  OnShow(data);
}

// The argument is ignored: hiding is immediate either way. The content goes off last, and Show
// puts it back on.
void TutorialCharacterBasePopup::Hide(bool) {
  SetVisible(canvasGroup.Get(), false);
  OnHide();
  SetContentActive(false);
}

void TutorialCharacterBasePopup::OnShow(const popups::PopupData&) {
  // Zero rather than the hidden value -1, or Apply and Update would return at once.
  _shownFor = 0;
  _skipped = false;
  if (engine::ui::Button* skip = skipButton.Get()) {
    // Apply turns the button off once the text is complete, so a repeated show has to turn it on
    // again.
    SetButtonActive(skip, true);
    _skip = skip->onClick.SubscribeScoped([this] { OnSkipClicked(); });
  }
  if (TutorialCharacter* character = skeletonGraphic.Get()) {
    // OnEnable left the character at the end of this animation, so the tracks and pose are cleared
    // before it plays from the start.
    character->ClearTracks();
    character->SetToSetupPose();
    character->SetAnimation(animationName, false);  // her entrance, once
  }
  if (engine::ui::Text* name = characterNameText.Get()) name->SetText(kCharacterName);
  // Draws time zero right away: alpha 0 and no letters. Otherwise the labels would keep their
  // earlier look until the next Update.
  Apply();
}

void TutorialCharacterBasePopup::OnHide() {
  // Stopped where they stand: a later show starts them over.
  _shownFor = -1;
  _skip.Reset();
}

void TutorialCharacterBasePopup::OnSkipClicked() {
  if (_shownFor < 0) return;
  // The clock itself is not moved, so the blink goes on from its current phase while the text and
  // fades jump to their end.
  _skipped = true;
  Apply();
}

void TutorialCharacterBasePopup::OnEnable() {
  // Standing in the animation's last pose until the popup shows.
  if (TutorialCharacter* character = skeletonGraphic.Get()) {
    // An animation without a known length is placed at time 0 instead of its end.
    if (character->SetAnimation(animationName, false))
      character->SetTrackTime(TutorialCharacter::AnimationLength(animationName).value_or(0));
  }
}

void TutorialCharacterBasePopup::Update() {
  // Frame callbacks are requested even while hidden; this check keeps the clock at its negative
  // value then.
  if (_shownFor < 0) return;
  _shownFor += engine::Time::UnscaledDeltaTime();
  Apply();
}

// Sets each label from the clock and the skip flag alone, without relying on the previous frame,
// so it can be called at any moment while shown.
void TutorialCharacterBasePopup::Apply() {
  if (_shownFor < 0) return;
  const float t = _shownFor;
  // Linear over half a second: at 0.25 s the alpha is 0.5. A skip goes straight to 1.
  const float fade = _skipped ? 1.0f : std::min(1.0f, t / kFadeSeconds);
  SetAlpha(characterNameText.Get(), fade);
  SetAlpha(descriptionText.Get(), fade);
  // Back and forth, from hidden, for as long as the popup is up.
  const float phase = std::fmod(t / kBlinkSeconds, 2.0f);
  // The phase runs from 0 up to 2 and folds back at 1: at 0.5 s the alpha is 0.5, at 1.25 s it is
  // 0.75, and at 2 s it is 0 again.
  SetAlpha(tapToContinueText.Get(), phase <= 1.0f ? phase : 2.0f - phase);
  if (engine::ui::Text* text = descriptionText.Get()) {
    const int total = VisibleLength(description);
    // With 40 letters, 1.5 s of the 3 s shows 20. A finished text takes the total directly,
    // because the formula would run past it as the clock goes on.
    const int shown = IsTyped() ? total : static_cast<int>(std::floor(total * (t / kTypingSeconds)));
    text->SetText(TypedPrefix(description, shown));
  }
  if (IsTyped()) {
    SetButtonActive(skipButton.Get(), false);
    _skip.Reset();
  }
}

void TutorialCharacterBasePopup::OnDestroyed() {
  // Holders of the PopupLifetime token see the cancellation before the base class tears down.
  _lifetime.Cancel();
  BasePopup::OnDestroyed();
}

// ---- controller choice ----

ControllerSelectPopup::ControllerSelectPopup(const ControllerSelectPopup& other)
    : BasePopup(other),
      SelectButton(other.SelectButton),
      manualArrowButton(other.manualArrowButton),
      autoGasArrows2(other.autoGasArrows2),
      autoGasbg(other.autoGasbg),
      autoGasTexts(other.autoGasTexts),
      manualArrowBg(other.manualArrowBg),
      manualArrowTexts(other.manualArrowTexts),
      selectedColor(other.selectedColor),
      unselectedColor(other.unselectedColor),
      highlightedSprite(other.highlightedSprite),
      defaultSprite(other.defaultSprite) {}

// The copy constructor takes over the references of the source, and this maps them to the copy's
// own objects. The lists are mapped element by element. A new reference field has to be added here
// by hand, as well as to the copy constructor and VisitFields.
void ControllerSelectPopup::RemapReferences(const engine::ObjectMap& map) {
  BasePopup::RemapReferences(map);
  map.Remap(SelectButton);
  map.Remap(manualArrowButton);
  map.Remap(autoGasArrows2);
  map.Remap(autoGasbg);
  for (auto& t : autoGasTexts) map.Remap(t);
  map.Remap(manualArrowBg);
  for (auto& t : manualArrowTexts) map.Remap(t);
}

engine::Event<>& ControllerSelectPopup::GeneralButtonClicked() {
  engine::ui::Button* button = SelectButton.Get();
  return button ? button->onClick : _noButton;
}

void ControllerSelectPopup::Show(const popups::PopupData& data) {
  // The content goes on again: the hide took it off.
  SetContentActive(true);
  SetVisible(canvasGroup.Get(), true);
  OnShow(data);
}

void ControllerSelectPopup::Hide(bool) {
  SetVisible(canvasGroup.Get(), false);
  OnHide();
}

void ControllerSelectPopup::OnShow(const popups::PopupData&) {
  if (engine::ui::Button* manual = manualArrowButton.Get())
    _manualClick = manual->onClick.SubscribeScoped([this] { SelectManualArrows(); });
  if (engine::ui::Button* autoGas = autoGasArrows2.Get())
    _autoGasClick = autoGas->onClick.SubscribeScoped([this] { SelectAutoGasArrows(); });
  // An earlier choice is not kept across shows; both the number and the highlight start from
  // auto-gas again.
  SelectAutoGasArrows();
}

void ControllerSelectPopup::OnHide() {
  // Only the clicks are released. The option number stays, so it can still be read after the popup
  // is hidden.
  _manualClick.Reset();
  _autoGasClick.Reset();
  SetContentActive(false);
}

void ControllerSelectPopup::SelectAutoGasArrows() {
  // The number reported by SelectedOption: 1 for auto-gas, 0 for manual.
  SelectedOption_ = 1;
  Mark(false);
}

void ControllerSelectPopup::SelectManualArrows() {
  SelectedOption_ = 0;
  Mark(true);
}

// Paints both sides on each call, so the side that loses the choice also loses its highlight.
void ControllerSelectPopup::Mark(bool manual) {
  auto& resources = engine::World::Current().GetExtension<engine::ui::UiResources>();
  // An unset sprite name clears the image's sprite without asking the resources for it.
  auto sprite = [&resources](const std::string& name) { return name.empty() ? nullptr : resources.GetSprite(name); };
  if (engine::ui::Image* bg = manualArrowBg.Get()) bg->SetSprite(sprite(manual ? highlightedSprite : defaultSprite));
  if (engine::ui::Image* bg = autoGasbg.Get()) bg->SetSprite(sprite(manual ? defaultSprite : highlightedSprite));
  for (auto& t : manualArrowTexts)
    if (engine::ui::Text* text = t.Get()) text->SetColor(manual ? selectedColor : unselectedColor);
  for (auto& t : autoGasTexts)
    if (engine::ui::Text* text = t.Get()) text->SetColor(manual ? unselectedColor : selectedColor);
}

void ControllerSelectPopup::OnDestroyed() {
  _lifetime.Cancel();
  BasePopup::OnDestroyed();
}

}  // namespace ui::tutorial_popups

#pragma once
#include <string>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/math.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "tutorial/steps/tutorial_popup_view.h"
#include "ui/popups/base_popup.h"
#include "ui/tutorial_popups/tutorial_character.h"

namespace ui::tutorial_popups {

// The first-run tutorial's popups: the character plays its animation while her name fades in and
// the description types itself out; the skip button shows the whole text at once, and a blinking
// "tap to continue" waits for the general button. Shown and hidden by the canvas group, at once,
// on unscaled time (the race behind is frozen at time scale 0). Hidden, a popup neither draws
// nor takes touches.
class TutorialCharacterBasePopup : public popups::BasePopup, public tutorial::steps::ITutorialPopupView {
 public:
  static constexpr const char* kCharacterName = "Anna";
  static constexpr float kTypingSeconds = 3.0f;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kBlinkSeconds = 1.0f;

  TutorialCharacterBasePopup() = default;
  TutorialCharacterBasePopup(const TutorialCharacterBasePopup& other);

  void Show(const popups::PopupData& data) override;
  void Hide(bool animated) override;
  void OnSkipClicked();

  // The tutorial steps' view of it.
  void ShowTutorialPopup() override { Show({}); }
  void HideTutorialPopup() override { Hide(true); }
  engine::Event<>& GeneralButtonClicked() override;
  [[nodiscard]] engine::CancellationToken PopupLifetime() const override { return _lifetime.Token(); }

  // The text shown so far: the first `visible` letters of the rich text, its tags whole.
  static std::string TypedPrefix(const std::string& richText, int visible);
  // The letters of a rich text (code points outside its tags).
  static int VisibleLength(const std::string& richText);
  // Seconds since the show (unscaled); negative while hidden.
  [[nodiscard]] float ShownFor() const { return _shownFor; }
  [[nodiscard]] bool IsTyped() const;

  ENGINE_REMAP_VISITED_FIELDS(BasePopup)
  template <class V>
  void VisitFields(V& v) {
    BasePopup::VisitFields(v);
    v("PopupGeneralButton", PopupGeneralButton);
    v("skipButton", skipButton);
    v("skeletonGraphic", skeletonGraphic);
    v("animationName", animationName);
    v("characterNameText", characterNameText);
    v("tapToContinueText", tapToContinueText);
    v("descriptionText", descriptionText);
    v("description", description);
  }

  engine::Ref<engine::ui::Button> PopupGeneralButton;
  engine::Ref<engine::ui::Button> skipButton;
  engine::Ref<TutorialCharacter> skeletonGraphic;
  std::string animationName;
  engine::Ref<engine::ui::Text> characterNameText;
  engine::Ref<engine::ui::Text> tapToContinueText;
  engine::Ref<engine::ui::Text> descriptionText;
  // What the description types out. Authored, never read back from the label, which holds
  // only the part typed so far.
  std::string description;

 protected:
  void OnShow(const popups::PopupData& data) override;
  void OnHide() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return true; }

 private:
  void Apply();

  float _shownFor = -1;
  bool _skipped = false;
  engine::Subscription _skip;
  engine::Event<> _noButton;
  engine::CancellationTokenSource _lifetime;
};

// The seven character popups differ only in their content and their type.
template <popups::PopupType kType>
class TutorialCharacterPopup final : public TutorialCharacterBasePopup {
 public:
  ENGINE_CLONEABLE(TutorialCharacterPopup)
  [[nodiscard]] popups::PopupType GetPopupType() const override { return kType; }
};
using WelcomePopUp = TutorialCharacterPopup<popups::PopupType::WelcomePopup>;
using ManualArrowExplanationPopup = TutorialCharacterPopup<popups::PopupType::ManualArrowExplanationPopup>;
using AutoGasArrow2ExplanationPopup = TutorialCharacterPopup<popups::PopupType::AutoGasArrow2ExplanationPopup>;
using OvertakeExplanationPopup = TutorialCharacterPopup<popups::PopupType::OvertakeExplanationPopup>;
using AutoGasArrowExplanationPopup = TutorialCharacterPopup<popups::PopupType::AutoGasArrowExplanationPopup>;
using AutoGasArrow3ExplanationPopup = TutorialCharacterPopup<popups::PopupType::AutoGasArrow3ExplanationPopup>;
using AutoGasSwerveExplanationPopup = TutorialCharacterPopup<popups::PopupType::AutoGasSwerveExplanationPopup>;

// The choice between the manual arrows and the auto-gas arrows; opens with the auto-gas arrows
// picked. Every show opens it again in full (content on, alpha 1); hidden, it takes no touches.
class ControllerSelectPopup final : public popups::BasePopup, public tutorial::steps::IControllerSelectView {
 public:
  ControllerSelectPopup() = default;
  ControllerSelectPopup(const ControllerSelectPopup& other);
  ENGINE_CLONEABLE(ControllerSelectPopup)
  [[nodiscard]] popups::PopupType GetPopupType() const override { return popups::PopupType::ControllerSelectPopup; }

  void Show(const popups::PopupData& data) override;
  void Hide(bool animated) override;
  void SelectAutoGasArrows();
  void SelectManualArrows();
  [[nodiscard]] int GetSelectedOption() const { return SelectedOption_; }

  void ShowTutorialPopup() override { Show({}); }
  void HideTutorialPopup() override { Hide(true); }
  engine::Event<>& GeneralButtonClicked() override;
  [[nodiscard]] engine::CancellationToken PopupLifetime() const override { return _lifetime.Token(); }
  [[nodiscard]] int SelectedOption() const override { return SelectedOption_; }

  void RemapReferences(const engine::ObjectMap& map) override;
  template <class V>
  void VisitFields(V& v) {
    BasePopup::VisitFields(v);
    v("SelectButton", SelectButton);
    v("manualArrowButton", manualArrowButton);
    v("autoGasArrows2", autoGasArrows2);
    v("autoGasbg", autoGasbg);
    v("autoGasTexts", autoGasTexts);
    v("manualArrowBg", manualArrowBg);
    v("manualArrowTexts", manualArrowTexts);
    v("selectedColor", selectedColor);
    v("unselectedColor", unselectedColor);
    v("highlightedSprite", highlightedSprite);
    v("defaultSprite", defaultSprite);
  }

  engine::Ref<engine::ui::Button> SelectButton;
  engine::Ref<engine::ui::Button> manualArrowButton;
  engine::Ref<engine::ui::Button> autoGasArrows2;
  engine::Ref<engine::ui::Image> autoGasbg;
  std::vector<engine::Ref<engine::ui::Text>> autoGasTexts;
  engine::Ref<engine::ui::Image> manualArrowBg;
  std::vector<engine::Ref<engine::ui::Text>> manualArrowTexts;
  engine::Color selectedColor = engine::Color::White();
  engine::Color unselectedColor = engine::Color::White();
  std::string highlightedSprite;  // sprite names of the sheet
  std::string defaultSprite;

 protected:
  void OnShow(const popups::PopupData& data) override;
  void OnHide() override;
  void OnDestroyed() override;

 private:
  void Mark(bool manual);

  int SelectedOption_ = 1;
  engine::Subscription _manualClick;
  engine::Subscription _autoGasClick;
  engine::Event<> _noButton;
  engine::CancellationTokenSource _lifetime;
};

}  // namespace ui::tutorial_popups

ENGINE_TYPE_NAME(ui::tutorial_popups::WelcomePopUp, "UI.TutorialPopups.WelcomePopUp");
ENGINE_TYPE_NAME(ui::tutorial_popups::ManualArrowExplanationPopup, "UI.TutorialPopups.ManualArrowExplanationPopup");
ENGINE_TYPE_NAME(ui::tutorial_popups::AutoGasArrow2ExplanationPopup, "UI.TutorialPopups.AutoGasArrow2ExplanationPopup");
ENGINE_TYPE_NAME(ui::tutorial_popups::OvertakeExplanationPopup, "UI.TutorialPopups.OvertakeExplanationPopup");
ENGINE_TYPE_NAME(ui::tutorial_popups::AutoGasArrowExplanationPopup, "UI.TutorialPopups.AutoGasArrowExplanationPopup");
ENGINE_TYPE_NAME(ui::tutorial_popups::AutoGasArrow3ExplanationPopup, "UI.TutorialPopups.AutoGasArrow3ExplanationPopup");
ENGINE_TYPE_NAME(ui::tutorial_popups::AutoGasSwerveExplanationPopup, "UI.TutorialPopups.AutoGasSwerveExplanationPopup");
ENGINE_TYPE_NAME(ui::tutorial_popups::ControllerSelectPopup, "UI.TutorialPopups.ControllerSelectPopup");

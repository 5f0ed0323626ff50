#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/remap_fields.h"
#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "engine/di/resolver.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_sequence.h"
#include "services/audio/i_audio_service.h"
#include "ui/popups/base_popup.h"

namespace ui::popups {

// The car's score notifications as the popups hear them. The car code lives beside the
// interface, not under it, so the race relays its events here.
struct PopupEvents {
  static inline engine::Event<bool, float> OnHighSpeedStatusChanged;  // in high speed, seconds
  static inline engine::Event<int, float> OnComboIndexChanged;        // combo, bonus total
  static inline engine::Event<float> OnComboTimeLeft;                 // share of the combo window left, 0 … 1
  static inline engine::Event<bool> OnComboEnded;                     // ended by a crash
};

// Plays a sound effect by name through the audio service, when there is one.
void PlayPopupSfx(std::shared_ptr<services::audio::IAudioService>& audio, const char* key);

// The high-speed streak: its length ticking up while the popup slowly grows; hides itself when
// the streak ends.
class HighSpeedPopup final : public BasePopup {
 public:
  HighSpeedPopup() = default;
  HighSpeedPopup(const HighSpeedPopup& other)
      : BasePopup(other),
        highSpeedTimerText(other.highSpeedTimerText),
        showSequence(other.showSequence),
        hideSequence(other.hideSequence) {}
  ENGINE_CLONEABLE(HighSpeedPopup)
  [[nodiscard]] PopupType GetPopupType() const override { return PopupType::HighSpeedPopup; }

  static constexpr float kGrownScale = 1.2f;
  static constexpr float kGrowSeconds = 18.0f;

  // The streak's whole seconds (two digits at least), a point and its milliseconds
  // (3.05 -> "03.050", 65.2 -> "65.200"); writes into `out`, returns the length.
  static int FormatStreak(float seconds, char* out, int capacity);
  void OnHighSpeedStatusChanged(bool active, float seconds);

  ENGINE_REMAP_VISITED_FIELDS(BasePopup)
  template <class V>
  void VisitFields(V& v) {
    BasePopup::VisitFields(v);
    v("highSpeedTimerText", highSpeedTimerText);
    v("showSequence", showSequence);
    v("hideSequence", hideSequence);
  }

  engine::Ref<engine::ui::Text> highSpeedTimerText;
  engine::Ref<engine::ui::UiSequence> showSequence;
  engine::Ref<engine::ui::UiSequence> hideSequence;

 protected:
  engine::ui::UiSequence* CreateShowSequence() override { return showSequence.Get(); }
  engine::ui::UiSequence* CreateHideSequence() override { return hideSequence.Get(); }
  void OnShow(const PopupData& data) override;
  void OnHide() override;
  void OnHideCompleted() override;

 private:
  engine::tween::Tween _scaleTween;
  engine::Subscription _streak;
  std::array<char, 24> _buffer{};
};

// "HURRY UP" when little time is left: shown by its sequence, hidden with its content.
class HurryUpPopup final : public BasePopup {
 public:
  HurryUpPopup() = default;
  HurryUpPopup(const HurryUpPopup& other) : BasePopup(other), sequence(other.sequence) {}
  ENGINE_CLONEABLE(HurryUpPopup)
  [[nodiscard]] PopupType GetPopupType() const override { return PopupType::HurryUpPopup; }

  ENGINE_REMAP_VISITED_FIELDS(BasePopup)
  template <class V>
  void VisitFields(V& v) {
    BasePopup::VisitFields(v);
    v("sequence", sequence);
  }

  engine::Ref<engine::ui::UiSequence> sequence;

  // Takes the audio service of the scope (else it is looked up when first needed).
  void Inject(engine::di::IObjectResolver& resolver) override { resolver.TryResolve(_audio); }

 protected:
  engine::ui::UiSequence* CreateShowSequence() override { return sequence.Get(); }
  void OnShow(const PopupData& data) override;
  void OnHide() override;

 private:
  std::shared_ptr<services::audio::IAudioService> _audio;
};

// The last seconds of the race clock, with one beep a whole second.
class WarningTimerPopup final : public BasePopup {
 public:
  WarningTimerPopup() = default;
  WarningTimerPopup(const WarningTimerPopup& other)
      : BasePopup(other),
        timerText(other.timerText),
        showSequence(other.showSequence),
        hideSequence(other.hideSequence) {}
  ENGINE_CLONEABLE(WarningTimerPopup)
  [[nodiscard]] PopupType GetPopupType() const override { return PopupType::WarningTimerPopup; }

  static constexpr const char* kBeep = "sfx_warningTimerSound";
  void OnRemainingTimeChanged(float remaining);
  // Takes the audio service of the scope (else it is looked up when first needed).
  void Inject(engine::di::IObjectResolver& resolver) override { resolver.TryResolve(_audioService); }

  ENGINE_REMAP_VISITED_FIELDS(BasePopup)
  template <class V>
  void VisitFields(V& v) {
    BasePopup::VisitFields(v);
    v("timerText", timerText);
    v("showSequence", showSequence);
    v("hideSequence", hideSequence);
  }

  engine::Ref<engine::ui::Text> timerText;
  engine::Ref<engine::ui::UiSequence> showSequence;
  engine::Ref<engine::ui::UiSequence> hideSequence;

 protected:
  engine::ui::UiSequence* CreateShowSequence() override { return showSequence.Get(); }
  engine::ui::UiSequence* CreateHideSequence() override { return hideSequence.Get(); }
  // Data: the remaining seconds when shown (a float), when the caller knows them.
  void OnShow(const PopupData& data) override;
  void OnHide() override;

 private:
  static constexpr int kUnknownSecond = -1000;
  int _lastWholeSecond = kUnknownSecond;
  std::shared_ptr<services::audio::IAudioService> _audioService;
  engine::Subscription _remaining;
  std::array<char, 24> _buffer{};
};

// The target score, turned over to a ticked box once the player reaches it.
class TargetScoreInfoPopup final : public BasePopup {
 public:
  TargetScoreInfoPopup() = default;
  TargetScoreInfoPopup(const TargetScoreInfoPopup& other)
      : BasePopup(other),
        targetScoreInfo(other.targetScoreInfo),
        targetScoreIndicator(other.targetScoreIndicator),
        showSequence(other.showSequence),
        hideSequence(other.hideSequence),
        flipTargetScoreSequence(other.flipTargetScoreSequence),
        checkBox(other.checkBox),
        checkBoxIcon(other.checkBoxIcon) {}
  ENGINE_CLONEABLE(TargetScoreInfoPopup)
  [[nodiscard]] PopupType GetPopupType() const override { return PopupType::TargetScoreInfoPopup; }

  // Shows the reached score with the box ticked, after the show delay, for the hide delay.
  void ShowTargetReached(float score, float showDelay, float hideDelay);
  [[nodiscard]] bool IsChecked() const { return _isChecked; }

  ENGINE_REMAP_VISITED_FIELDS(BasePopup)
  template <class V>
  void VisitFields(V& v) {
    BasePopup::VisitFields(v);
    v("targetScoreInfo", targetScoreInfo);
    v("targetScoreIndicator", targetScoreIndicator);
    v("showSequence", showSequence);
    v("hideSequence", hideSequence);
    v("flipTargetScoreSequence", flipTargetScoreSequence);
    v("checkBox", checkBox);
    v("checkBoxIcon", checkBoxIcon);
  }

  engine::Ref<engine::GameObject> targetScoreInfo;
  engine::Ref<engine::ui::Text> targetScoreIndicator;
  engine::Ref<engine::ui::UiSequence> showSequence;
  engine::Ref<engine::ui::UiSequence> hideSequence;
  engine::Ref<engine::ui::UiSequence> flipTargetScoreSequence;
  engine::Ref<engine::GameObject> checkBox;
  engine::Ref<engine::GameObject> checkBoxIcon;

 protected:
  engine::ui::UiSequence* CreateShowSequence() override { return showSequence.Get(); }
  engine::ui::UiSequence* CreateHideSequence() override { return hideSequence.Get(); }
  // Data: the score (a float).
  void OnShow(const PopupData& data) override;
  void OnHide() override {}
  void OnShowCompleted() override;
  void OnHideCompleted() override;

 private:
  bool _isChecked = false;
  float _targetScore = 0.0f;
};

// The overtake combo: "OVERTAKE" or "COMBO", the count and the time left to extend it; hides
// itself when the combo ends, with the fail animation first when a crash broke it.
class ScoreComboPopup final : public BasePopup {
 public:
  ScoreComboPopup() = default;
  ScoreComboPopup(const ScoreComboPopup& other)
      : BasePopup(other),
        comboBonusText(other.comboBonusText),
        comboCounterText(other.comboCounterText),
        comboTimeIndicator(other.comboTimeIndicator),
        comboFailSequence(other.comboFailSequence),
        showSequence(other.showSequence),
        hideSequence(other.hideSequence),
        comboCounterChangeSequence(other.comboCounterChangeSequence) {}
  ENGINE_CLONEABLE(ScoreComboPopup)
  [[nodiscard]] PopupType GetPopupType() const override { return PopupType::ScoreComboPopup; }

  static constexpr float kCounterDelay = 0.13f;
  void OnComboIndexChanged(int index, float bonus);
  void OnComboTimeLeft(float share);
  void OnComboEnded(bool brokenByCrash);

  ENGINE_REMAP_VISITED_FIELDS(BasePopup)
  template <class V>
  void VisitFields(V& v) {
    BasePopup::VisitFields(v);
    v("comboBonusText", comboBonusText);
    v("comboCounterText", comboCounterText);
    v("comboTimeIndicator", comboTimeIndicator);
    v("comboFailSequence", comboFailSequence);
    v("showSequence", showSequence);
    v("hideSequence", hideSequence);
    v("comboCounterChangeSequence", comboCounterChangeSequence);
  }

  engine::Ref<engine::ui::Text> comboBonusText;
  engine::Ref<engine::ui::Text> comboCounterText;
  engine::Ref<engine::ui::Image> comboTimeIndicator;
  engine::Ref<engine::ui::UiSequence> comboFailSequence;
  engine::Ref<engine::ui::UiSequence> showSequence;
  engine::Ref<engine::ui::UiSequence> hideSequence;
  engine::Ref<engine::ui::UiSequence> comboCounterChangeSequence;

 protected:
  engine::ui::UiSequence* CreateShowSequence() override { return showSequence.Get(); }
  engine::ui::UiSequence* CreateHideSequence() override;
  // Data: the combo index (an int).
  void OnShow(const PopupData& data) override;
  void OnHide() override;

 private:
  void WriteCount(int index);
  bool _comboBroken = false;
  engine::Ref<engine::ui::UiSequence> _failThenHide;
  engine::tween::Tween _counterDelay;
  engine::Subscription _index, _time, _ended;
  std::array<char, 16> _buffer{};
};

}  // namespace ui::popups

ENGINE_TYPE_NAME(ui::popups::ScoreComboPopup, "UI.Popups.ScoreComboPopup");
ENGINE_TYPE_NAME(ui::popups::HighSpeedPopup, "UI.Popups.HighSpeedPopup");
ENGINE_TYPE_NAME(ui::popups::HurryUpPopup, "UI.Popups.HurryUpPopup");
ENGINE_TYPE_NAME(ui::popups::WarningTimerPopup, "UI.Popups.WarningTimerPopup");
ENGINE_TYPE_NAME(ui::popups::TargetScoreInfoPopup, "UI.Popups.TargetScoreInfoPopup");

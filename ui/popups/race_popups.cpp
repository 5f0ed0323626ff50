/*
 * Implements the in-race popups on top of BasePopup's show and hide cycle. The high-speed,
 * warning-timer and combo popups subscribe to race events in OnShow and drop them in OnHide, so
 * they react only in between; they format their numbers into member buffers and pass them on as
 * views. The high-speed and combo popups also hide themselves when an event reports the end. The
 * hurry-up and target-score popups listen to no race events and work from the hooks alone.
 */
#include "ui/popups/race_popups.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/text/number_format.h"
#include "foundation/injection/service_locator.h"
#include "race/contracts/race_events.h"
#include "services/audio/i_audio_service.h"

namespace ui::popups {

// The pointer is taken by reference so that a successful lookup stays in the caller's member and
// later sounds skip it. While no service is found, each call looks again and plays nothing.
void PlayPopupSfx(std::shared_ptr<services::audio::IAudioService>& audio, const char* key) {
  if (!audio) foundation::injection::ServiceLocator::TryResolve(audio);
  if (audio) audio->PlaySfx(key, 1.0f);
}

// High speed ---------------------------------------------------------------------------------

int HighSpeedPopup::FormatStreak(float seconds, char* out, int capacity) {
  // The streak's own length, not a clock: 65.2 s is "65.200", never its seconds-of-minute "05".
  const long long millis = seconds > 0.0f ? std::llround(static_cast<double>(seconds) * 1000.0) : 0;
  // Both parts come from one rounded millisecond total, so the carry is right: 59.9996 s becomes
  // 60000 ms and prints "60.000". Zero and negative lengths print "00.000".
  return engine::text::FormatCompositeTo(
      out, capacity, "{0:D2}.{1:D3}", {static_cast<long long>(millis / 1000), static_cast<long long>(millis % 1000)});
}

void HighSpeedPopup::OnShow(const PopupData&) {
  _streak = PopupEvents::OnHighSpeedStatusChanged.SubscribeScoped(
      [this](bool active, float seconds) { OnHighSpeedStatusChanged(active, seconds); });
  if (engine::Transform* content = popupContent.Get()) {
    // Every streak grows from the normal size, not from where the last one stopped.
    _scaleTween.Kill();
    content->SetLocalScale({1.0f, 1.0f, 1.0f});
    _scaleTween = engine::tween::Tweens::Scale(*content, kGrownScale, kGrowSeconds);
  }
}

void HighSpeedPopup::OnHide() {
  _scaleTween.Complete(false);
  _streak.Reset();
}

// The base call switches the content off first, so the jump from the grown size back to normal is
// not seen.
void HighSpeedPopup::OnHideCompleted() {
  BasePopup::OnHideCompleted();
  if (engine::Transform* content = popupContent.Get()) content->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// The text is written before the hide, so the length that comes with the ending event stays
// readable while the hide sequence plays.
void HighSpeedPopup::OnHighSpeedStatusChanged(bool active, float seconds) {
  if (engine::ui::Text* text = highSpeedTimerText.Get()) {
    const int n = FormatStreak(seconds, _buffer.data(), static_cast<int>(_buffer.size()));
    text->SetText(std::string_view(_buffer.data(), static_cast<std::size_t>(n)));
  }
  if (!active) Hide(true);
}

// Hurry up -----------------------------------------------------------------------------------

void HurryUpPopup::OnShow(const PopupData&) {
  SetContentActive(true);
  PlayPopupSfx(_audio, "sfx_hurryUpAlertSound");
}

// Without a hide sequence nothing else would take the warning off the screen.
void HurryUpPopup::OnHide() { SetContentActive(false); }

// Warning timer ------------------------------------------------------------------------------

namespace {
// The whole second a remaining time counts down in: 6.0 and 5.2 are both in the sixth second
// before the end (5), so a popup shown at exactly 6 s does not beep again a frame later.
int SecondOf(float remaining) { return static_cast<int>(std::ceil(remaining)) - 1; }
}  // namespace

void WarningTimerPopup::OnShow(const PopupData& data) {
  PlayPopupSfx(_audioService, kBeep);
  // The beep of the show stands for the second it is shown in; the next beep is the next whole
  // second, whatever second that is (a race resumed at 4.5 s must not beep twice).
  _lastWholeSecond = kUnknownSecond;
  // any_cast matches the exact type, so an int or a double is ignored like empty data. The second
  // then stays unknown, and the first clock event only records its own second without a beep.
  if (const float* remaining = std::any_cast<float>(&data)) _lastWholeSecond = SecondOf(*remaining);
  _remaining = race::contracts::RaceEvents::OnRemainingTimeChanged.SubscribeScoped(
      [this](float remaining) { OnRemainingTimeChanged(remaining); });
}

void WarningTimerPopup::OnHide() { _remaining.Reset(); }

// Shown at 4.5 s, the stored second is 4. An event at 4.2 s is still in second 4 and stays silent;
// one at 4.0 s gives 3 and beeps.
void WarningTimerPopup::OnRemainingTimeChanged(float remaining) {
  if (engine::ui::Text* text = timerText.Get()) {
    const int n =
        engine::text::FormatCompositeTo(_buffer.data(), static_cast<int>(_buffer.size()), "{0:F1}s", {remaining});
    text->SetText(std::string_view(_buffer.data(), static_cast<std::size_t>(n)));
  }
  // Zero still reaches the text but must not beep: it would count as second -1, a change from the
  // last second 0.
  if (remaining <= 0.0f) return;
  const int whole = SecondOf(remaining);
  if (_lastWholeSecond == kUnknownSecond) {
    _lastWholeSecond = whole;
    return;
  }
  // Any change counts, not only a drop, so time added to the clock can beep too; a jump over
  // several seconds gives one beep.
  if (whole == _lastWholeSecond) return;
  _lastWholeSecond = whole;
  PlayPopupSfx(_audioService, kBeep);
}

// Target score -------------------------------------------------------------------------------

void TargetScoreInfoPopup::ShowTargetReached(float score, float showDelay, float hideDelay) {
  // The tick is set before the show delay begins and lasts until OnHideCompleted clears it. While
  // it is set, OnShowCompleted leaves the flip sequence out.
  _isChecked = true;
  if (engine::GameObject* box = checkBox.Get()) box->SetActive(true);
  if (engine::GameObject* icon = checkBoxIcon.Get()) icon->SetActive(true);
  // The score travels as a float, the exact type OnShow asks the data for.
  StartShowHideWithDelay(showDelay, hideDelay, score);
}

void TargetScoreInfoPopup::OnShow(const PopupData& data) {
  // Without a float in the data the score of an earlier show is kept, or 0 if there was none.
  if (const float* score = std::any_cast<float>(&data)) _targetScore = *score;
  if (engine::ui::Text* text = targetScoreIndicator.Get())
    text->SetText(engine::text::ToString(static_cast<double>(_targetScore), "N0"));
}

void TargetScoreInfoPopup::OnShowCompleted() {
  if (!_isChecked)
    if (engine::ui::UiSequence* flip = flipTargetScoreSequence.Get()) flip->Play();
}

// The same popup object is shown again later, so the tick, the box and its icon are cleared, and
// the score side is switched on and turned upright, whatever the flip left behind.
void TargetScoreInfoPopup::OnHideCompleted() {
  _isChecked = false;
  SetContentActive(false);
  if (engine::GameObject* box = checkBox.Get()) box->SetActive(false);
  if (engine::GameObject* icon = checkBoxIcon.Get()) icon->SetActive(false);
  if (engine::GameObject* info = targetScoreInfo.Get()) {
    info->SetActive(true);
    info->GetTransform()->SetLocalRotation(engine::Quat::Identity());
  }
}

// Score combo -------------------------------------------------------------------------------

void ScoreComboPopup::OnShow(const PopupData& data) {
  _index = PopupEvents::OnComboIndexChanged.SubscribeScoped(
      [this](int index, float bonus) { OnComboIndexChanged(index, bonus); });
  _time = PopupEvents::OnComboTimeLeft.SubscribeScoped([this](float share) { OnComboTimeLeft(share); });
  _ended = PopupEvents::OnComboEnded.SubscribeScoped([this](bool crash) { OnComboEnded(crash); });
  const int* index = std::any_cast<int>(&data);
  // Called directly so that the texts are right at once, without waiting for the next event.
  // Without an int in the data the popup starts at 1, as "OVERTAKE" and "1X".
  OnComboIndexChanged(index ? *index : 1, 0.0f);
  // Reset for the new combo; a crash flag left from the last one would make an ordinary hide play
  // the fail animation.
  _comboBroken = false;
}

void ScoreComboPopup::OnHide() {
  _index.Reset();
  _time.Reset();
  _ended.Reset();
}

void ScoreComboPopup::WriteCount(int index) {
  if (engine::ui::Text* text = comboCounterText.Get()) {
    const int n = engine::text::FormatCompositeTo(_buffer.data(), static_cast<int>(_buffer.size()), "{0}X", {index});
    text->SetText(std::string_view(_buffer.data(), static_cast<std::size_t>(n)));
  }
}

// The bonus is not used. An index above 1 is a combo, 1 a single overtake, and anything lower
// leaves the texts as they are.
void ScoreComboPopup::OnComboIndexChanged(int index, float) {
  if (index > 1) {
    if (engine::ui::Text* text = comboBonusText.Get()) text->SetText("COMBO");
    if (engine::ui::UiSequence* change = comboCounterChangeSequence.Get()) change->Play();
    // The count is written 0.13 s into the change animation. Killing the waiting write means that
    // 2 followed quickly by 3 writes only "3X".
    _counterDelay.Kill();
    _counterDelay = engine::tween::Tweens::DelayedCall(kCounterDelay, [this, index] { WriteCount(index); });
  } else if (index == 1) {
    if (engine::ui::Text* text = comboBonusText.Get()) text->SetText("OVERTAKE");
    WriteCount(1);
  }
}

void ScoreComboPopup::OnComboTimeLeft(float share) {
  if (engine::ui::Image* fill = comboTimeIndicator.Get()) fill->SetFillAmount(std::clamp(share, 0.0f, 1.0f));
}

void ScoreComboPopup::OnComboEnded(bool brokenByCrash) {
  // Must be set before Hide, which calls CreateHideSequence, where this flag chooses the sequence.
  _comboBroken = brokenByCrash;
  Hide(true);
}

// BasePopup waits for the end of a single sequence before it switches the content off, so fail and
// hide are joined into one; played apart, the content could vanish after the first. Without a
// crash or a fail sequence the plain hide is returned, which may be null, and without a hide
// sequence the fail animation serves alone.
engine::ui::UiSequence* ScoreComboPopup::CreateHideSequence() {
  engine::ui::UiSequence* fail = comboFailSequence.Get();
  engine::ui::UiSequence* hide = hideSequence.Get();
  if (!_comboBroken || !fail) return hide;
  if (!hide) return fail;
  // The fail animation, then the plain hide: one sequence made once from the two.
  if (!_failThenHide) {
    // Added to the popup's own object and kept in _failThenHide, so further crashes reuse it and
    // do not pile up components. The steps are copied, which leaves both source sequences
    // unchanged.
    auto* both = GetGameObject()->AddComponent<engine::ui::UiSequence>();
    std::vector<engine::ui::UiSequenceStep> steps = fail->Steps();
    steps.insert(steps.end(), hide->Steps().begin(), hide->Steps().end());
    // A sequence has one time-scale setting for all its steps, and the joined one follows the hide
    // sequence, also for the fail part.
    both->SetIgnoreTimeScale(hide->IgnoreTimeScale());
    both->SetSteps(std::move(steps));
    _failThenHide = engine::Ref<engine::ui::UiSequence>(both);
  }
  return _failThenHide.Get();
}

}  // namespace ui::popups

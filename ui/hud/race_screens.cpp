/*
 * Drives the race-mode screens from one shared base. The base opens hidden, waits for the
 * race-started event, then fades in, and on each frame with a player vehicle moves the progress
 * bar and hands the race to the mode's OnRaceTick. The modes turn those readings into texts and
 * timed popups. Flags such as _warningShown make a popup open once, not on every tick, and
 * OnScreenClosed clears them and kills pending delayed calls, so a reopened screen starts afresh.
 * Texts are formatted into buffers the screens own.
 */
#include "ui/hud/race_screens.h"

#include <algorithm>
#include <cmath>

#include "race/contracts/race_events.h"
#include "ui/hud/race_data_of.h"
#include "ui/popups/popup_provider.h"
#include "ui/popups/race_popups.h"

namespace ui::hud {

using popups::PopupType;
using race::contracts::RaceEvents;

namespace {
void SetText(engine::ui::Text* label, const HudBuffer& buffer, int length) {
  if (!label) return;
  const std::string_view text(buffer.data(), static_cast<std::size_t>(length));
  // Tick handlers come here every frame, so a label is touched only when its text really changes.
  if (label->GetText() != text) label->SetText(text);
}
}  // namespace

// A missing label skips the formatting too. The caller lends the buffer, and its content is
// overwritten by each call.
void WriteFormat(engine::ui::Text* label, std::string_view pattern, std::initializer_list<engine::text::FormatArg> args,
                 HudBuffer& buffer) {
  if (!label) return;
  SetText(label, buffer,
          engine::text::FormatCompositeTo(buffer.data(), static_cast<int>(buffer.size()), pattern, args));
}

void WriteClock(engine::ui::Text* label, float seconds, HudBuffer& buffer) {
  // A clock, minutes and seconds: 75.3 s is "01:15", not the digits "00:75".
  const long long whole = static_cast<long long>(engine::text::RoundHalfAwayFromZero(std::max(0.0f, seconds)));
  // Rounding comes before the split into minutes and seconds, so 59.6 s becomes 60 and reads
  // "01:00", never "00:60". Negative time was already raised to zero and reads "00:00".
  WriteFormat(label, "{0:D2}:{1:D2}", {whole / 60, whole % 60}, buffer);
}

// Does nothing for a missing object or one already in the wanted state, so it can be called on
// every tick.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get(); o && o->ActiveSelf() != active) o->SetActive(active);
}

// Base -----------------------------------------------------------------------------------------

void RaceScreenBase::OnOpen(const screens::ScreenData& data) {
  if (engine::ui::CanvasGroup* group = raceCanvasGroup.Get()) group->SetAlpha(0.0f);
  // Must be stored before OnScreenOpened, where TimeScoreRaceScreen already reads its target from
  // the race data.
  _raceData = RaceDataOf(data);
  // One subscription however often the screen opens: a second one ran the start twice.
  _raceStarted = RaceEvents::OnRaceStarted.SubscribeScoped([this] { HandleRaceStarted(); });
  OnScreenOpened();
}

void RaceScreenBase::HandleRaceStarted() {
  if (engine::ui::CanvasGroup* group = raceCanvasGroup.Get()) {
    // A start during a running fade replaces it and continues from the current alpha instead of
    // jumping back to zero.
    _fade.Kill();
    engine::Ref<engine::ui::CanvasGroup> target(group);
    _fade = engine::tween::Tweens::Float(group->Alpha(), 1.0f, kFadeSeconds, [target](float a) {
      if (engine::ui::CanvasGroup* g = target.Get()) g->SetAlpha(a);
    });
  }
  // The right edge is measured once per start and scales every later handle position: with an edge
  // of 200, progress 0.45 puts the handle at x = 90.
  if (engine::ui::RectTransform* bounds = handleBounds.Get()) _handleBoundsCornerX = bounds->GetRect().xMax();
  SetRaceProgress(0.0f);
  // Subscribed only from the start on, so an unload event before that does not close the screen
  // from here.
  _raceUnloaded = RaceEvents::OnRaceUnloaded.SubscribeScoped([this] { Close(); });
  _isRunning = true;
  OnRaceStarted();
}

void RaceScreenBase::Update() {
  if (!_isRunning) return;
  IRaceHud* race = IRaceHud::Current();
  if (!race || !race->HasPlayerVehicle()) return;
  // The race reports percent and the bar takes a fraction: 45 becomes 0.45. With no value the bar
  // keeps its last position, and the mode's tick still runs.
  if (const std::optional<float> percent = race->PlayerProgressPercent()) SetRaceProgress(*percent / 100.0f);
  OnRaceTick(*race);
}

void RaceScreenBase::SetRaceProgress(float progress) {
  if (engine::ui::RectTransform* handle = positionSliderHandle.Get()) {
    engine::Vector2 p = handle->AnchoredPosition();
    // The clamp keeps the handle between x = 0 and the measured edge, even for progress below 0 or
    // above 1.
    p.x = std::clamp(progress, 0.0f, 1.0f) * _handleBoundsCornerX;
    handle->SetAnchoredPosition(p);
  }
  if (engine::ui::Image* fill = positionSliderFillImage.Get()) fill->SetFillAmount(progress);
}

void RaceScreenBase::OnClose() {
  // Cleared first, so Update does nothing until the next race start.
  _isRunning = false;
  _raceUnloaded.Reset();
  _raceStarted.Reset();
  _fade.Kill();
  OnScreenClosed();
}

// Beat the time --------------------------------------------------------------------------------

void BeatTheTimeRaceScreen::OnRaceTick(IRaceHud& race) {
  const float remaining = race.RemainingTime();
  WriteClock(timeCounterText.Get(), remaining, _time);
  // Opens once at 10 s or less and hides 1.5 s later. With the timer running steadily it is gone
  // at about 8.5 s, well before the warning opens at 6 s.
  if (!_hurryUpShown && remaining <= 10.0f) {
    _hurryUpShown = true;
    SetActive(hurryUpInfoPopup, true);
    _hurryUpHide = engine::tween::Tweens::DelayedCall(1.5f, [this] { SetActive(hurryUpInfoPopup, false); });
  }
  if (!_warningShown && remaining <= 6.0f) {
    _warningShown = true;
    SetActive(warningTimerPopup, true);
  }
  if (_warningShown) {
    WriteClock(warningTimerText.Get(), remaining, _warning);
    // The warning flag stays set at zero, so the popup is not opened again by the next tick.
    if (remaining <= 0.0f) SetActive(warningTimerPopup, false);
  }
}

void BeatTheTimeRaceScreen::OnScreenClosed() {
  // The delayed call captures this screen and must not fire after the close.
  _hurryUpHide.Kill();
  _hurryUpShown = _warningShown = false;
  SetActive(hurryUpInfoPopup, false);
  SetActive(warningTimerPopup, false);
}

// Catch and break ------------------------------------------------------------------------------

void CatchAndBreakRaceScreen::OnRaceStarted() {
  // Written once per start, since the limit does not change during a race. Without race data the
  // label keeps its text.
  if (const core::level::LevelRaceData* data = RaceData())
    WriteFormat(minSpeedText.Get(), "{0}", {data->speedTrap}, _distance);
}

void CatchAndBreakRaceScreen::OnRaceTick(IRaceHud& race) {
  const float remaining = race.RemainingTime();
  WriteClock(timeCounterText.Get(), remaining, _time);
  const float distance = race.DistanceLeftToFinish();
  // Opens once within the last 250 m. A reading of 0.1 or less does not count as approaching the
  // finish, so a distance of zero cannot open it.
  if (!_distanceShown && distance > 0.1f && distance <= 250.0f) {
    _distanceShown = true;
    SetActive(distanceLeftPopup, true);
    _distanceHide = engine::tween::Tweens::DelayedCall(3.0f, [this] { SetActive(distanceLeftPopup, false); });
  }
  // Whole metres: a distance is read at a glance.
  if (_distanceShown) WriteFormat(distanceLeftText.Get(), "{0:F0} METERS", {std::max(0.0f, distance)}, _distance);
  const engine::GameObject* distancePopup = distanceLeftPopup.Get();
  // The warning waits while the distance popup is visible, so that it does not open on top of it.
  // If that popup opens with 7 s left, it hides at about 4 s, and the warning opens then instead
  // of at 6 s.
  if (!_warningShown && remaining <= 6.0f && !(distancePopup && distancePopup->ActiveSelf())) {
    _warningShown = true;
    SetActive(warningTimerPopup, true);
  }
  if (_warningShown) WriteClock(warningTimerText.Get(), remaining, _warning);
}

void CatchAndBreakRaceScreen::OnScreenClosed() {
  _distanceHide.Kill();
  _distanceShown = _warningShown = false;
  SetActive(distanceLeftPopup, false);
  SetActive(warningTimerPopup, false);
}

// Checkpoint chase -----------------------------------------------------------------------------

void CheckpointChaseRaceScreen::OnRaceTick(IRaceHud& race) {
  WriteClock(timeCounterText.Get(), race.RemainingTime(), _time);
  const int passed = race.PassedCheckpointCount();
  // Past this point the code runs only on a tick where the count changed, so the popup opens once
  // per change.
  if (passed == _lastCheckpointCount) return;
  _lastCheckpointCount = passed;
  SetActive(durationGainedPopup, true);
  // The time shown is the level's time limit, not a measured gain: a limit of 30 s reads "+00:30".
  // Without race data it reads "+00:00".
  const float gained = RaceData() ? RaceData()->timeLimit : 0.0f;
  const long long whole = static_cast<long long>(engine::text::RoundHalfAwayFromZero(std::max(0.0f, gained)));
  WriteFormat(durationGainedText.Get(), "+{0:D2}:{1:D2}", {whole / 60, whole % 60}, _gained);
  // A checkpoint passed while the popup is still up restarts its 2 s. Otherwise the earlier call
  // would hide the new text too soon.
  _gainedHide.Kill();
  _gainedHide = engine::tween::Tweens::DelayedCall(2.0f, [this] { SetActive(durationGainedPopup, false); });
}

void CheckpointChaseRaceScreen::OnScreenClosed() {
  _gainedHide.Kill();
  // Back to zero, so the first checkpoint of the next race counts as a change again.
  _lastCheckpointCount = 0;
  SetActive(durationGainedPopup, false);
}

// Opponents ------------------------------------------------------------------------------------

void ClassicAIRaceScreen::OnRaceTick(IRaceHud& race) {
  WriteFormat(positionOrderIndicatorText.Get(), "{0}", {race.PlayerPosition()}, _position);
  WriteFormat(playerCountText.Get(), "{0}", {race.RacerCount()}, _count);
}

void KnockoutRaceScreen::OnRaceTick(IRaceHud& race) {
  WriteFormat(positionOrderIndicatorText.Get(), "{0}/{1}", {race.PlayerPosition(), race.RacerCount()}, _position);
}

// Pace keeper ----------------------------------------------------------------------------------

void PaceKeeperRaceScreen::OnRaceStarted() {
  if (const core::level::LevelRaceData* data = RaceData())
    WriteFormat(minSpeedText.Get(), "{0}", {data->minimumSpeedLimit}, _warning);
}

void PaceKeeperRaceScreen::OnRaceTick(IRaceHud& race) {
  // Without race data the limit is 0. An absolute speed is never below that, so the popups stay
  // shut.
  const float limit = RaceData() ? RaceData()->minimumSpeedLimit : 0.0f;
  if (std::abs(race.PlayerSpeedKmh()) < limit) {
    // Only the tick that crosses below the limit opens the popup and schedules the switch. Later
    // slow ticks must not restart the delay, or the timer would never replace the popup.
    if (!_below) {
      _below = true;
      SetActive(speedUpPopup, true);
      _switch = engine::tween::Tweens::DelayedCall(kSpeedUpSeconds, [this] {
        SetActive(speedUpPopup, false);
        SetActive(warningTimer, true);
      });
    }
    // Written on every slow tick, even before the switch, so the timer already shows the current
    // time when it appears.
    WriteClock(warningTimerText.Get(), race.RemainingTime(), _warning);
  } else if (_below) {
    _below = false;
    // Regaining speed before the switch cancels it. Otherwise the warning timer would appear
    // although the player is fast enough again.
    _switch.Kill();
    SetActive(speedUpPopup, false);
    SetActive(warningTimer, false);
  }
}

void PaceKeeperRaceScreen::OnScreenClosed() {
  _switch.Kill();
  _below = false;
  SetActive(speedUpPopup, false);
  SetActive(warningTimer, false);
}

// Risk it all ----------------------------------------------------------------------------------

void RiskItAllRaceScreen::OnRaceTick(IRaceHud& race) {
  // Tenths: the full float ("59.733334") would be noise.
  WriteFormat(timeCounterText.Get(), "{0:F1}", {std::max(0.0f, race.RemainingTime())}, _time);
}

// Time score -----------------------------------------------------------------------------------

void TimeScoreRaceScreen::OnScreenOpened() { _targetScore = RaceData() ? RaceData()->minScoreTarget : 0.0f; }

void TimeScoreRaceScreen::OnRaceStarted() {
  _targetSoundPlayed = false;
  _finished = RaceEvents::OnRaceFinished.SubscribeScoped([this] { OnRaceFinished(); });
  _countdown = RaceEvents::OnCountdownTick.SubscribeScoped([this](int value) { OnCountdownTick(value); });
  _remaining = RaceEvents::OnRemainingTimeChanged.SubscribeScoped(
      [this](float remaining) { OnRemainingTimeChanged(remaining); });
  if (panels::LevelScorePanel* panel = scorePanel.Get()) {
    panel->StartTracking(RaceData() ? RaceData()->minScoreTarget : 0.0f);
    // Subscribed only when there is a score panel, and the panel is looked up again at each event
    // rather than kept as a pointer.
    _highSpeed = popups::PopupEvents::OnHighSpeedStatusChanged.SubscribeScoped([this](bool active, float seconds) {
      if (panels::LevelScorePanel* p = scorePanel.Get()) p->OnHighSpeedStatusChanged(active, seconds);
    });
  }
}

void TimeScoreRaceScreen::SetCounterColor(const engine::Color& color) {
  if (engine::ui::Text* text = timeCounterText.Get()) text->SetColor(color);
}

void TimeScoreRaceScreen::OnRemainingTimeChanged(float remaining) {
  // Seconds and tenths at any length: 125 s is "125.0s", not a clamped "99.9s" or a ':'.
  WriteFormat(timeCounterText.Get(), "{0:F1}s", {std::max(0.0f, remaining)}, _timeBuffer);
  if (!_hurryUpShown && remaining <= kHurryUpAt) {
    popups::ShowPopupWithDelayIfAny(PopupType::HurryUpPopup, 0.0f, 3.0f);
    _hurryUpShown = true;
    SetCounterColor(hurryUpTimeColor);
  }
  // Checked after the hurry-up step, so if one update passes both thresholds, the warning colour
  // is the one that stays.
  if (!_warningShown && remaining <= kWarningAt) {
    _warningShown = true;
    popups::ShowPopupWithDelayIfAny(PopupType::WarningTimerPopup, 0.0f, 6.0f, remaining);
    SetCounterColor(warningTimeColor);
  }
}

void TimeScoreRaceScreen::OnRaceTick(IRaceHud& race) {
  const float score = race.TotalScoreGained();
  if (panels::LevelScorePanel* panel = scorePanel.Get()) panel->UpdateScore(score);
  const core::level::LevelRaceData* data = RaceData();
  if (!_targetReached && data && score >= data->minScoreTarget) {
    _targetReached = true;
    // Once the target is reached the time alerts are hidden before the target popup is shown.
    popups::HidePopupIfAny(PopupType::HurryUpPopup, false);
    popups::HidePopupIfAny(PopupType::WarningTimerPopup, false);
    if (popups::PopupProvider* provider = popups::PopupProvider::Instance())
      if (auto* target = provider->Get<popups::TargetScoreInfoPopup>(PopupType::TargetScoreInfoPopup))
        target->ShowTargetReached(score, 0.5f, 3.0f);
  }
  if (!_targetSoundPlayed && score >= _targetScore) {
    // The sound has its own flag, re-armed at each race start, and compares against the target
    // stored when the screen opened.
    popups::PlayPopupSfx(_audio, "sfx_objectiveCompleteSoft");
    _targetSoundPlayed = true;
  }
}

void TimeScoreRaceScreen::OnCountdownTick(int value) {
  // Only the last tick counts: at zero the colour and both time alerts are reset, so they can
  // appear again in the run that follows.
  if (value != 0) return;
  SetCounterColor(engine::Color::White());
  _hurryUpShown = false;
  _warningShown = false;
}

void TimeScoreRaceScreen::OnRaceFinished() {
  popups::HidePopupIfAny(PopupType::WarningTimerPopup, true);
  if (panels::ObjectivePanel* objectives = objectivePanel.Get()) objectives->HideAfterDelay();
}

void TimeScoreRaceScreen::OnScreenClosed() {
  SetCounterColor(engine::Color::White());
  _warningShown = _targetReached = _hurryUpShown = false;
  popups::HidePopupIfAny(PopupType::WarningTimerPopup, true);
  // The handlers capture this screen, so their subscriptions end with the close. The next race
  // start makes them anew.
  _finished.Reset();
  _countdown.Reset();
  _remaining.Reset();
  _highSpeed.Reset();
  if (panels::LevelScorePanel* panel = scorePanel.Get()) panel->StopTracking();
}

}  // namespace ui::hud

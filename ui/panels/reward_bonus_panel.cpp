/*
 * Runs the bonus pointer and the claim that follows a tap. Show loads the reward and the
 * multipliers, Update sweeps _phase between 0 and 1, and ApplyCurveValue turns the curve's value
 * into a segment, a multiplier and a bonus. A tap freezes that pick and starts a coroutine that
 * waits, asks the host for an ad and ends in ClaimBonus or OnAdFailed. _waitingForAd turns away
 * further taps, while _alive and _showing tell the coroutine whether its showing still stands.
 */
#include "ui/panels/reward_bonus_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tasks/awaiters.h"
#include "engine/text/number_format.h"
#include "foundation/injection/service_locator.h"
#include "ui/runtime/runtime_ui.h"

namespace ui::panels {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// Looked up anew on each call and not kept in the panel. The result can be null, so callers test
// it before use.
std::shared_ptr<race::contracts::IRaceResultHost> RewardBonusPanel::Host() {
  std::shared_ptr<race::contracts::IRaceResultHost> host;
  foundation::injection::ServiceLocator::TryResolve(host);
  return host;
}

void RewardBonusPanel::Show(race::contracts::RaceRewardData& reward, bool victory) {
  _reward = &reward;
  // The new number makes a claim still pending from an earlier showing stale.
  ++_showing;
  _direction = 1;
  _isSpinning = true;
  _waitingForAd = false;
  _baseReward = reward.GetTotal();
  // A panel shown again starts from nothing claimed, not from the last race's pick.
  _multiplier = 1;
  _bonusReward = 0;
  if (engine::ui::Button* b = rewardButton.Get()) {
    _buttonClicked = b->onClick.SubscribeScoped([this] { OnRewardButtonClicked(); });
    b->SetInteractable(true);
  }
  GetGameObject()->SetActive(true);
  if (engine::ui::RectTransform* claimed = rewardClaimedPanel.Get()) claimed->GetGameObject()->SetActive(false);
  _phase = 0;
  _curveValue = 0;
  _isVictory = victory;
  // Has to be set before ApplyCurveValue, which works out the first pick from _multipliers and
  // _baseReward.
  _multipliers = victory ? kVictoryMultipliers : kDefeatMultipliers;
  ApplyCurveValue(rewardCurve.Evaluate(_phase));
}

void RewardBonusPanel::Hide() {
  _buttonClicked.Reset();
  _isSpinning = false;
}

void RewardBonusPanel::Update() {
  if (!_isSpinning) return;
  _phase += _direction * engine::Time::DeltaTime();
  // Setting the exact end drops the overshoot of a long frame and keeps _phase within 0 to 1. At
  // one unit per second, a sweep takes a second each way.
  if (_phase >= 1) {
    _phase = 1;
    _direction = -1;
  } else if (_phase <= 0) {
    _phase = 0;
    _direction = 1;
  }
  ApplyCurveValue(rewardCurve.Evaluate(_phase));
}

void RewardBonusPanel::ApplyCurveValue(float curveValue) {
  _curveValue = curveValue;
  if (engine::ui::Image* pointer = pointerImage.Get()) {
    const float w = radialContainer ? radialContainer->GetRect().width : 0.0f;
    // The value 0 to 1 becomes an angle of 0 to pi: x is w/2 at 0, y is w/2 at 0.5 and x is -w/2
    // at 1. The rotation below goes from -90 through 0 to 90 degrees with it.
    const float a = _curveValue * kPi;
    if (engine::ui::RectTransform* rt = pointer->GetRectTransform())
      rt->SetAnchoredPosition({std::cos(a) * w / 2, std::sin(a) * w / 2});
    pointer->GetTransform()->SetLocalEulerAngles({0, 0, std::clamp(_curveValue, 0.0f, 1.0f) * 180.0f - 90.0f});
  }
  if (engine::ui::UiSequence* seq = textScaleSequence.Get()) seq->SetProgress(1 - _curveValue);
  // The first threshold not below left wins. At 0.65 left is 0.35: above 0.2954545 but not above
  // 0.4166667, so index 1 is taken, which is 6 after a defeat.
  const float left = 1 - _curveValue;
  for (int i = 0; i < kSegments; ++i) {
    if (left > kThresholds[i]) continue;
    _multiplier = _multipliers[i];
    _bonusReward = _baseReward * _multiplier;
    if (engine::ui::Text* t = bonusMultiplierText.Get())
      t->SetText(engine::text::FormatComposite("{0}X", {static_cast<double>(_multiplier)}));
    if (engine::ui::Text* t = bonusRewardText.Get())
      t->SetText(engine::text::FormatComposite("{0:N0}{1}", {std::floor(static_cast<double>(_bonusReward)), kCoinTag}));
    return;
  }
}

void RewardBonusPanel::OnRewardButtonClicked() {
  // A second tap before the button shows itself disabled, or during the ad, starts nothing.
  if (_waitingForAd || !_reward) return;
  _waitingForAd = true;
  if (auto host = Host()) host->PlaySfx("sfx_buttonClaimReward");
  // Keeps Update from changing the pick during the delay and the ad, so the bonus claimed is the
  // one shown at the tap.
  _isSpinning = false;
  if (engine::ui::Button* b = rewardButton.Get()) b->SetInteractable(false);
  OnRewardButtonClickedAsync().Forget();
}

engine::Task<> RewardBonusPanel::OnRewardButtonClickedAsync() {
  // Both copies are made before the first suspension and live in the coroutine. stale tests alive
  // first, because _showing can be read only while the panel exists.
  std::weak_ptr<bool> alive = _alive.Watch();
  const int showing = _showing;
  // The screen may have gone during the delay or the ad (nothing of the panel is touched then),
  // or have been shown again for another race (whose reward this ad does not pay).
  auto stale = [&] { return alive.expired() || _showing != showing; };
  co_await engine::Delay(kAdDelay);
  if (stale()) co_return;
  const std::string placement = std::string(_isVictory ? "success" : "fail") + "_bonus";
  const std::string detail =
      engine::text::FormatComposite("{0}_{1}X", {static_cast<double>(_bonusReward), static_cast<double>(_multiplier)});
  auto host = Host();
  if (!host) {
    engine::Debug::LogError(engine::LogTag{"RewardBonusPanel"}, "no race to show the bonus ad for", this);
    OnAdFailed();
    co_return;
  }
  const bool watched = co_await host->ShowRewardedAsync(placement, detail);
  if (stale()) co_return;
  if (watched) ClaimBonus();
  else OnAdFailed();
}

void RewardBonusPanel::ClaimBonus() {
  auto host = Host();
  if (host) host->PlaySfx("sfx_rewardClaimedSound");
  GetGameObject()->SetActive(false);
  if (engine::ui::RectTransform* claimed = rewardClaimedPanel.Get()) claimed->GetGameObject()->SetActive(true);
  if (engine::ui::Text* t = claimedRewardText.Get())
    t->SetText(engine::text::ToString(std::floor(static_cast<double>(_bonusReward)), "N0"));
  // GrantBonus is handed just the records, so the multiplier has to be on the reward before the
  // call.
  if (_reward && host) {
    _reward->BonusMultiplier = _multiplier;
    _reward->GrantBonus(host->Records());
  }
}

// Undoes the tap: the pointer goes on from the _phase where it stopped, and the same reward can be
// tried for again.
void RewardBonusPanel::OnAdFailed() {
  _waitingForAd = false;
  _isSpinning = true;
  if (engine::ui::Button* b = rewardButton.Get()) b->SetInteractable(true);
  ui::runtime::RuntimeUI::ShowToast(kAdFailedToast);
}

}  // namespace ui::panels

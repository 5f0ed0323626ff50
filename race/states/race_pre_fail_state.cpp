/*
 * Offers one continuation when the race could end in failure. The first entry freezes time,
 * settles a provisional result and waits for one of two buttons. Giving up leads to the end state,
 * while an earned ad reward leads through the countdown back to the race. PreFailUsed lives in the
 * mode, so it outlasts this state and sends a second entry straight to the end.
 */
#include "race/states/race_pre_fail_state.h"

#include "engine/core/time.h"
#include "race/contracts/race_events.h"
#include "race/states/race_analytics.h"
#include "services/ads/i_ad_service.h"
#include "services/analytics/i_analytics_hub.h"

namespace race::states {

namespace {
constexpr const char* AdFailedToast = "Ad could not be loaded";
}

void RacePreFailState::OnEnterState(const std::optional<RaceStateType>&) {
  if (_ctx.mode->PreFailUsed) {
    Change(RaceStateType::EndState);
    return;
  }
  _ctx.mode->PreFailUsed = true;
  engine::Time::SetTimeScale(0);
  _ctx.ShowScreen(contracts::RaceScreen::PreFailScreen);
  // Both handlers capture this state, and their subscriptions are held until OnExitState resets
  // them.
  _failClicked = PreFailScreenEvents::OnFailButtonClicked.SubscribeScoped([this] { Fail(); });
  _rewardClicked = PreFailScreenEvents::OnRewardButtonClicked.SubscribeScoped([this] { ContinueAsync().Forget(); });
  _ctx.SetEngineSound(false);
  // The result is settled before the event below, whose parameters are read from it.
  _ctx.mode->Finish(_ctx.level);
  if (_ctx.services.analytics)
    _ctx.services.analytics->ReportEvent("level_initial_time_finish", PreFailParameters(_ctx));
}

void RacePreFailState::Fail() {
  if (!_isStateActive) return;
  // The end state counts scaled time; at scale 0 its camera sequence would not run out.
  engine::Time::SetTimeScale(1);
  Change(RaceStateType::EndState);
}

engine::Task<> RacePreFailState::ContinueAsync() {
  if (!_isStateActive) co_return;
  services::ads::IAdService* ads = _ctx.services.ads;
  if (!ads) {
    _ctx.Toast(AdFailedToast);
    Fail();
    co_return;
  }
  // The coroutine keeps its own share of the flag, so it can be read after the context is gone. It
  // must be tested before _isStateActive, which belongs to this object.
  std::shared_ptr<bool> alive = _ctx.alive;
  const bool earned = co_await ads->ShowRewardedAsync("fail_time", "");
  // The race may have been torn down while the ad played.
  if (!*alive || !_isStateActive) co_return;
  if (!earned) {
    _ctx.Toast(AdFailedToast);
    Fail();
    co_return;
  }
  if (_ctx.services.analytics)
    _ctx.services.analytics->ReportEvent("level_additional_time_add", PreFailParameters(_ctx));
  _ctx.mode->OnPreFailContinue();
  Change(RaceStateType::RaceCountdownState);
}

void RacePreFailState::OnExitState(const RaceStateType& next) {
  _failClicked.Reset();
  _rewardClicked.Reset();
  _ctx.HideScreen(contracts::RaceScreen::PreFailScreen);
  // Going on to the countdown leaves the race unfinished, so the full finish is run for the end
  // state alone.
  if (next == RaceStateType::EndState) _ctx.FinishRace();
}

}  // namespace race::states

/*
 * Plays test ads as a small state machine per ad unit, driven by a queue of timed callbacks.
 * Loading, showing and starting the SDK set flags at once and queue the rest through After; Pump,
 * hooked into the world's input stage, later runs what is due and so raises the events. A unit
 * goes from loading to loaded to showing and back, and Finish ends every ad that was displayed,
 * whether a presenter or the scripted outcome closed it.
 */
#include "engine/sdk/ads/ad_mediation.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine::sdk::ads {
namespace {

constexpr const char* kNetworkName = "House Test Ads";
// What a test impression is worth, so revenue reports carry a plausible number.
constexpr double kInterstitialRevenue = 0.0015;
constexpr double kRewardedRevenue = 0.012;

}  // namespace

// Compares with ToString, so both directions share one spelling. The match is exact: "close"
// parses, "Close" gives nullopt. A new outcome has to join this list as well as the switch.
std::optional<TestAdOutcome> ParseTestAdOutcome(std::string_view text) {
  for (auto o : {TestAdOutcome::Watch, TestAdOutcome::Close, TestAdOutcome::Fail, TestAdOutcome::NoFill})
    if (ToString(o) == text) return o;
  return std::nullopt;
}

std::string_view ToString(TestAdOutcome outcome) {
  switch (outcome) {
    case TestAdOutcome::Watch: return "watch";
    case TestAdOutcome::Close: return "close";
    case TestAdOutcome::Fail: return "fail";
    case TestAdOutcome::NoFill: return "nofill";
  }
  return "watch";
}

AdMediation::AdMediation(World& world) : _world(&world) {
  _hook = world.AddHook(LoopHook::Input, HookOrder::Sdk, [this] { Pump(_world->GetTime().unscaledTime); });
}

AdMediation::~AdMediation() = default;

void AdMediation::Log(const std::string& message) const {
  if (_verbose) Debug::Log(engine::LogTag{"AdMediation"}, "" + message);
}

// Without a presenter nobody sees the ad: every ad asked for says once how it went.
void AdMediation::SayOutcome(const AdInfo& info, std::string_view outcome) const {
  if (_presenter) return;
  Debug::Log(engine::LogTag{"AdMediation"}, "test ad " + info.adFormat +
                                                (info.placement.empty() ? std::string() : " at " + info.placement) +
                                                ": " + std::string(outcome));
}

// The delay counts from the time of the last Pump, and a negative one becomes 0. With _now at 10
// and a delay of 0.5, the callback is due at 10.5. The rising order number records which was
// queued first.
void AdMediation::After(double seconds, std::function<void()> run) {
  _pending.push_back({_now + std::max(0.0, seconds), ++_order, std::move(run)});
}

void AdMediation::Pump(double unscaledNow) {
  _now = unscaledNow;
  const std::uint64_t cutoff = _order;  // callbacks queued by this pump wait for a later frame
  _running.clear();
  auto due = [&](const Pending& p) { return p.due <= _now && p.order <= cutoff; };
  // The move takes the callback, but due and order stay readable, so the erase below still
  // recognises the entry.
  for (auto& p : _pending)
    if (due(p)) _running.push_back(std::move(p));
  std::erase_if(_pending, [&](const Pending& p) { return !p.run || due(p); });
  // Equal due times need the order number, since std::sort does not keep equal entries in place.
  // Entries (due 1.0, order 7), (1.0, 5) and (0.5, 9) run as 9, 5, 7.
  std::sort(_running.begin(), _running.end(),
            [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  // Callbacks may queue more work or even pump again, which changes _pending and _running; the
  // loop goes over a local batch that neither touches.
  auto batch = std::move(_running);
  _running.clear();
  for (auto& p : batch) p.run();
}

void AdMediation::ShowMediationDebugger() {
  ++_debuggerShown;
  Debug::Log(engine::LogTag{"AdMediation"}, std::string("mediation debugger: sdk ") +
                                                (_initialized ? "initialized" : "not initialized") + ", " +
                                                std::to_string(_units.size()) + " ad units");
}

void AdMediation::InitializeSdk(std::vector<std::string> adUnitIds) {
  // A call during a pending start is dropped and raises no event of its own. Once that start has
  // ended, another call runs the whole start again.
  if (_initializing) return;
  _initializing = true;
  Log("initializing with " + std::to_string(adUnitIds.size()) + " ad units");
  // Reading the flag also clears it, so one request for failure spoils one start and the next
  // succeeds.
  const bool fails = std::exchange(_initFails, false);
  After(_timings.initializeSeconds, [this, fails] {
    _initializing = false;
    _initialized = !fails;
    Log(fails ? "sdk initialization failed" : "sdk initialized");
    OnSdkInitializedEvent.Invoke(SdkConfiguration{!fails});
  });
}

// Format and id together are the key, so one id used for both formats makes two units. The
// reference points into _units and a later call that adds a unit can invalidate it, which is why
// queued callbacks capture the id and look the unit up again.
AdMediation::Unit& AdMediation::UnitFor(Format format, const std::string& adUnitId) {
  for (auto& u : _units)
    if (u.format == format && u.id == adUnitId) return u;
  _units.push_back({adUnitId, format});
  return _units.back();
}

// Unlike UnitFor this adds nothing, so asking whether an unknown unit is ready leaves the list
// unchanged.
const AdMediation::Unit* AdMediation::FindUnit(Format format, const std::string& adUnitId) const {
  for (const auto& u : _units)
    if (u.format == format && u.id == adUnitId) return &u;
  return nullptr;
}

AdInfo AdMediation::MakeInfo(Format format, const std::string& adUnitId, const std::string& placement) const {
  AdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.adFormat = format == Format::Interstitial ? "INTER" : "REWARDED";
  info.networkName = kNetworkName;
  info.networkPlacement = "house";
  info.placement = placement;
  info.revenue = format == Format::Interstitial ? kInterstitialRevenue : kRewardedRevenue;
  info.revenuePrecision = "exact";
  return info;
}

void AdMediation::Load(Format format, const std::string& adUnitId) {
  // Counted before the early return, so repeated requests that start no load are included.
  ++_loadRequests;
  Unit& unit = UnitFor(format, adUnitId);
  if (unit.loaded || unit.loading) return;
  unit.loading = true;
  // Fixed when the load is requested: a start that completes or an outcome that changes during the
  // wait does not turn this load into a fill.
  const bool noFill = !_initialized || _outcome == TestAdOutcome::NoFill;
  After(_timings.loadSeconds, [this, format, adUnitId, noFill] {
    Unit& u = UnitFor(format, adUnitId);
    u.loading = false;
    if (noFill) {
      Log("load failed: no fill");
      EventsOf(format).OnAdLoadFailedEvent.Invoke(adUnitId,
                                                  ErrorInfo{204, _initialized ? "No Fill" : "SDK not initialized"});
      return;
    }
    u.loaded = true;
    Log("ad loaded");
    EventsOf(format).OnAdLoadedEvent.Invoke(adUnitId, MakeInfo(format, adUnitId, ""));
  });
}

// A unit can be loaded again while its previous ad is still on screen; it becomes ready only when
// that ad finishes.
bool AdMediation::IsReady(Format format, const std::string& adUnitId) const {
  const Unit* u = FindUnit(format, adUnitId);
  return u && u->loaded && !u->showing;
}

void AdMediation::Show(Format format, const std::string& adUnitId, const std::string& placement,
                       const std::string& customData) {
  (void)customData;
  ++_showRequests;
  AdInfo info = MakeInfo(format, adUnitId, placement);
  Unit& unit = UnitFor(format, adUnitId);
  if (!unit.loaded || unit.showing) {
    // Even an immediate refusal goes through the queue, so the caller never gets the event inside
    // its own Show call.
    After(0, [this, format, adUnitId, info] {
      SayOutcome(info, "not shown, none is loaded");
      EventsOf(format).OnAdDisplayFailedEvent.Invoke(adUnitId, ErrorInfo{-24, "Ad is not ready"}, info);
    });
    return;
  }
  unit.loaded = false;  // an ad is shown once
  // The scripted failure applies only without a presenter. The ad is already used up here, so the
  // unit needs a new load before another try.
  if (!_presenter && _outcome == TestAdOutcome::Fail) {
    After(0, [this, format, adUnitId, info] {
      Log("display failed");
      SayOutcome(info, "failed to display");
      EventsOf(format).OnAdDisplayFailedEvent.Invoke(adUnitId, ErrorInfo{-23, "Test ad failed to display"}, info);
    });
    return;
  }
  // Set before the display event is queued, so a second Show in the same frame is refused.
  unit.showing = true;
  After(0, [this, format, adUnitId, info] {
    Log("ad displayed");
    EventsOf(format).OnAdDisplayedEvent.Invoke(adUnitId, info);
    EventsOf(format).OnAdRevenuePaidEvent.Invoke(adUnitId, info);
    if (_presenter) {
      _presenter->Present(info, static_cast<float>(_timings.adSeconds), [this, format, adUnitId, info](bool watched) {
        // The presenter may report from inside a button click; queueing moves the hidden and
        // reward events to a later Pump.
        After(0, [this, format, adUnitId, info, watched] { Finish(format, adUnitId, info, watched); });
      });
    } else {
      // The outcome is read at display time, and anything but Watch counts as closed early. With 5
      // seconds for an ad, Watch finishes after 5 and Close after 2.5.
      const bool watched = _outcome == TestAdOutcome::Watch;
      // A closed ad ends early: half its countdown.
      After(watched ? _timings.adSeconds : _timings.adSeconds / 2,
            [this, format, adUnitId, info, watched] { Finish(format, adUnitId, info, watched); });
    }
  });
}

void AdMediation::Finish(Format format, const std::string& adUnitId, AdInfo info, bool watched) {
  // Cleared before the events, so a handler that checks readiness or shows the next loaded ad does
  // not find this one still showing.
  UnitFor(format, adUnitId).showing = false;
  AdFormatEvents& events = EventsOf(format);
  const bool reward = watched && format == Format::Rewarded;
  // The reward is raised at one of two places, before or after the hidden event, and the flag
  // picks which. If a handler flips the flag between them, the second check sees the new value.
  if (reward && !_rewardAfterHidden) events.OnAdReceivedRewardEvent.Invoke(adUnitId, Reward{"coins", 1}, info);
  Log("ad hidden");
  SayOutcome(info, watched ? "watched" : "closed early");
  events.OnAdHiddenEvent.Invoke(adUnitId, info);
  if (reward && _rewardAfterHidden) events.OnAdReceivedRewardEvent.Invoke(adUnitId, Reward{"coins", 1}, info);
}

}  // namespace engine::sdk::ads

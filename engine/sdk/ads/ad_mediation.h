#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {
class World;
}

namespace engine::sdk::ads {

// What the mediation SDK tells about one ad.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  // "INTER" or "REWARDED"
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  double revenue = 0;  // US dollars
  std::string revenuePrecision;
};

struct ErrorInfo {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string label;
  int amount = 0;
};

struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
};

// How a house test ad ends when no one is there to watch it (headless runs and tests).
enum class TestAdOutcome : std::uint8_t {
  Watch,   // shown to the end: a rewarded ad pays its reward
  Close,   // closed early: no reward
  Fail,    // loads but fails to display
  NoFill,  // no ad to load
};
[[nodiscard]] std::optional<TestAdOutcome> ParseTestAdOutcome(std::string_view text);
[[nodiscard]] std::string_view ToString(TestAdOutcome outcome);

// Draws a test ad in a window. Present shows it full screen with its countdown; the presenter calls
// onClosed once, with whether the countdown had run out before the player closed it.
class ITestAdPresenter {
 public:
  virtual ~ITestAdPresenter() = default;
  virtual void Present(const AdInfo& ad, float countdownSeconds, std::function<void(bool watchedToEnd)> onClosed) = 0;
};

// The SDK's callbacks for one ad format.
struct AdFormatEvents {
  Event<std::string, AdInfo> OnAdLoadedEvent;
  Event<std::string, ErrorInfo> OnAdLoadFailedEvent;
  Event<std::string, AdInfo> OnAdDisplayedEvent;
  Event<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
  Event<std::string, AdInfo> OnAdHiddenEvent;
  Event<std::string, AdInfo> OnAdRevenuePaidEvent;
  Event<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;  // rewarded only
};

// Stand-in for the ad mediation SDK. It serves house test ads and contacts no network. Every
// callback arrives on the main thread, from a later frame than the call that caused it, in the
// SDK's order: loaded | load failed; displayed, revenue paid, then reward and hidden (either order,
// see SetRewardAfterHidden) | display failed. Time runs on the unscaled clock, so ads play while
// the game is paused. One per world: world.GetExtension<AdMediation>().
class AdMediation {
 public:
  explicit AdMediation(World& world);
  ~AdMediation();
  AdMediation(const AdMediation&) = delete;
  AdMediation& operator=(const AdMediation&) = delete;

  void SetVerboseLogging(bool enabled) { _verbose = enabled; }
  [[nodiscard]] bool IsVerboseLogging() const { return _verbose; }
  // The SDK's debugger screen; on a desktop it logs the units and their state.
  void ShowMediationDebugger();
  [[nodiscard]] int MediationDebuggerShownCount() const { return _debuggerShown; }
  // Starts the SDK for these units; OnSdkInitializedEvent follows.
  void InitializeSdk(std::vector<std::string> adUnitIds);
  [[nodiscard]] bool IsInitialized() const { return _initialized; }
  Event<SdkConfiguration> OnSdkInitializedEvent;

  AdFormatEvents Interstitial;
  AdFormatEvents Rewarded;

  void LoadInterstitial(const std::string& adUnitId) { Load(Format::Interstitial, adUnitId); }
  [[nodiscard]] bool IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(Format::Interstitial, adUnitId);
  }
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                        const std::string& customData = "") {
    Show(Format::Interstitial, adUnitId, placement, customData);
  }
  void LoadRewardedAd(const std::string& adUnitId) { Load(Format::Rewarded, adUnitId); }
  [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(Format::Rewarded, adUnitId);
  }
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                      const std::string& customData = "") {
    Show(Format::Rewarded, adUnitId, placement, customData);
  }

  // The test backend. The outcome of ads shown without a presenter (default Watch).
  void SetScriptedOutcome(TestAdOutcome outcome) { _outcome = outcome; }
  [[nodiscard]] TestAdOutcome ScriptedOutcome() const { return _outcome; }
  // Rewarded ads normally pay the reward just before they close; some networks close first.
  void SetRewardAfterHidden(bool after) { _rewardAfterHidden = after; }
  // Makes the next InitializeSdk report failure (tests of the failed start).
  void SetInitializationFails(bool fails) { _initFails = fails; }
  // Windowed runs draw the ad and wait for the player; none (the default) plays the scripted outcome.
  void SetPresenter(ITestAdPresenter* presenter) { _presenter = presenter; }
  struct Timings {
    double initializeSeconds = 0.1;
    double loadSeconds = 0.5;
    double adSeconds = 5.0;  // the countdown before the close button counts as watched
  };
  [[nodiscard]] Timings& GetTimings() { return _timings; }
  // Requests the SDK has taken, for tests.
  [[nodiscard]] int LoadRequestCount() const { return _loadRequests; }
  [[nodiscard]] int ShowRequestCount() const { return _showRequests; }

  // Runs the callbacks that are due; the world's frame calls it once a frame.
  void Pump(double unscaledNow);

 private:
  enum class Format : std::uint8_t { Interstitial, Rewarded };
  struct Unit {
    std::string id;
    Format format;
    bool loaded = false;
    bool loading = false;
    bool showing = false;
  };
  struct Pending {
    double due;
    std::uint64_t order;
    std::function<void()> run;
  };

  void Load(Format format, const std::string& adUnitId);
  [[nodiscard]] bool IsReady(Format format, const std::string& adUnitId) const;
  void Show(Format format, const std::string& adUnitId, const std::string& placement, const std::string& customData);
  void Finish(Format format, const std::string& adUnitId, AdInfo info, bool watched);
  Unit& UnitFor(Format format, const std::string& adUnitId);
  const Unit* FindUnit(Format format, const std::string& adUnitId) const;
  AdFormatEvents& EventsOf(Format format) { return format == Format::Interstitial ? Interstitial : Rewarded; }
  AdInfo MakeInfo(Format format, const std::string& adUnitId, const std::string& placement) const;
  void After(double seconds, std::function<void()> run);
  void Log(const std::string& message) const;
  void SayOutcome(const AdInfo& info, std::string_view outcome) const;

  std::vector<Unit> _units;
  std::vector<Pending> _pending;
  std::vector<Pending> _running;
  std::uint64_t _order = 0;
  double _now = 0;
  bool _initialized = false;
  bool _initializing = false;
  bool _verbose = false;
  int _debuggerShown = 0;
  bool _rewardAfterHidden = false;
  bool _initFails = false;
  TestAdOutcome _outcome = TestAdOutcome::Watch;
  ITestAdPresenter* _presenter = nullptr;
  Timings _timings;
  int _loadRequests = 0;
  int _showRequests = 0;
  World* _world = nullptr;
  int _hook = 0;
};

}  // namespace engine::sdk::ads

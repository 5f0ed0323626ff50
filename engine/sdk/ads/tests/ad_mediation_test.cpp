/*
 * Plays rewarded test ads through the mediation extension of the current world and compares the
 * callbacks with the order expected for each outcome. The fixture turns rewarded events into short
 * strings in one list, so a whole ad reads as a single comparison. Tests subscribe first, then
 * initialize, load and show, and let time pass in between because callbacks arrive on later
 * frames. One test hands the end of the ad to a presenter of its own; the last covers the parsing
 * of outcome names.
 */
#include <gtest/gtest.h>

#include "engine/sdk/ads/ad_mediation.h"
#include "engine/testing/world_fixture.h"
#include "engine/core/world.h"

namespace engine::sdk::ads {
namespace {

class AdMediationTest : public testing::WorldFixture {
 protected:
  // Records every rewarded callback by name.
  void Watch() {
    auto& r = sdk().Rewarded;
    subs.push_back(r.OnAdLoadedEvent.SubscribeScoped([this](std::string, AdInfo) { calls.push_back("loaded"); }));
    // The code is part of the string, so the no-fill row can ask for "loadFailed:204" and not just
    // for some failure.
    subs.push_back(r.OnAdLoadFailedEvent.SubscribeScoped(
        [this](std::string, ErrorInfo e) { calls.push_back("loadFailed:" + std::to_string(e.code)); }));
    subs.push_back(r.OnAdDisplayedEvent.SubscribeScoped([this](std::string, AdInfo) { calls.push_back("displayed"); }));
    subs.push_back(r.OnAdDisplayFailedEvent.SubscribeScoped(
        [this](std::string, ErrorInfo, AdInfo) { calls.push_back("displayFailed"); }));
    subs.push_back(r.OnAdRevenuePaidEvent.SubscribeScoped([this](std::string, AdInfo i) {
      calls.push_back("revenue");
      // Kept from the paid event, so a test can check the placement and format that travel with
      // the callback.
      lastInfo = i;
    }));
    subs.push_back(
        r.OnAdReceivedRewardEvent.SubscribeScoped([this](std::string, Reward, AdInfo) { calls.push_back("reward"); }));
    subs.push_back(r.OnAdHiddenEvent.SubscribeScoped([this](std::string, AdInfo) { calls.push_back("hidden"); }));
  }
  // Looked up on every call: the table test replaces the world between rows, and a kept reference
  // would still point into the old one.
  AdMediation& sdk() { return World::Current().GetExtension<AdMediation>(); }
  // Does not check that an ad arrived, because the no-fill row comes through here too and gets a
  // load failure instead.
  void StartAndLoad() {
    bool ok = false;
    subs.push_back(
        sdk().OnSdkInitializedEvent.SubscribeScoped([&ok](SdkConfiguration c) { ok = c.isSuccessfullyInitialized; }));
    sdk().InitializeSdk({"u"});
    Seconds(0.5);
    ASSERT_TRUE(ok);
    sdk().LoadRewardedAd("u");
    Seconds(1.0);
  }

  std::vector<std::string> calls;
  // Declared after the call list, so the subscriptions are destroyed before the list their
  // handlers write to.
  std::vector<Subscription> subs;
  AdInfo lastInfo;
};

using Calls = std::vector<std::string>;

TEST_F(AdMediationTest, ScriptedOutcomesDeliverTheSdkOrder) {
  struct Case {
    TestAdOutcome outcome;
    bool rewardAfterHidden;
    Calls expected;
    const char* said;  // the one line an ad shown without a presenter prints
  };
  // The two Watch rows differ only in the flag, which moves "reward" from before "hidden" to after
  // it. A failed display brings neither revenue nor "hidden".
  const Case cases[] = {
      {TestAdOutcome::Watch, false, {"loaded", "displayed", "revenue", "reward", "hidden"}, "watched"},
      {TestAdOutcome::Watch, true, {"loaded", "displayed", "revenue", "hidden", "reward"}, "watched"},
      {TestAdOutcome::Close, false, {"loaded", "displayed", "revenue", "hidden"}, "closed early"},
      {TestAdOutcome::Fail, false, {"loaded", "displayFailed"}, "failed to display"},
      {TestAdOutcome::NoFill, false, {"loadFailed:204"}, nullptr},
  };
  for (const Case& c : cases) {
    world = std::make_unique<World>();
    log.Clear();
    calls.clear();
    subs.clear();
    // Both settings are made before the load, since NoFill already decides how the load ends.
    sdk().SetScriptedOutcome(c.outcome);
    sdk().SetRewardAfterHidden(c.rewardAfterHidden);
    Watch();
    StartAndLoad();
    const bool loaded = sdk().IsRewardedAdReady("u");
    if (loaded) {
      sdk().ShowRewardedAd("u", "fail_time");
      // The list still holds just "loaded" here, so showing has delivered nothing from inside the
      // call itself.
      EXPECT_TRUE(calls.size() == 1) << "callbacks wait for a later frame";
      Seconds(10);
      EXPECT_FALSE(sdk().IsRewardedAdReady("u")) << "an ad is shown once";
    }
    EXPECT_EQ(calls, c.expected) << ToString(c.outcome);
    // A null text stands for an ad that was never shown, which must print no line at all.
    EXPECT_EQ(log.CountContaining("[AdMediation] test ad"), c.said ? 1 : 0) << ToString(c.outcome);
    if (c.said) {
      EXPECT_TRUE(log.Contains(LogType::Log, std::string("[AdMediation] test ad REWARDED at fail_time: ") + c.said))
          << ToString(c.outcome);
    }
  }
}

TEST_F(AdMediationTest, AdsPlayOnRealTimeWhileTheGameIsPaused) {
  Watch();
  StartAndLoad();
  Time::SetTimeScale(0);
  sdk().ShowRewardedAd("u", "fail_time");
  // The extra 0.1 seconds leaves frames for the closing callbacks after the ad's full length.
  Seconds(sdk().GetTimings().adSeconds + 0.1);
  EXPECT_EQ(calls.back(), "hidden");
  EXPECT_EQ(lastInfo.placement, "fail_time");
  EXPECT_EQ(lastInfo.adFormat, "REWARDED");
  Time::SetTimeScale(1);
}

// Initializes but never loads: the refusal must come as a display failure event, two frames later
// at most, and be the only callback.
TEST_F(AdMediationTest, ShowingWhatIsNotLoadedFailsToDisplay) {
  Watch();
  sdk().InitializeSdk({"u"});
  Seconds(0.5);
  sdk().ShowRewardedAd("u", "x");
  Frames(2);
  EXPECT_EQ(calls, Calls{"displayFailed"});
  EXPECT_TRUE(log.Contains(LogType::Log, "[AdMediation] test ad REWARDED at x: not shown, none is loaded"));
}

// Stores the closing callback without calling it, which keeps the ad up until the test decides
// otherwise.
class Presenter final : public ITestAdPresenter {
 public:
  void Present(const AdInfo&, float countdown, std::function<void(bool)> onClosed) override {
    seconds = countdown;
    close = std::move(onClosed);
  }
  float seconds = 0;
  std::function<void(bool)> close;
};

TEST_F(AdMediationTest, APresenterDecidesWhenTheAdEnds) {
  Presenter presenter;
  sdk().SetPresenter(&presenter);
  Watch();
  StartAndLoad();
  sdk().ShowRewardedAd("u", "p");
  Seconds(30);
  // Calling an empty std::function throws, so the test stops here if the presenter was never
  // asked.
  ASSERT_TRUE(presenter.close);
  EXPECT_EQ(calls.back(), "revenue");  // still up: the player has not closed it
  // True means watched to the end, which is what earns the "reward" before "hidden".
  presenter.close(true);
  Frames(2);
  EXPECT_EQ(calls, (Calls{"loaded", "displayed", "revenue", "reward", "hidden"}));
  // The presenter is a local of this test, so the SDK must let go of the pointer before it goes
  // out of scope.
  sdk().SetPresenter(nullptr);
}

TEST(TestAdOutcomeTest, ParsesTheCommandLineNames) {
  EXPECT_EQ(ParseTestAdOutcome("watch"), TestAdOutcome::Watch);
  EXPECT_EQ(ParseTestAdOutcome("close"), TestAdOutcome::Close);
  EXPECT_EQ(ParseTestAdOutcome("fail"), TestAdOutcome::Fail);
  EXPECT_EQ(ParseTestAdOutcome("nofill"), TestAdOutcome::NoFill);
  // Names match by exact case, and an unknown one gives no value instead of a default outcome.
  EXPECT_EQ(ParseTestAdOutcome("Watch"), std::nullopt);
}

}  // namespace
}  // namespace engine::sdk::ads

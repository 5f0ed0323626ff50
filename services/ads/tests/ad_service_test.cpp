/*
 * Drives the ad service against the SDK's scripted test ads and checks what players, analytics and
 * stored data see. The fixture builds the service on fakes that a test can change while it runs,
 * and time advances only through the frames the tests step. Started is the usual opening: it sets
 * the ad outcome, starts the service and lets the first loads finish. Expectations then read the
 * fakes, the stored ad record and the captured log.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/time.h"
#include "engine/sdk/ads/ad_mediation.h"
#include "engine/testing/world_fixture.h"
#include "foundation/localdata/storage.h"
#include "services/ads/ad_local_data.h"
#include "services/ads/ad_service.h"
#include "services/ads/ad_unit_ids.h"
#include "engine/core/world.h"

namespace services::ads {
namespace {

using engine::sdk::ads::AdMediation;
using engine::sdk::ads::TestAdOutcome;
using engine::serialization::Json;

// Answers for the ad configuration key only. By default the flags count as loaded but hold no
// configuration, which makes the gate refuse interstitials, so a test that wants one must set
// adConfig or turn initialized off.
class FakeFlags final : public contracts::IFlagSource {
 public:
  bool IsInitialized() const override { return initialized; }
  std::optional<Json> GetFeatureJson(std::string_view key) const override {
    if (key == "TQL_AdConfig" && adConfig) return adConfig;
    return std::nullopt;
  }
  bool initialized = true;
  std::optional<Json> adConfig;
};

// The default, level 10 of series 0, lies above the minimum level of 4, so the level rule stays
// out of tests about other rules.
class FakeLevels final : public ILevelProgressSource {
 public:
  int CurrentSeriesIndex() const override { return series; }
  int CurrentLevelIndex() const override { return level; }
  int series = 0;
  int level = 10;
};

// depth shows whether blocks and unblocks balance, and goes negative on an unblock too many.
// blocks only grows, so it can prove that the screen was never blocked at all.
class FakeBlocker final : public IScreenBlocker {
 public:
  void BlockScreen() override {
    ++depth;
    ++blocks;
  }
  void UnblockScreen() override { --depth; }
  int depth = 0;
  int blocks = 0;
};

// Entry i of records and entry i of extras belong to the same report.
class FakeAttribution final : public IAdRevenueSink {
 public:
  void LogAdRevenue(const AdRevenueRecord& r, const std::vector<std::pair<std::string, std::string>>& extra) override {
    records.push_back(r);
    extras.push_back(extra);
  }
  std::vector<AdRevenueRecord> records;
  std::vector<std::vector<std::pair<std::string, std::string>>> extras;
};

class AdServiceTest : public engine::testing::WorldFixture {
 protected:
  AdServiceTest() {
    // Storage is reached through static calls, so the ad record is reset before and after each
    // test to keep counts and times from leaking into the next.
    foundation::localdata::Storage::Reset();
    deps.flags = flags;
    deps.levelProgress = levels;
    deps.screenBlocker = blocker;
    deps.analytics = analytics;
    deps.attribution = attribution;
    // Reads the member when the report is made, so a test can change the country after the fixture
    // is built.
    deps.country = [this] { return country; };
  }
  ~AdServiceTest() override { foundation::localdata::Storage::Reset(); }

  // The outcome is set before Initialize because it affects loads as well as shows: with NoFill
  // the first loads already fail. The service's log is off by default and is switched on here for
  // the tests that match its text.
  AdService& Started(TestAdOutcome outcome = TestAdOutcome::Watch) {
    engine::World::Current().GetExtension<AdMediation>().SetScriptedOutcome(outcome);
    service = std::make_unique<AdService>(AdUnitIds{"7e57ad0000000001", "7e57ad0000000002"}, deps);
    service->SetLogEnabled(true);
    service->Initialize();
    Seconds(1.0);  // started, first ads loaded
    return *service;
  }
  // Runs frames until the task completes; its result.
  std::optional<bool> Await(engine::Task<bool>& task, double maxSeconds = 20) {
    // Counts 60 frames to a second, so the default limit is 1200 frames. An empty result means the
    // task never finished, which is different from a show that finished false.
    FramesUntil([&] { return task.IsCompleted(); }, static_cast<int>(maxSeconds * 60));
    if (!task.IsCompleted()) return std::nullopt;
    return task.Result();
  }
  AdLocalData& Record() { return foundation::localdata::Storage::GetData<AdLocalData>(); }

  std::shared_ptr<FakeFlags> flags = std::make_shared<FakeFlags>();
  std::shared_ptr<FakeLevels> levels = std::make_shared<FakeLevels>();
  std::shared_ptr<FakeBlocker> blocker = std::make_shared<FakeBlocker>();
  std::shared_ptr<contracts::RecordingEventSink> analytics = std::make_shared<contracts::RecordingEventSink>();
  std::shared_ptr<FakeAttribution> attribution = std::make_shared<FakeAttribution>();
  std::string country = "DE";
  AdServiceDependencies deps;
  // Declared last, so it is destroyed first, ahead of the dependencies and fakes above.
  std::unique_ptr<AdService> service;
};

// Keeps the order of the keys, which is part of what the tests compare.
std::vector<std::string> Names(const contracts::EventParameters& p) {
  std::vector<std::string> out;
  for (const auto& [k, v] : p) out.push_back(k);
  return out;
}

TEST_F(AdServiceTest, InterstitialGateFollowsConfigTimeAndLevel) {
  AdService& ads = Started();
  // Flags loaded but no ad configuration: interstitials are off.
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_TRUE(log.Contains("Interstitial ads are disabled"));

  // Enabled without a frequency keeps the built-in 30 seconds.
  flags->adConfig = Json{{"interstitial_enabled", true}};
  // Puts the last ad at this moment: 10 seconds later the gate refuses, and after 21 more, at 31,
  // it opens.
  Record().lastAdWatchTime = engine::Time::RealtimeSinceStartup();
  Seconds(10);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_TRUE(log.Contains("Interstitial ad not available. TimeSinceLastInterstitial: "));
  EXPECT_TRUE(log.Contains("Frequency: 30"));
  Seconds(21);
  EXPECT_TRUE(ads.IsInterstitialAvailable());

  // A frequency of its own.
  flags->adConfig = Json{{"interstitial_enabled", true}, {"interstitial_frequency", 60}};
  // The same 31 seconds are too short for a frequency of 60.
  EXPECT_FALSE(ads.IsInterstitialAvailable());

  // A broken configuration is a table of its own below.

  // Flags not loaded: only the 30 seconds and the level count.
  flags->initialized = false;
  // Clears the last ad time, so that the wait cannot be what decides.
  Record().lastAdWatchTime = 0;
  EXPECT_TRUE(ads.IsInterstitialAvailable());
}

TEST_F(AdServiceTest, AValueOfTheWrongTypeIsLoggedAndTheDefaultsStand) {
  AdService& ads = Started();
  // Each entry has one wrong type or range, or is not an object at all. A bad field discards its
  // neighbours too: in the third case the valid 600 is not used, and the gate opens after 31
  // seconds.
  const Json cases[] = {
      Json{{"interstitial_enabled", "yes"}},
      Json{{"interstitial_enabled", 1}},
      Json{{"interstitial_enabled", "false"}, {"interstitial_frequency", 600}},
      Json{{"interstitial_enabled", true}, {"interstitial_frequency", "60"}},
      Json{{"interstitial_enabled", true}, {"interstitial_frequency", 1.5}},
      Json{{"interstitial_enabled", true}, {"interstitial_frequency", -5}},
      Json("on"),
      Json::array({true}),
  };
  for (const Json& config : cases) {
    // Emptied for each case, so a message left by an earlier one cannot satisfy the checks.
    log.Clear();
    flags->adConfig = config;
    // Enabled, every 30 seconds: not after 29, yes after 31.
    Record().lastAdWatchTime = engine::Time::RealtimeSinceStartup();
    Seconds(29);
    EXPECT_FALSE(ads.IsInterstitialAvailable()) << config.dump();
    EXPECT_TRUE(log.Contains("Frequency: 30")) << config.dump();
    Seconds(2);
    EXPECT_TRUE(ads.IsInterstitialAvailable()) << config.dump();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Bad ad configuration: ")) << config.dump();
    EXPECT_TRUE(log.Contains("interstitials stay on, every 30 s")) << config.dump();
    EXPECT_FALSE(log.Contains("Interstitial ads are disabled")) << config.dump();
  }
  // A plain false still turns them off.
  flags->adConfig = Json{{"interstitial_enabled", false}};
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_TRUE(log.Contains("Interstitial ads are disabled"));
}

TEST_F(AdServiceTest, FirstLevelsOfTheFirstSeriesGetNoInterstitial) {
  AdService& ads = Started();
  // Without flags only time and level can refuse, and no ad has been shown yet, so the level
  // decides.
  flags->initialized = false;
  struct Case {
    int series, level;
    bool available;
  };
  // The minimum applies to series 0 alone: level 3 is refused, level 4 passes, and level 0 of
  // series 1 passes.
  for (Case c : {Case{0, 0, false}, Case{0, 3, false}, Case{0, 4, true}, Case{1, 0, true}}) {
    levels->series = c.series;
    levels->level = c.level;
    EXPECT_EQ(ads.IsInterstitialAvailable(), c.available) << c.series << "/" << c.level;
  }
  EXPECT_TRUE(
      log.Contains("Interstitial ad not showing before min required level. Current level: 3. Min level before ad: 4"));
}

TEST_F(AdServiceTest, GatedInterstitialCompletesFalseAtOnceWithoutBlocking) {
  AdService& ads = Started();
  // The flags hold no configuration, so the gate refuses before the handler is asked. No frame
  // runs between the call and the check, which proves that the task was completed at once.
  auto task = ads.ShowInterstitialAsync("level_success");
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.Result());
  // Checks blocks and not depth, since a block followed by an unblock would also leave depth at 0.
  EXPECT_EQ(blocker->blocks, 0);
}

TEST_F(AdServiceTest, WatchedRewardedAdPaysOnceAndReportsItsImpression) {
  AdService& ads = Started(TestAdOutcome::Watch);
  int finished = 0;
  ads.SubscribeAdFinished([&](const AdCallbackData&) { ++finished; });
  auto task = ads.ShowRewardedAsync("fail_time", "success_2X");
  // The screen is blocked within the call itself, before any frame has run.
  EXPECT_EQ(blocker->depth, 1);
  EXPECT_EQ(Await(task), std::optional<bool>(true));
  EXPECT_EQ(blocker->depth, 0);
  EXPECT_EQ(finished, 2);               // reward, then close
  EXPECT_EQ(Record().adWatchCount, 1);  // but one ad watched
  EXPECT_GT(Record().lastAdWatchTime, 0.0f);

  // ASSERT stops the test here, because the next line dereferences the last event.
  ASSERT_EQ(analytics->Count("ad_impression"), 1);
  const auto& p = analytics->Last("ad_impression")->parameters;
  EXPECT_EQ(Names(p), (std::vector<std::string>{"ad_format", "value", "currency", "ad_unit_name", "ad_platform",
                                                "ad_source", "source_type", "total_earned_currency_multiplier"}));
  // The indexes follow the key order checked just above.
  EXPECT_EQ(p[2].second.stringValue, "USD");
  EXPECT_EQ(p[3].second.stringValue, "7e57ad0000000001");
  EXPECT_EQ(p[4].second.stringValue, "AppLovin");
  EXPECT_EQ(p[6].second.stringValue, "fail_time");
  EXPECT_EQ(p[7].second.stringValue, "success_2X");
  EXPECT_EQ(p[1].second.kind, contracts::EventParameter::Kind::Double);
  ASSERT_EQ(attribution->records.size(), 1u);
  using Extra = std::pair<std::string, std::string>;
  EXPECT_EQ(attribution->extras[0], (std::vector<Extra>{{"country", "DE"},
                                                        {"ad_unit", "7e57ad0000000001"},
                                                        {"ad_type_custom", "rewarded"},
                                                        {"ad_type", p[0].second.stringValue},
                                                        {"placement", "fail_time"}}))
      << "the device's country, in the report's order";
}

// The close comes first and would make the show false, but the handler holds that result for half
// a second and the reward arrives in time. Both callbacks carry the same show serial, so the count
// stays at 1.
TEST_F(AdServiceTest, RewardArrivingAfterTheCloseStillCounts) {
  AdService& ads = Started(TestAdOutcome::Watch);
  engine::World::Current().GetExtension<AdMediation>().SetRewardAfterHidden(true);
  auto task = ads.ShowRewardedAsync("fail_time", "");
  EXPECT_EQ(Await(task), std::optional<bool>(true));
  EXPECT_EQ(Record().adWatchCount, 1);
}

// The task turns false only after the late-reward wait has passed. The close alone stamps the
// record, so the ad counts as watched although nothing was earned.
TEST_F(AdServiceTest, ClosedRewardedAdIsFalseButItsRevenueIsReported) {
  AdService& ads = Started(TestAdOutcome::Close);
  auto task = ads.ShowRewardedAsync("success_bonus", "success_3X");
  EXPECT_EQ(Await(task), std::optional<bool>(false));
  EXPECT_EQ(blocker->depth, 0);
  EXPECT_EQ(analytics->Count("ad_impression"), 1);
  EXPECT_EQ(Record().adWatchCount, 1);
}

TEST_F(AdServiceTest, InterstitialImpressionCarriesMultiplierZeroBeforeSourceType) {
  country.clear();  // the platform does not know
  // Opens the gate: enabled, no earlier ad, and the default level 10 is high enough.
  flags->adConfig = Json{{"interstitial_enabled", true}, {"interstitial_frequency", 30}};
  AdService& ads = Started(TestAdOutcome::Watch);
  auto task = ads.ShowInterstitialAsync("level_success");
  EXPECT_EQ(Await(task), std::optional<bool>(true));
  const auto* sent = analytics->Last("ad_impression");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(Names(sent->parameters),
            (std::vector<std::string>{"ad_format", "value", "currency", "ad_unit_name", "ad_platform", "ad_source",
                                      "total_earned_currency_multiplier", "source_type"}));
  EXPECT_EQ(sent->parameters[6].second.stringValue, "0");
  EXPECT_EQ(sent->parameters[7].second.stringValue, "level_success");
  // Index 2 is the ad_type_custom entry and index 0 the country, in the order ReportImpression
  // writes them.
  EXPECT_EQ(attribution->extras.back()[2].second, "interstitial");
  EXPECT_EQ(attribution->extras.back()[0], (std::pair<std::string, std::string>{"country", ""}))
      << "an unknown country is sent empty, never as a made-up code";
  // The interstitial clock restarted: the next one waits.
  EXPECT_FALSE(ads.IsInterstitialAvailable());
}

TEST_F(AdServiceTest, DisplayFailureCompletesFalseAndReloads) {
  // With this outcome the ad loads and then fails when it is displayed.
  AdService& ads = Started(TestAdOutcome::Fail);
  auto task = ads.ShowRewardedAsync("fail_time", "");
  EXPECT_EQ(Await(task), std::optional<bool>(false));
  EXPECT_EQ(blocker->depth, 0);
  // The task completes as soon as the display fails, within the 2-second reload delay, so the
  // first retry is counted but has not loaded yet.
  EXPECT_EQ(ads.Rewarded().RetryAttempt(), 1);
  EXPECT_TRUE(log.Contains("[RewardedAdHandler] ReloadAd. Retry attempt: 1. Retry delay: 2"));
  EXPECT_FALSE(log.Contains("[RewardedAdHandler] [RewardedAdHandler]"));  // one tag
  EXPECT_TRUE(log.Contains("Rewarded ad display error: \nTest ad failed to display"));
}

TEST_F(AdServiceTest, FailedLoadsBackOffOnRealTimeEvenWhilePaused) {
  engine::World::Current().GetExtension<AdMediation>().SetScriptedOutcome(TestAdOutcome::NoFill);
  // With no start-up or load time, the first failures fall at the very beginning of the second
  // that Started runs.
  engine::World::Current().GetExtension<AdMediation>().GetTimings().loadSeconds = 0;
  engine::World::Current().GetExtension<AdMediation>().GetTimings().initializeSeconds = 0;
  engine::Time::SetTimeScale(0);  // the race is paused
  AdService& ads = Started(TestAdOutcome::NoFill);
  auto& sdk = engine::World::Current().GetExtension<AdMediation>();
  auto loadsOfBothUnits = [&] { return sdk.LoadRequestCount(); };
  // The first failure came in the first frames of the start-up second; the retries wait 2, 4, 8 s.
  const int afterStart = loadsOfBothUnits();
  EXPECT_EQ(ads.Rewarded().RetryAttempt(), 1);
  // About 1.9 seconds after the first failure, so the 2-second retry is not yet due.
  Seconds(0.9);
  EXPECT_EQ(loadsOfBothUnits(), afterStart);
  Seconds(0.2);  // 2 s after the first failure
  // Both units fail and retry in step, so each round adds two requests.
  EXPECT_EQ(loadsOfBothUnits(), afterStart + 2);
  EXPECT_EQ(ads.Rewarded().RetryAttempt(), 2);
  // The second retry waits 4 seconds and falls due at about 6 seconds, between this step and the
  // next.
  Seconds(3.8);
  EXPECT_EQ(ads.Rewarded().RetryAttempt(), 2);
  Seconds(0.3);
  EXPECT_EQ(ads.Rewarded().RetryAttempt(), 3);
  // The third retry waits 8 seconds and falls due at about 14 seconds.
  Seconds(7.8);
  EXPECT_EQ(ads.Rewarded().RetryAttempt(), 3);
  Seconds(0.3);
  EXPECT_EQ(ads.Rewarded().RetryAttempt(), 4);
  // Game time stood still throughout, so the retries can only have run on real time.
  EXPECT_EQ(engine::Time::GetTime(), 0.0f);  // no game time passed
  EXPECT_TRUE(log.Contains("Retry attempt: 3. Retry delay: 8"));
  engine::Time::SetTimeScale(1);
}

TEST_F(AdServiceTest, BackOffCapsAtSixtyFourAndResetsOnALoad) {
  AdService& ads = Started(TestAdOutcome::NoFill);
  RewardedAdHandler& r = ads.Rewarded();
  std::vector<float> delays;
  for (int attempt = 1; attempt <= 8; ++attempt) {
    // One second more than the current delay, so the retry fires and its load has time to fail
    // before the next delay is read.
    Seconds(r.GetRetryDelay() + 1.0);
    delays.push_back(r.GetRetryDelay());
  }
  // Start-up already used attempt 1 with its 2 seconds, so the list begins with attempt 2 at 4 and
  // reaches the cap at attempt 6.
  EXPECT_EQ(delays, (std::vector<float>{4, 8, 16, 32, 64, 64, 64, 64}));
  engine::World::Current().GetExtension<AdMediation>().SetScriptedOutcome(TestAdOutcome::Watch);
  // Longer than the 64-second cap, so the waiting retry is sure to fire, and this time it finds an
  // ad.
  Seconds(65);
  EXPECT_EQ(r.RetryAttempt(), 0);
  EXPECT_TRUE(r.IsReady());
}

TEST_F(AdServiceTest, ANewShowReleasesTheEarlierAwaiter) {
  AdService& ads = Started(TestAdOutcome::Watch);
  auto first = ads.ShowRewardedAsync("fail_time", "");
  auto second = ads.ShowRewardedAsync("fail_time", "");
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_FALSE(first.Result());
  EXPECT_TRUE(Await(second).has_value());  // the first ad is still up, so this one is not ready
  // Lets the first ad run to its end. Its callbacks call CompleteShow again after the second show
  // has released the screen, and depth must stay at 0 and not drop to -1.
  Seconds(10);
  EXPECT_EQ(blocker->depth, 0);
}

// Forced off, no ad is shown: an interstitial lets the flow go on, a rewarded ad grants nothing,
// since no ad was watched to earn it.
TEST_F(AdServiceTest, ForcedOffAdsCompleteAtOnceAndGrantNoReward) {
  AdService& ads = Started(TestAdOutcome::Watch);
  Record().forceDisableAds = true;
  auto rewarded = ads.ShowRewardedAsync("fail_time", "");
  ASSERT_TRUE(rewarded.IsCompleted());
  EXPECT_FALSE(rewarded.Result());
  // Goes to the handler directly, because the service's gate would refuse an interstitial while
  // the flags hold no configuration.
  auto interstitial = ads.Interstitial().ShowAdAsync("level_end");
  ASSERT_TRUE(interstitial.IsCompleted());
  EXPECT_TRUE(interstitial.Result());
  EXPECT_EQ(blocker->depth, 0);
  // No request reached the SDK, so the results came from the forced-off branch and not from an ad.
  EXPECT_EQ(engine::World::Current().GetExtension<AdMediation>().ShowRequestCount(), 0);
  EXPECT_EQ(Record().adWatchCount, 0);
}

TEST_F(AdServiceTest, NotReadyShowCompletesFalse) {
  engine::World::Current().GetExtension<AdMediation>().SetScriptedOutcome(TestAdOutcome::Watch);
  service = std::make_unique<AdService>(AdUnitIds{}, deps);
  auto task = service->ShowRewardedAsync("fail_time", "");  // never started
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.Result());
}

TEST_F(AdServiceTest, InitializeTwiceOrAfterAFailureStartsOnce) {
  auto& sdk = engine::World::Current().GetExtension<AdMediation>();
  sdk.SetInitializationFails(true);
  service = std::make_unique<AdService>(AdUnitIds{}, deps);
  service->Initialize();
  service->Initialize();  // while starting: ignored
  EXPECT_TRUE(service->IsInitializing());
  Seconds(0.5);
  EXPECT_FALSE(service->IsInitialized());
  EXPECT_FALSE(service->IsInitializing());
  // Expected even though SetLogEnabled was never called here, unlike the success message below.
  EXPECT_TRUE(log.Contains("Max sdk initialization failed"));

  service->Initialize();  // a retry after the failure
  Seconds(1.0);
  EXPECT_TRUE(service->IsInitialized());
  EXPECT_EQ(log.CountContaining("Max sdk initialized"), 0);  // the service's log is off by default
  EXPECT_EQ(sdk.LoadRequestCount(), 2);                      // one first load per unit, not two
  service->Initialize();                                     // started: nothing
  Seconds(1.0);
  EXPECT_EQ(sdk.LoadRequestCount(), 2);
}

// Covers a valid id, a malformed one that is logged and left empty, and an environment value that
// takes the place of the malformed one.
TEST(AdUnitIdsTest, SettingsFileAndEnvironment) {
  engine::testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "settings");
  engine::testing::WriteFile(dir.Path() / "settings/ads.json",
                             R"({"rewardedAdUnitId": "0123456789abcdef", "interstitialAdUnitId": "not-an-id"})");
  // This test has no world fixture, so it captures the log itself, and must do so before Load
  // writes the error.
  engine::testing::LogCapture log;
  AdUnitIds ids = AdUnitIds::Load(dir.Str());
  EXPECT_EQ(ids.rewarded, "0123456789abcdef");
  EXPECT_EQ(ids.interstitial, "");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "interstitialAdUnitId"));
  setenv("GAME_AD_UNIT_INTERSTITIAL", "fedcba9876543210", 1);
  EXPECT_EQ(AdUnitIds::Load(dir.Str()).interstitial, "fedcba9876543210");
  // The environment belongs to the whole process, so a value left set would reach later tests.
  unsetenv("GAME_AD_UNIT_INTERSTITIAL");
}

}  // namespace
}  // namespace services::ads

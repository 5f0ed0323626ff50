/*
 * Runs the feature flag service against a local HTTP server, with a cache file and preferences in
 * the fixture's data folder. The fixture's members decide what the server answers and whether the
 * device is online, and Await drives game frames until a task ends. Tests tell the source of a
 * value by its number: a served document has an ad interval of 30 by default, while cache files
 * are written with 45. The later groups cover date parsing, container registration and sticky
 * assignments.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <atomic>
#include <thread>

#include "engine/prefs/atomic_file.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tasks/tasks.h"
#include "engine/testing/crypto/cipher_text.h"
#include "engine/testing/http/local_server.h"
#include "engine/testing/world_fixture.h"
#include "foundation/utilities/main_thread_dispatcher.h"
#include "services/featureflags/feature_flag_service.h"
#include "services/featureflags/feature_key_names.h"
#include "services/featureflags/prefs_sticky_bucket_service.h"

namespace services::featureflags {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Analytics hub that keeps reported events in order, so a test can count them and look at their
// parameters.
class RecordingHub : public analytics::IAnalyticsHub {
 public:
  using IAnalyticsEventReporter::ReportEvent;
  const foundation::utilities::InfoLogger& Logger() const override { return logger; }
  void ReportEvent(const std::string& name) override { events.emplace_back(name, analytics::EventParameters{}); }
  void ReportEvent(const std::string& name, analytics::EventParameters* p) override {
    // The parameters are copied, so the record does not depend on the caller's object; null is
    // kept as an empty set.
    events.emplace_back(name, p ? *p : analytics::EventParameters{});
  }
  bool IsReady() const override { return true; }
  engine::Task<> InitializeAsync() override { co_return; }
  void SetUserProperty(const std::string&, const std::string&) override {}
  foundation::utilities::InfoLogger logger{"Hub", "blue", false};
  std::vector<std::pair<std::string, analytics::EventParameters>> events;
};

const char* kClientKey = "sdk-Rq7mWzkLb2TnPcy";

// Builds a document with two features. The controller is "Tilt" unless the player's country is
// "TR", which forces "Touch"; that rule shows whether new attributes were applied. A null date
// leaves "dateUpdated" out altogether.
json Document(const char* date, int interval = 30) {
  json d = {{"status", 200},
            {"features",
             {{FeatureKeyNames::AdConfig, {{"defaultValue", {{"interval", interval}}}}},
              {FeatureKeyNames::ControllerData,
               {{"defaultValue", {{"default_controller", "Tilt"}}},
                {"rules", {{{"condition", {{"country", "TR"}}}, {"force", {{"default_controller", "Touch"}}}}}}}}}}};
  if (date) d["dateUpdated"] = date;
  return d;
}

// Services made in one test share the hub, the preferences and the cache path, so a second service
// stands for a later run of the game.
class FeatureFlagServiceTest : public engine::testing::WorldFixture {
 protected:
  FeatureFlagServiceTest() : prefs(dataDir.Path(), "prefs.json") {
    foundation::utilities::MainThreadDispatcher::InitForRuntime();
    // The handler looks at the members when a request arrives, so a test changes the answer by
    // setting body, status or stall before it starts the call.
    server.Routes().Get(R"(/api/features/([\w-]+))", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      lastKey = req.matches[1];
      if (stall) server.Stall();
      res.status = status;
      res.set_content(body, "application/json");
    });
    server.Start();
  }

  std::unique_ptr<FeatureFlagService> Make(std::string clientKey = kClientKey, std::string decryptionKey = "") {
    return MakeWith(FeatureFlagSettings{server.Url(), std::move(clientKey), std::move(decryptionKey)});
  }
  std::unique_ptr<FeatureFlagService> MakeWith(FeatureFlagSettings settings) {
    FeatureFlagServiceOptions o;
    o.settings = std::move(settings);
    o.cachePath = dataDir.Path() / FeatureFlagService::kCacheFileName;
    // Reads `online` at the time of the call, so a test can go offline after the service has been
    // made.
    o.facts.reachability = [this] {
      return online ? analytics::NetworkReachability::ReachableViaLocalAreaNetwork
                    : analytics::NetworkReachability::NotReachable;
    };
    // Sticky buckets go to the fixture's own store, which keeps tests apart from the shared one.
    o.stickyPrefs = &prefs;
    return std::make_unique<FeatureFlagService>(hub, o);
  }
  // The fetch reads on a worker and the answer comes over a socket: frames run until it is back.
  template <class T>
  T Await(engine::Task<T>& task) {
    // The limit is five seconds of real time, not game time, so a task that never ends fails the
    // test instead of hanging it.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
  // The default id matters to the sticky test, which looks for a preferences key made from it.
  bool Init(FeatureFlagService& s, json attributes = {{"id", "device-hash"}}) {
    auto t = s.InitializeAsync(std::move(attributes));
    return Await(t);
  }
  std::filesystem::path CachePath() const { return dataDir.Path() / FeatureFlagService::kCacheFileName; }

  engine::testing::LocalServer server;
  engine::prefs::PlayerPrefs prefs;
  std::shared_ptr<RecordingHub> hub = std::make_shared<RecordingHub>();
  // Counted in the route handler and read by the test; zero proves that no request went out.
  std::atomic<int> requests{0};
  std::string lastKey;
  std::string body = Document("2026-03-01T10:00:00Z").dump();
  int status = 200;
  bool online = true;
  bool stall = false;
};

TEST_F(FeatureFlagServiceTest, AServedDocumentWithADateInitialisesAndIsCached) {
  auto service = Make();
  EXPECT_EQ(service->GetFeatureValue<json>(FeatureKeyNames::AdConfig, json{{"interval", 99}})["interval"], 99)
      << "a read before initialisation gives the default instead of crashing";
  ASSERT_TRUE(Init(*service));
  EXPECT_TRUE(service->IsInitialized());
  EXPECT_TRUE(log.Contains("FeatureFlagService initialized"));
  EXPECT_EQ(lastKey, kClientKey);
  EXPECT_EQ(service->GetFeatureValue<json>(FeatureKeyNames::AdConfig, json::object())["interval"], 30);
  EXPECT_EQ(service->GetFeatureValue<int>("missing", 5), 5);

  // An override takes effect on the next read, without a refresh, and wins over the served 30.
  service->SetLocalOverrides({{FeatureKeyNames::AdConfig, json{{"interval", 0}}}});
  EXPECT_EQ(service->GetFeatureValue<json>(FeatureKeyNames::AdConfig, json::object())["interval"], 0);

  // The cache is written in the background, so the file can be checked only after this wait.
  service->WaitForCacheWrite();
  ASSERT_TRUE(std::filesystem::exists(CachePath()));
  EXPECT_EQ(json::parse(engine::testing::ReadFile(CachePath()))["dateUpdated"], "2026-03-01T10:00:00Z");
  // Temporary files of the cache write start with this prefix; one left in the folder would mean a
  // write that was not finished or cleaned up.
  const std::string temporary = engine::prefs::TemporaryPrefixFor(CachePath()).filename().string();
  for (const auto& e : std::filesystem::directory_iterator(CachePath().parent_path()))
    EXPECT_FALSE(e.path().filename().string().starts_with(temporary)) << "no temporary is left";
}

TEST_F(FeatureFlagServiceTest, ADocumentWithoutADateIsUsedButNeverCached) {
  body = Document(nullptr).dump();
  auto service = Make();
  ASSERT_TRUE(Init(*service));
  // With the wait first, a missing file means that nothing was written, not that the write is
  // still running.
  service->WaitForCacheWrite();
  EXPECT_FALSE(std::filesystem::exists(CachePath()));
}

// Each way of not getting the document from the server falls back to the cache, or fails.
TEST_F(FeatureFlagServiceTest, WithoutTheServerTheCacheAnswersOrInitialisationFails) {
  struct Case {
    const char* name;
    bool online;
    int status;
    bool withCache;
    const char* expectedLine;
  };
  // The four cases cover no network, an HTTP error and a 200 answer with cut-off JSON. The line
  // expected in the log shows which path was taken.
  const Case cases[] = {
      {"offline with cache", false, 200, true, "Internet connection not available."},
      {"server error with cache", true, 500, true, "Request failed. Will try using cached features."},
      {"offline without cache", false, 200, false, "Internet connection not available."},
      {"broken document with cache", true, 200, true, "Full deserialization failed: "},
  };
  for (const auto& c : cases) {
    log.Clear();
    // Removes the copy left by the case before; otherwise "offline without cache" would find one
    // and succeed.
    std::filesystem::remove(CachePath());
    if (c.withCache) engine::testing::WriteFile(CachePath(), Document("2026-01-01T00:00:00Z", 45).dump());
    online = c.online;
    status = c.status;
    // Both sides become std::string so that the text is compared, not the pointers.
    body = std::string(c.name) == std::string("broken document with cache") ? "{\"features\": ["
                                                                            : Document(nullptr).dump();
    auto service = Make();
    const bool ok = Init(*service);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.expectedLine)) << c.name;
    if (c.withCache) {
      EXPECT_TRUE(ok) << c.name;
      // 45 comes from the cache file; the served document would have given 30.
      EXPECT_EQ(service->GetFeatureValue<json>(FeatureKeyNames::AdConfig, json::object())["interval"], 45) << c.name;
    } else {
      EXPECT_FALSE(ok) << c.name;
      EXPECT_FALSE(service->IsInitialized());
      // Two errors are expected: one for the fetch that found neither server nor cache, one for
      // the initialisation that failed because of it.
      EXPECT_TRUE(log.Contains(engine::LogType::Error, "Features Result is null. Failed to fetch or load from cache."));
      EXPECT_TRUE(log.Contains(engine::LogType::Error, "Initialization failed. Could not fetch features."));
    }
  }
}

TEST_F(FeatureFlagServiceTest, AStalledServerTimesOutOnTheGameClockAndTheCacheIsUsed) {
  engine::testing::WriteFile(CachePath(), Document("2026-01-01T00:00:00Z", 45).dump());
  stall = true;
  auto service = Make();
  auto task = service->InitializeAsync({{"id", "d"}});
  // A few frames are far less than the timeout, so the task must still be waiting here.
  Frames(5);
  EXPECT_FALSE(task.IsCompleted());
  // Just past the default timeoutSeconds of 10.0, which this service keeps because MakeWith does
  // not set it.
  Seconds(10.1);  // game time: the server is still holding the request
  EXPECT_TRUE(Await(task));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Feature fetch timed out after 10 seconds."));
  EXPECT_EQ(service->GetFeatureValue<json>(FeatureKeyNames::AdConfig, json::object())["interval"], 45);
  server.Stop();
}

TEST_F(FeatureFlagServiceTest, RefreshTakesANewDateSkipsTheSameOneAndStillAppliesNewAttributes) {
  auto service = Make();
  int changed = 0;
  // Subscribed before initialisation, so the zero checked below also proves that the first load
  // does not raise the event.
  service->SubscribeFeaturesChanged([&] { ++changed; });
  ASSERT_TRUE(Init(*service, {{"id", "d"}, {"country", "DE"}}));

  // The server still sends the same date, so the refresh succeeds without raising a change.
  auto same = service->RefreshAsync(std::nullopt);
  EXPECT_TRUE(Await(same));
  EXPECT_TRUE(log.Contains("dateUpdated hasn't changed. Skipping full re-initialization."));
  EXPECT_EQ(changed, 0);

  // Same document, new attributes: the answer must follow them.
  auto moved = service->RefreshAsync(json{{"id", "d"}, {"country", "TR"}});
  EXPECT_TRUE(Await(moved));
  // "Touch" can come only from the country rule, so the evaluator has the new attributes although
  // the document's date is the same.
  EXPECT_EQ(service->GetFeatureValue<json>(FeatureKeyNames::ControllerData, json::object())["default_controller"],
            "Touch");
  EXPECT_EQ(changed, 1);

  // 10:00 at +02:00 is 08:00 UTC on 2 March, still a different instant from the first document's
  // 10:00 UTC on 1 March.
  body = Document("2026-03-02T10:00:00+02:00", 60).dump();
  auto newer = service->RefreshAsync(std::nullopt);
  EXPECT_TRUE(Await(newer));
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(service->GetFeatureValue<json>(FeatureKeyNames::AdConfig, json::object())["interval"], 60);
  service->WaitForCacheWrite();
  // The cache keeps the server's own date text, offset included, not a form converted to UTC.
  EXPECT_EQ(json::parse(engine::testing::ReadFile(CachePath()))["dateUpdated"], "2026-03-02T10:00:00+02:00");

  // A service that was never initialised has no attributes to fall back on, so a refresh without
  // them must fail.
  FeatureFlagService fresh(hub, {});
  auto noAttributes = fresh.RefreshAsync(std::nullopt);
  EXPECT_FALSE(Await(noAttributes));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Attributes are null. Refresh failed."));
}

TEST_F(FeatureFlagServiceTest, AnExperimentRuleReportsAbStartOncePerExperimentAndVariation) {
  json doc = Document("2026-03-01T10:00:00Z");
  // A rule with variations and no "force" is an experiment; the SDK picks 10 or 20 from the
  // player's id. The test leaves open which one, as it checks the report and not the value.
  doc["features"]["exp_feature"] = {{"defaultValue", 0},
                                    {"rules", {{{"key", "ad_interval_test"}, {"variations", {10, 20}}}}}};
  body = doc.dump();
  auto service = Make();
  ASSERT_TRUE(Init(*service, {{"id", "device-hash"}}));
  // Ten reads evaluate the experiment again and again but may add one event at most.
  for (int i = 0; i < 10; ++i) (void)service->GetFeatureValue<int>("exp_feature", -1);
  // The new date makes the refresh replace the evaluator, so the record of what was reported has
  // to live in the service to prevent a second event.
  doc["dateUpdated"] = "2026-04-01T00:00:00Z";  // a new evaluator, the same assignment
  body = doc.dump();
  auto refreshed = service->RefreshAsync(std::nullopt);
  ASSERT_TRUE(Await(refreshed));
  (void)service->GetFeatureValue<int>("exp_feature", -1);

  ASSERT_EQ(hub->events.size(), 1u);
  const auto& [name, params] = hub->events[0];
  EXPECT_EQ(name, "ab_start");
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0].first, "name");
  EXPECT_EQ(params[0].second.stringValue, "ad_interval_test");
  EXPECT_EQ(params[1].first, "group");
  // The group is sent as a whole number, not as text.
  EXPECT_EQ(params[1].second.parameterType, analytics::ParameterType::LONG);
  EXPECT_TRUE(log.Contains("Tracking Callback: ad_interval_test - "));
}

using engine::testing::Base64;
using engine::testing::Encrypt;

TEST_F(FeatureFlagServiceTest, EncryptedDocumentsAreReadWithTheKeyAndCachedStillEncrypted) {
  // AES-128 in CBC mode takes a key and an initialisation vector of 16 bytes each.
  const std::string key(16, 'k'), iv = "0123456789abcdef";
  const std::string features = Document(nullptr)["features"].dump();
  // The encrypted member is the vector and the ciphertext, each in Base64, joined by a dot. Status
  // and date stay readable, so the date can be compared without decrypting.
  body = json{{"status", 200},
              {"encryptedFeatures", Base64(iv) + "." + Base64(Encrypt(EVP_aes_128_cbc(), key, iv, features))},
              {"dateUpdated", "2026-03-01T10:00:00Z"}}
             .dump();
  auto service = Make(kClientKey, Base64(key));
  ASSERT_TRUE(Init(*service));
  EXPECT_EQ(service->GetFeatureValue<json>(FeatureKeyNames::AdConfig, json::object())["interval"], 30);
  service->WaitForCacheWrite();
  // "interval" occurs in the plain features, so its absence shows that the file holds the document
  // as served.
  EXPECT_EQ(engine::testing::ReadFile(CachePath()).find("interval"), std::string::npos);

  auto keyless = Make(kClientKey, "");
  // Offline, the cache file written above is the one source left, and it needs the key this
  // service lacks.
  online = false;
  EXPECT_FALSE(Init(*keyless)) << "without the key the cached copy cannot be read either";
}

TEST_F(FeatureFlagServiceTest, AClientKeyThatIsNotAPlainTokenIsNeverRequested) {
  // The dots, slash, question mark and equals sign are outside letters, digits, '-' and '_', so
  // FeaturesUrl returns an empty string.
  auto service = Make("../admin?x=1");
  EXPECT_FALSE(Init(*service));
  EXPECT_EQ(requests.load(), 0);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "client key is not set or not valid"));
}

// No features server set up is how the game runs on a desktop: one plain line, no error, on or
// off the network; the defaults (or a cached copy) stand. Half a setting is a mistake and says so.
TEST_F(FeatureFlagServiceTest, NoServerSetUpIsOnePlainLineAndHalfASettingIsAnError) {
  struct Case {
    const char* name;
    FeatureFlagSettings settings;
    bool online;
    bool withCache;
    bool error;
  };
  // NoServer needs both host and client key to be empty. The last case has a host, so it counts as
  // a faulty setting and is the one expected to log errors.
  const Case cases[] = {
      {"nothing set", {}, true, false, false},
      {"nothing set, off the network", {}, false, false, false},
      {"nothing set, a cached copy", {}, true, true, false},
      {"a host without a key", {"http://127.0.0.1:1", "", ""}, true, false, true},
  };
  for (const auto& c : cases) {
    log.Clear();
    std::filesystem::remove(CachePath());
    if (c.withCache) engine::testing::WriteFile(CachePath(), Document("2026-01-01T00:00:00Z", 45).dump());
    online = c.online;
    auto service = MakeWith(c.settings);
    // Without a server, initialisation succeeds exactly when there is a cached copy to load.
    EXPECT_EQ(Init(*service), c.withCache) << c.name;
    EXPECT_EQ(log.CountContaining("Feature flag host or client key is not set or not valid."), 1) << c.name;
    if (c.error) {
      EXPECT_TRUE(log.Contains(engine::LogType::Error, "Initialization failed. Could not fetch features.")) << c.name;
      // The checks below are for runs without errors, so the half-set case ends here.
      continue;
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << c.name;
    // Being offline is not worth a line when there is nothing to fetch.
    EXPECT_EQ(log.CountContaining("Internet connection"), 0) << c.name;
    // With a cached copy, further lines are allowed; without one, the settings line must be the
    // whole log.
    if (!c.withCache) {
      EXPECT_EQ(log.Entries().size(), 1u) << c.name;
    }
    EXPECT_EQ(requests.load(), 0) << c.name;
  }
}

TEST(FeatureFlagDates, OnlyTheTopLevelDateCountsAndOffsetsCompareAsInstants) {
  engine::testing::LogCapture log;
  DeferredLog deferred;
  // The nested 1999 date comes first and must be passed over. The top-level name matches in
  // capitals, and 12:00 at +02:00 equals 10:00 UTC.
  const auto date = ReadDateUpdated(
      R"({"features": {"f": {"dateUpdated": "1999-01-01T00:00:00Z"}}, "DATEUPDATED": "2026-03-01T12:00:00+02:00"})",
      deferred);
  ASSERT_TRUE(date.has_value());
  EXPECT_EQ(*date, *ParseDateUpdated("2026-03-01T10:00:00.000Z"));
  EXPECT_FALSE(ReadDateUpdated(R"({"features": {"dateUpdated": "2026-03-01T10:00:00Z"}})", deferred).has_value());
  EXPECT_FALSE(ReadDateUpdated(R"({"dateUpdated": 5})", deferred).has_value());
  // So far the date was read, nested too deep or not a string, and none of these adds a log line.
  EXPECT_TRUE(deferred.empty());
  EXPECT_FALSE(ReadDateUpdated(R"({"dateUpdated": "yesterday"})", deferred).has_value());
  ASSERT_EQ(deferred.size(), 1u);
  EXPECT_EQ(deferred[0].second, "Failed to parse dateUpdated: yesterday");
}

}  // namespace
}  // namespace services::featureflags

#include "services/analytics/analytics_installer.h"
#include "services/analytics/i_attribution_service.h"
#include "services/analytics/firebase_analytics_provider.h"
#include "services/featureflags/feature_flag_installer.h"

namespace services::featureflags {
namespace {

TEST_F(FeatureFlagServiceTest, TheMainScopeRegistrationsResolveAsTheirInterfacesAndThemselves) {
  engine::di::ContainerBuilder builder;
  // The local server's address is registered as the settings, so the service built by the
  // container sends its request there.
  builder.RegisterInstance(std::make_shared<FeatureFlagSettings>(FeatureFlagSettings{server.Url(), kClientKey, ""}));
  analytics::InstallAnalyticsServices(builder);
  InstallFeatureFlagServices(builder);
  auto container = builder.Build();
  auto hub = container->Resolve<analytics::IAnalyticsHub>();
  // The cast to the interface comes before the comparison because a base class pointer can differ
  // from the object's own address. Equality shows that both names resolve to one instance.
  EXPECT_EQ(hub.get(),
            static_cast<analytics::IAnalyticsHub*>(container->Resolve<analytics::FirebaseAnalyticsProvider>().get()));
  EXPECT_NE(container->Resolve<analytics::IAttributionService>(), nullptr);
  auto flags = container->Resolve<IFeatureFlagService>();
  EXPECT_EQ(flags.get(), static_cast<IFeatureFlagService*>(container->Resolve<FeatureFlagService>().get()));
  auto t = flags->InitializeAsync({{"id", "d"}});
  EXPECT_TRUE(Await(t)) << "the registered settings are the ones used";
}

}  // namespace
}  // namespace services::featureflags

namespace services::featureflags {
namespace {

// Adds an experiment whose weights send everybody one way: 1.0 picks variation 0, and 0.0 picks
// variation 1. The default of -1 matches neither, so a read that skipped the experiment would
// show.
json StickyDocument(const char* date, double firstWeight) {
  json d = Document(date);
  json rule = {{"key", "garage_layout"},
               {"variations", {0, 1}},
               {"weights", {firstWeight, 1.0 - firstWeight}},
               {"meta", json::array({json{{"key", "old"}}, json{{"key", "new"}}})}};
  d["features"]["sticky"] = {{"defaultValue", -1}, {"rules", json::array({rule})}};
  return d;
}

TEST_F(FeatureFlagServiceTest, StickyAssignmentsOutliveTheServiceThroughThePreferences) {
  body = StickyDocument("2026-03-01T10:00:00Z", 1.0).dump();
  {
    auto first = Make();
    ASSERT_TRUE(Init(*first));
    // Reading the value is what makes the assignment; initialisation alone does not evaluate the
    // feature. The scope then ends the first service.
    EXPECT_EQ(first->GetFeatureValue<int>("sticky", -1), 0);
  }
  // The next run: the weights now send everybody to the other variation, but not this player.
  body = StickyDocument("2026-03-02T10:00:00Z", 0.0).dump();
  // A second store opened on the same file sees what was written to disk, not what the fixture's
  // store holds in memory.
  engine::prefs::PlayerPrefs reopened(dataDir.Path(), "prefs.json");
  EXPECT_TRUE(reopened.HasKey(std::string(PrefsStickyBucketService::kPrefix) + "id||device-hash"));
  auto second = Make();
  ASSERT_TRUE(Init(*second));
  // By weight alone this would be 1; the stored assignment keeps the player on 0.
  EXPECT_EQ(second->GetFeatureValue<int>("sticky", -1), 0);
}

}  // namespace
}  // namespace services::featureflags

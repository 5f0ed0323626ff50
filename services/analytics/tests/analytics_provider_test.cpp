/*
 * Runs the analytics and attribution providers against real SDK objects whose event logs lie in a
 * temporary folder, and checks what was written there as well as what was printed. The fixture
 * builds the SDKs and drives start-up by stepping frames; tests then report events or properties,
 * flush the SDK and parse its log file line by line. A fake hub stands in where only the calls
 * matter, as for the button reporter. The last test takes the provider from the dependency
 * container instead, with device facts from a fake source.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tasks/tasks.h"
#include "engine/testing/world_fixture.h"
#include "foundation/utilities/main_thread_dispatcher.h"
#include "services/analytics/analytics_reporter_for_button.h"
#include "services/analytics/apps_flyer_analytics_provider.h"
#include "services/analytics/apps_flyer_id_obtainer.h"
#include "services/analytics/firebase_analytics_provider.h"
#include "services/analytics/types.h"

namespace services::analytics {
namespace {

using Json = nlohmann::json;
namespace sdk = engine::sdk::analytics;

class AnalyticsTest : public engine::testing::WorldFixture {
 protected:
  // The dispatcher must be ready before a provider starts, because the instance id is delivered
  // through its queue. The two SDKs get separate preference files, so their stored ids cannot mix.
  AnalyticsTest() : prefs(dataDir.Path(), "ids.json"), attributionPrefs(dataDir.Path(), "attr.json") {
    foundation::utilities::MainThreadDispatcher::InitForRuntime();
    RegisterAnalyticsTypes();
  }

  std::shared_ptr<sdk::AnalyticsSdk> MakeSdk(sdk::DependencyStatus status = sdk::DependencyStatus::Available) {
    sdk::AnalyticsSdkOptions o;
    o.dataFolder = dataDir.Path();
    o.collector = {"", ""};
    o.prefs = &prefs;
    o.dependencyStatus = status;
    return std::make_shared<sdk::AnalyticsSdk>(o);
  }
  // Reachability is left unset on purpose of the default: DeviceFactsSource then answers with a
  // local network, which the provider sends as "wifi".
  std::shared_ptr<FirebaseAnalyticsProvider> MakeProvider(sdk::DependencyStatus s = sdk::DependencyStatus::Available) {
    DeviceFactsSource facts;
    facts.saltedDeviceId = [] { return std::string("salted-device-0123"); };
    facts.systemMemoryMegabytes = [] { return 3072; };
    return std::make_shared<FirebaseAnalyticsProvider>(MakeSdk(s), facts);
  }
  // Steps frames until the start-up task ends, with 10 as the bound, so a hang fails the test. A
  // failed ASSERT leaves this helper but not the test that called it.
  void Start(FirebaseAnalyticsProvider& p) {
    auto t = p.InitializeAsync();
    ASSERT_TRUE(FramesUntil([&] { return t.IsCompleted(); }, 10));
    // The id first completes a coroutine and then waits in the main-thread queue, so it can come
    // after the task itself is done.
    Frames(2);  // the instance id arrives a little later
  }
  // What reached the analytics SDK, as its event log holds it.
  std::vector<Json> Events(FirebaseAnalyticsProvider& p) {
    // Flushed first, so that events still held by the SDK are in the file when it is read.
    p.Sdk().Flush();
    std::vector<Json> out;
    std::istringstream in(engine::testing::ReadFile(p.Sdk().Sink().LogPath()));
    // The log holds one JSON object per line; a line that does not parse throws and fails the
    // test.
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
  }

  // The attribution SDK in this test's folder, offline.
  engine::sdk::attribution::AttributionSdkOptions AttributionOptions() {
    engine::sdk::attribution::AttributionSdkOptions o;
    o.dataFolder = dataDir.Path();
    o.collector = {"", ""};
    o.prefs = &attributionPrefs;
    return o;
  }

  // The SDK options carry raw pointers to these stores. Providers made inside a test body are
  // destroyed before the fixture, so the stores outlive them.
  engine::prefs::PlayerPrefs prefs;
  engine::prefs::PlayerPrefs attributionPrefs;
};

TEST_F(AnalyticsTest, EventNamesAreCleanedAndCutToTheServiceLimit) {
  auto p = MakeProvider();
  Start(*p);
  // The two lengths sit on either side of the limit: 39 must pass unchanged and 40 must lose one
  // character.
  const std::string name39(39, 'n'), name40(40, 'm');
  // The space turns into "_", the three Turkish letters into "gus", and the colon into "_" at
  // sending, which gives "Level_gus_1".
  p->ReportEvent("Level ğüş:1");
  p->ReportEvent(name39);
  p->ReportEvent(name40);
  // One code point is below the minimum of two, so four calls leave three events.
  p->ReportEvent("x");
  const auto events = Events(*p);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["name"], "Level_gus_1");
  EXPECT_EQ(events[1]["name"], name39);
  EXPECT_EQ(events[2]["name"], std::string(39, 'm'));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Event name too long: " + std::string(39, 'm')));
  // Exactly one message proves that the name of 39 characters was not treated as too long.
  EXPECT_EQ(log.CountContaining("Event name too long: "), 1);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "FirebaseAnalyticsProvider.ReportEvent: eventName is not valid"));
}

TEST_F(AnalyticsTest, ParametersAreTypedTrimmedAndEmptyOnesRemovedFromTheSendersOwnList) {
  auto p = MakeProvider();
  Start(*p);
  // Six entries, of which the empty and the missing string must go, leaving four. The strings of
  // 100 and 99 characters test both sides of the value limit.
  EventParameters params{{"long_text", AnalyticsEventParameter::FromString(std::string(100, 'v'))},
                         {"fits", AnalyticsEventParameter::FromString(std::string(99, 'w'))},
                         {"empty", AnalyticsEventParameter::FromString("")},
                         {"none", AnalyticsEventParameter::FromString(std::nullopt)},
                         {"count", AnalyticsEventParameter::FromInt(7)},
                         {"time", AnalyticsEventParameter::FromFloat(0.5f)}};
  // Passed by address, so the removal can be seen in this list afterwards.
  p->ReportEvent("screen_open", &params);
  EXPECT_EQ(params.size(), 4u) << "the caller's list loses its empty entries";
  EXPECT_TRUE(log.Contains("Removing event param empty since param is null or empty"));
  EXPECT_TRUE(log.Contains("Removing event param none since param is null or empty"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Event param value too long: " + std::string(99, 'v')));

  EventParameters onlyEmpty{{"screen_name", AnalyticsEventParameter::FromString("")}};
  // Its one entry is removed, so the provider takes the path without parameters and the event is
  // still sent.
  p->ReportEvent("screen_closed", &onlyEmpty);

  const auto events = Events(*p);
  ASSERT_EQ(events.size(), 2u);
  const Json& sent = events[0]["params"];
  EXPECT_EQ(sent["long_text"], std::string(99, 'v'));
  EXPECT_EQ(sent["fits"], std::string(99, 'w'));
  EXPECT_EQ(sent["count"], 7);
  // 0.5 is exact in binary, so widening the float to double leaves nothing to round and equality
  // holds.
  EXPECT_EQ(sent["time"], 0.5);
  EXPECT_FALSE(sent.contains("empty"));
  EXPECT_EQ(events[1]["name"], "screen_closed");
  EXPECT_TRUE(events[1]["params"].empty()) << "an event whose parameters all drop goes without them";
}

TEST_F(AnalyticsTest, EventsBeforeTheDependencyCheckAreDroppedNotQueued) {
  auto p = MakeProvider();
  p->ReportEvent("level_start");
  // A temporary list goes through the rvalue overload of the base interface, which forwards its
  // address. Together with the line above, both virtual overloads are refused, hence two messages.
  p->ReportEvent("level_start", EventParameters{{"race_id", AnalyticsEventParameter::FromString("r")}});
  EXPECT_EQ(log.CountContaining("FirebaseAnalyticsProvider.ReportEvent: Dependencies are not checked yet"), 2);
  Start(*p);
  // Read after start-up has finished, so an event that had been queued would show up here.
  EXPECT_TRUE(Events(*p).empty());
}

TEST_F(AnalyticsTest, UserPropertiesSetBeforeStartUpArriveOnceAfterItWithTheLaterValue) {
  auto p = MakeProvider();
  p->SetUserProperty("max_car", "car_01");
  p->SetUserProperty("max_car", "car_07");
  p->SetUserProperty("current_currency", "150");
  p->SetUserProperty(" ", "x");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "SetUserProperty:: name is null or empty. Event will not send"));
  // Four calls leave two entries: the second "max_car" overwrites the first, and the blank name is
  // refused.
  ASSERT_EQ(p->CachedUserProperties().size(), 2u);
  EXPECT_EQ(p->Sdk().UserPropertyWrites("max_car"), 0);

  Start(*p);
  EXPECT_TRUE(p->CachedUserProperties().empty());
  EXPECT_EQ(p->Sdk().UserProperty("max_car"), "car_07");
  // A single write shows that the replaced value "car_01" never went to the SDK.
  EXPECT_EQ(p->Sdk().UserPropertyWrites("max_car"), 1);
  EXPECT_EQ(p->Sdk().UserProperty("current_currency"), "150");
  EXPECT_EQ(p->Sdk().UserProperty("memory_size"), "3072");
  EXPECT_EQ(p->Sdk().UserProperty("network_conn_type"), "wifi");
  // Only its presence is checked, since the value depends on the build type and the environment.
  EXPECT_TRUE(p->Sdk().UserProperty("test_user").has_value());
  EXPECT_EQ(p->Sdk().UserProperty("fiba_id")->size(), 32u);
  EXPECT_EQ(p->Sdk().UserId(), "salted-device-0123");
  EXPECT_TRUE(log.Contains("Firebase initialized"));

  // Names and values past the service's limits are cut, and the cut is logged.
  p->SetUserProperty(std::string(30, 'p'), std::string(50, 'q'));
  // 30 characters are cut to the name limit of 24, and 50 to the value limit of 36.
  EXPECT_EQ(p->Sdk().UserProperty(std::string(24, 'p')), std::string(36, 'q'));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "User property name too long: " + std::string(24, 'p')));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "User property value too long"));

  // No identifier or property value ever reaches the log.
  for (const auto& e : log.Entries()) {
    // Covers the different paths into the log: the received id, the device id, a value that was
    // cached and a value that was cut.
    for (const std::string& secret : {*p->Sdk().UserProperty("fiba_id"), std::string("salted-device-0123"),
                                      std::string("car_07"), std::string(36, 'q')}) {
      EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
    }
  }
}

TEST_F(AnalyticsTest, AFailedDependencyCheckLeavesEventsFlowingAndPropertiesCached) {
  auto p = MakeProvider(sdk::DependencyStatus::UnavailableMissing);
  Start(*p);
  EXPECT_TRUE(p->InitializationFailed());
  EXPECT_FALSE(p->IsReady());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"));
  // The event goes out because the check has ended, though with a bad status; the property below
  // needs full initialization and therefore stays in the cache.
  p->ReportEvent("on_app_background");
  EXPECT_EQ(Events(*p).size(), 1u);
  p->SetUserProperty("max_level", "3");
  EXPECT_EQ(p->CachedUserProperties().size(), 1u);

  // The attribution id is then never copied, and the reason is said once.
  const auto o = AttributionOptions();
  auto attribution = std::make_shared<engine::sdk::attribution::AttributionSdk>(o);
  auto t = AppsFlyerIdObtainer::InitializeAsync(p, attribution);
  // Gives the obtainer time to notice the failed provider and end by itself; the task must be
  // complete before its messages are counted.
  Seconds(12);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(log.CountContaining("Could not send apps flyer id since firebase is initialized with error"), 1);
  EXPECT_FALSE(p->Sdk().UserProperty("mmp_id").has_value());
}

TEST_F(AnalyticsTest, AttributionIdReachesAnalyticsAndTheWaitForItIsBounded) {
  const auto o = AttributionOptions();
  auto attribution = std::make_shared<engine::sdk::attribution::AttributionSdk>(o);
  const std::string id = attribution->GetAttributionId();
  // A second SDK built from the same options shares the folder and the preferences, so it must
  // find the stored id instead of making a new one.
  EXPECT_EQ(engine::sdk::attribution::AttributionSdk(o).GetAttributionId(), id) << "made once, then kept";

  auto p = MakeProvider();
  Start(*p);
  auto copied = AppsFlyerIdObtainer::InitializeAsync(p, attribution);
  Seconds(6);
  ASSERT_TRUE(copied.IsCompleted());
  EXPECT_EQ(p->Sdk().UserProperty("mmp_id"), id);

  // Without an analytics provider that ever finishes, it gives up instead of polling forever.
  auto stranded = AppsFlyerIdObtainer::InitializeAsync(nullptr, attribution);
  // Computed from the obtainer's own constants plus one second, so the test still waits long
  // enough when they change.
  Seconds(AppsFlyerIdObtainer::kPollSeconds * AppsFlyerIdObtainer::kMaxPolls + 1);
  EXPECT_TRUE(stranded.IsCompleted());
  for (const auto& e : log.Entries()) EXPECT_EQ(e.message.find(id), std::string::npos) << e.message;
}

TEST_F(AnalyticsTest, AttributionEventsCarryNumbersAsText) {
  const auto o = AttributionOptions();
  AppsFlyerAnalyticsProvider provider(std::make_shared<engine::sdk::attribution::AttributionSdk>(o));
  provider.ReportEvent("complete_level10");
  provider.ReportEvent("buy_car3", EventParameters{{"n", AnalyticsEventParameter::FromLong(12)},
                                                   {"d", AnalyticsEventParameter::FromDouble(0.25)},
                                                   {"s", AnalyticsEventParameter::FromString("x")}});
  // An event without a name must leave no line, so three calls give two.
  provider.ReportEvent("");
  provider.Sdk().Flush();
  std::istringstream in(engine::testing::ReadFile(provider.Sdk().Sink().LogPath()));
  std::vector<Json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "complete_level10");
  // Numbers arrive as strings here, 12 as "12" and 0.25 as "0.25", whereas the Firebase provider
  // keeps them typed. This Json type compares objects without regard to key order.
  EXPECT_EQ(lines[1]["params"], (Json{{"n", "12"}, {"d", "0.25"}, {"s", "x"}}));
  EXPECT_TRUE(log.Contains("AppsflyerAnalyticsProvider ReportEvent: \ncomplete_level10"));
}

// The printed parameters and the revenue report keep the order they were given in.
TEST_F(AnalyticsTest, PrintedParametersAndAdRevenueKeepTheSendersOrder) {
  auto p = MakeProvider();
  Start(*p);
  // The names are deliberately not alphabetical: a container that sorts its keys would print
  // amount, mode, zone.
  EventParameters params{{"zone", AnalyticsEventParameter::FromString("z")},
                         {"amount", AnalyticsEventParameter::FromInt(3)},
                         {"mode", AnalyticsEventParameter::FromString("m")}};
  p->ReportEvent("car_bought", &params);
  EXPECT_TRUE(log.Contains("params: {\n  \"zone\": \"z\",\n  \"amount\": 3,\n  \"mode\": \"m\"\n}"));

  AppsFlyerAnalyticsProvider provider(std::make_shared<engine::sdk::attribution::AttributionSdk>(AttributionOptions()));
  // The same list can be used again, because no entry was empty and the first report removed
  // nothing.
  provider.ReportEvent("buy_car3", &params);
  EXPECT_TRUE(log.Contains(R"({"zone":"z","amount":"3","mode":"m"})"));
  engine::sdk::attribution::AdRevenue revenue;
  revenue.monetizationNetwork = "HouseAds";
  revenue.mediationNetwork = "ApplovinMax";
  revenue.revenue = 0.25;
  revenue.additionalParameters = {{"country", "DE"},
                                  {"ad_unit", "u"},
                                  {"ad_type_custom", "rewarded"},
                                  {"ad_type", "REWARDED"},
                                  {"placement", "fail_time"}};
  provider.Sdk().LogAdRevenue(revenue);
  provider.Sdk().Flush();
  // Searched as raw text, because parsing into Json would sort the keys and hide the order under
  // test. The additional parameters must follow the fixed fields in the order given above.
  const std::string lines = engine::testing::ReadFile(provider.Sdk().Sink().LogPath());
  EXPECT_NE(lines.find(R"({"name":"af_ad_revenue","params":{"monetization_network":"HouseAds",)"
                       R"("mediation_network":"ApplovinMax","currency":"USD","revenue":0.25,"country":"DE",)"
                       R"("ad_unit":"u","ad_type_custom":"rewarded","ad_type":"REWARDED","placement":"fail_time"}})"),
            std::string::npos)
      << lines;
}

TEST(AnalyticsEventParameter, FactoriesAndValueText) {
  // This test runs without the fixture, so it captures the log itself.
  engine::testing::LogCapture log;
  EXPECT_EQ(AnalyticsEventParameter::FromInt(7).ValueText(), "7");
  const auto half = AnalyticsEventParameter::FromFloat(0.5f);
  EXPECT_EQ(half.parameterType, ParameterType::DOUBLE);
  EXPECT_EQ(half.doubleValue, 0.5);
  EXPECT_EQ(half.longValue, 0);
  EXPECT_EQ(AnalyticsEventParameter::FromAny(std::any(std::int64_t{9})).parameterType, ParameterType::LONG);
  EXPECT_EQ(AnalyticsEventParameter::FromAny(std::any(std::string("s"))).ValueText(), "s");
  // A char is not among the accepted types. The result is a string parameter without a value, plus
  // an error, and the Firebase provider would drop such an entry before sending.
  const auto odd = AnalyticsEventParameter::FromAny(std::any('c'));
  EXPECT_EQ(odd.parameterType, ParameterType::STRING);
  EXPECT_FALSE(odd.stringValue.has_value());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Undefined Type: "));
}

// Records each event in call order and is ready from the start. The using declaration is needed
// because the overrides below would otherwise hide the inherited rvalue overload.
class FakeHub : public IAnalyticsHub {
 public:
  using IAnalyticsEventReporter::ReportEvent;
  const foundation::utilities::InfoLogger& Logger() const override { return logger; }
  void ReportEvent(const std::string& name) override { events.emplace_back(name, EventParameters{}); }
  void ReportEvent(const std::string& name, EventParameters* p) override {
    // Copied, since the pointer refers to a list the sender owns; null is recorded as an empty
    // list.
    events.emplace_back(name, p ? *p : EventParameters{});
  }
  bool IsReady() const override { return true; }
  engine::Task<> InitializeAsync() override { co_return; }
  void SetUserProperty(const std::string&, const std::string&) override {}
  foundation::utilities::InfoLogger logger{"Fake", "blue", false};
  std::vector<std::pair<std::string, EventParameters>> events;
};

TEST_F(AnalyticsTest, ButtonReporterSendsEachClickWithItsScreenUntilDestroyed) {
  auto hub = std::make_shared<FakeHub>();
  engine::GameObject* screen = engine::GameObject::Create("GarageScreen");
  engine::GameObject* go = engine::GameObject::Create("BuyButton");
  auto* button = go->AddComponent<engine::ui::Button>();
  auto* reporter = go->AddComponent<AnalyticsReporterForButton>();
  reporter->SetButton(engine::Ref<engine::ui::Button>(button));
  reporter->SetParentScreenObject(engine::Ref<engine::GameObject>(screen));
  reporter->SetAnalyticsHub(hub);
  Frames(1);
  button->onClick.Invoke();
  ASSERT_EQ(hub->events.size(), 1u);
  const auto& [name, params] = hub->events[0];
  EXPECT_EQ(name, "any_button_clicked");
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0].first, "button_name");
  EXPECT_EQ(params[0].second.stringValue, "BuyButton");
  // Only the type is checked for this entry, not its name or number.
  EXPECT_EQ(params[1].second.parameterType, ParameterType::DOUBLE);
  EXPECT_EQ(params[2].second.stringValue, "GarageScreen");

  engine::Object::Destroy(reporter);
  Frames(1);
  // The button still exists and is clicked again; the count staying at 1 shows that the destroyed
  // reporter no longer listens.
  button->onClick.Invoke();
  EXPECT_EQ(hub->events.size(), 1u);
}

}  // namespace
}  // namespace services::analytics

#include "engine/sdk/device/device_info.h"
#include "services/analytics/analytics_installer.h"

namespace services::analytics {
namespace {

TEST_F(AnalyticsTest, TheContainersProviderReadsTheDeviceFacts) {
  engine::sdk::device::DeviceFacts facts;
  facts.deviceUniqueIdentifier = "0123456789abcdef0123456789abcdef";
  facts.systemMemoryMB = 2048;
  facts.internetReachability = engine::sdk::device::NetworkReachability::ReachableViaCarrierDataNetwork;
  // Installed before the container is built, so the provider finds these facts when start-up asks
  // for memory and network.
  engine::sdk::device::DeviceInfo::SetSource(std::make_unique<engine::sdk::device::FakeDeviceInfoSource>(facts));
  engine::di::ContainerBuilder builder;
  InstallAnalyticsServices(builder);
  auto container = builder.Build();
  auto provider = container->Resolve<FirebaseAnalyticsProvider>();
  // Resolving the class and the interface must give one object; with two, start-up would ready one
  // while events went to the other. The cast makes both pointers the same type for the comparison.
  EXPECT_EQ(static_cast<IAnalyticsHub*>(provider.get()), container->Resolve<IAnalyticsHub>().get());
  Start(*provider);
  EXPECT_EQ(provider->Sdk().UserId(), facts.deviceUniqueIdentifier);
  EXPECT_EQ(provider->Sdk().UserProperty("memory_size"), "2048");
  // Carrier data differs from the "wifi" default, so this value can come only from the fake
  // source.
  EXPECT_EQ(provider->Sdk().UserProperty("network_conn_type"), "cellular");
}

}  // namespace
}  // namespace services::analytics

/*
 * Runs the event sink, and the SDK on top of it, against a local HTTP server and real files, then
 * compares the log with what the server received. The server's handlers record requests under a
 * mutex, which tests take before they look. Sending happens on a worker thread, so tests wait for
 * the sink to be idle first. Leaving an inner scope destroys the sink or SDK and stands for the
 * end of a run; a second one on the same folder plays the next run.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "engine/core/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/sdk/analytics/analytics_sdk.h"
#include "engine/testing/http/local_server.h"
#include "engine/testing/world_fixture.h"

namespace engine::sdk::analytics {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

// Parsing throws on a line that is not whole JSON, so a torn line fails the test; an empty file
// gives an empty list.
std::vector<Json> Lines(const std::filesystem::path& path) {
  std::vector<Json> out;
  std::istringstream in(engine::testing::ReadFile(path));
  for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
  return out;
}

class EventSinkTest : public engine::testing::WorldFixture {
 protected:
  EventSinkTest() {
    server.Routes().Post("/mp/collect", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      received.push_back(Json::parse(req.body));
      // The server hands the parameter back decoded, so tests compare it with the plain key.
      keys.push_back(req.get_param_value("api_secret"));
      // A 2xx status counts as accepted, which lets the sink remove the batch from its outbox.
      res.status = 204;
    });
    // Keeps the body as text, because parsing into Json sorts the keys and would hide the order
    // this route is there to check.
    server.Routes().Post("/raw", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      bodies.push_back(req.body);
      res.status = 204;
    });
    server.Start();
  }
  SinkOptions Options(const std::string& url, std::size_t batch = 2) {
    SinkOptions o;
    o.folder = dataDir.Path();
    o.name = "analytics";
    // The '&' is there on purpose: sent unencoded it would end the parameter, and the server would
    // see just "k".
    o.collector = {url, "k&y"};
    o.batchSize = batch;
    o.sendTimeout = 2s;
    return o;
  }

  engine::testing::LocalServer server;
  std::mutex mutex;
  std::vector<Json> received;
  std::vector<std::string> keys;
  std::vector<std::string> bodies;  // what "/raw" received, byte for byte
};

TEST_F(EventSinkTest, BatchesGoToTheLogAndToTheCollectorInMeasurementProtocolShape) {
  {
    EventSink sink(Options(server.Url("/mp/collect")));
    sink.SetAppInstanceId("inst");
    sink.SetUserId("user");
    sink.SetUserProperty("max_level", "4");
    sink.Add({{"name", "level_start"}, {"params", {{"race_id", "r1"}}}});
    EXPECT_TRUE(Lines(sink.LogPath()).empty()) << "a batch is written whole, when full";
    // The second event fills the batch of two, so Add() itself writes and sends without a call to
    // Flush().
    sink.Add({{"name", "screen_open"}, {"params", {{"time", 1.5}}}});
    ASSERT_TRUE(sink.WaitUntilIdle(5s));
    EXPECT_EQ(Lines(sink.LogPath()).size(), 2u);
    EXPECT_EQ(sink.PendingBatches(), 0u);
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(received.size(), 1u);
  const Json& batch = received[0];
  EXPECT_EQ(batch["app_instance_id"], "inst");
  EXPECT_EQ(batch["user_id"], "user");
  EXPECT_EQ(batch["user_properties"]["max_level"]["value"], "4");
  ASSERT_EQ(batch["events"].size(), 2u);
  EXPECT_EQ(batch["events"][0]["name"], "level_start");
  EXPECT_EQ(batch["events"][1]["params"]["time"], 1.5);
  EXPECT_EQ(keys[0], "k&y") << "the key travels URL-encoded";
}

TEST_F(EventSinkTest, BatchesAKilledOrOfflineRunLeftAreSentByTheNextRun) {
  {
    // Nothing listens on this port, so the connection fails and the batch has to stay in the
    // outbox.
    EventSink offline(Options("http://127.0.0.1:" + std::to_string(engine::testing::ClosedPort()) + "/mp/collect"));
    offline.Add({{"name", "a"}});
    offline.Add({{"name", "b"}});
    offline.Add({{"name", "c"}});
    ASSERT_TRUE(offline.WaitUntilIdle(5s));
    // With a batch size of two, "a" and "b" are one file on disk while "c" is still in memory.
    EXPECT_EQ(offline.PendingBatches(), 1u);
  }  // the last event is flushed on the way out and waits too
  // Nothing is added to this sink: it finds both files when it is built and starts sending by
  // itself.
  EventSink next(Options(server.Url("/mp/collect")));
  ASSERT_TRUE(next.WaitUntilIdle(5s));
  EXPECT_EQ(next.PendingBatches(), 0u);
  std::lock_guard lock(mutex);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0]["events"][0]["name"], "a") << "oldest first";
  EXPECT_EQ(received[1]["events"][0]["name"], "c");
}

TEST_F(EventSinkTest, ABrokenLastLineFromACrashIsCutAndNothingIsSentWithoutSettings) {
  const auto log = dataDir.Path() / "analytics_events.jsonl";
  engine::testing::WriteFile(log, "{\"name\":\"ok\"}\n{\"name\":\"to");
  SinkOptions o = Options("");
  // Options("") still carries a key; this clears both parts, the state of a run without any
  // settings.
  o.collector = {};
  {
    EventSink sink(o);
    sink.Add({{"name", "next"}});
    sink.Flush();
    // The folder is made only for a configured collector, so its absence shows that no batch was
    // ever prepared.
    EXPECT_FALSE(std::filesystem::exists(sink.OutboxPath()));
  }
  const auto lines = Lines(log);
  // The whole line "ok" survives, the torn one is gone, and "next" starts on a line of its own.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["name"], "next");
  std::lock_guard lock(mutex);
  EXPECT_TRUE(received.empty());
}

// Collectors and analysts read an event's parameters in the order the game sends them.
// Both event logs are in the data folder from the SDKs' start, and what is still queued when the
// app quits is written then.
TEST_F(EventSinkTest, TheLogIsThereFromTheStartAndAQuittingAppWritesWhatIsQueued) {
  engine::prefs::PlayerPrefs prefs(dataDir.Path(), "ids.json");
  AnalyticsSdkOptions o;
  o.dataFolder = dataDir.Path();
  o.prefs = &prefs;
  // Still alive when the log is read below, so the two lines must come from the quit handler and
  // not from the destructor.
  auto sdk = std::make_unique<AnalyticsSdk>(o);
  ASSERT_TRUE(std::filesystem::exists(sdk->Sink().LogPath()));
  EXPECT_TRUE(Lines(sdk->Sink().LogPath()).empty());
  sdk->LogEvent("level_start", {{"race_id", std::string("r1")}});
  sdk->LogEvent("level_end");
  EXPECT_TRUE(Lines(sdk->Sink().LogPath()).empty()) << "queued until the batch fills";
  engine::Application::Quit();
  const auto lines = Lines(dataDir.Path() / "analytics_events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "level_start");
  EXPECT_EQ(lines[1]["name"], "level_end");
  engine::Application::ClearQuitRequest();
}

TEST_F(EventSinkTest, ParametersKeepTheSendersOrderInTheLogAndTheBatch) {
  engine::prefs::PlayerPrefs prefs(dataDir.Path(), "ids.json");
  AnalyticsSdkOptions o;
  o.dataFolder = dataDir.Path();
  o.prefs = &prefs;
  o.collector = {server.Url("/raw"), "k"};
  // One event is a full batch, so the log and the request each hold exactly this event.
  o.batchSize = 1;
  {
    AnalyticsSdk sdk(o);
    sdk.LogEvent("level_start", {{"race_id", std::string("r1")},
                                 {"level_name", std::string("tutorial")},
                                 {"attempt", std::int64_t{2}},
                                 {"battery", 0.5}});
    ASSERT_TRUE(sdk.Sink().WaitUntilIdle(5s));
  }
  const std::string expected =
      R"({"name":"level_start","params":{"race_id":"r1","level_name":"tutorial","attempt":2,"battery":0.5}})";
  // Compared as text: with parsed objects, parameters in another order would pass as equal.
  EXPECT_EQ(engine::testing::ReadFile(dataDir.Path() / "analytics_events.jsonl"), expected + "\n");
  std::lock_guard lock(mutex);
  ASSERT_EQ(bodies.size(), 1u);
  // The batch must hold the very same text as the log line, so both outputs keep the order.
  EXPECT_NE(bodies[0].find(R"("events":[)" + expected + "]"), std::string::npos) << bodies[0];
}

TEST_F(EventSinkTest, InstanceIdIsMadeOnceAndKept) {
  engine::prefs::PlayerPrefs prefs(dataDir.Path(), "ids.json");
  AnalyticsSdkOptions o;
  o.dataFolder = dataDir.Path();
  o.prefs = &prefs;
  std::string first;
  {
    AnalyticsSdk sdk(o);
    auto t = sdk.GetAnalyticsInstanceIdAsync();
    first = t.Result();
  }
  // A second store opened on the same file: the id can match only if the first SDK saved it to
  // disk.
  engine::prefs::PlayerPrefs reopened(dataDir.Path(), "ids.json");
  o.prefs = &reopened;
  AnalyticsSdk again(o);
  auto t = again.GetAnalyticsInstanceIdAsync();
  EXPECT_EQ(t.Result(), first);
  EXPECT_EQ(first.size(), 32u);

  // Queued events reach the log when the app is paused, not only when a batch fills.
  again.LogEvent("on_app_background", {{"n", std::int64_t{3}}, {"x", 0.5}, {"s", std::string("t")}});
  EXPECT_TRUE(Lines(again.Sink().LogPath()).empty());
  engine::Application::NotifyPause(true);
  const auto lines = Lines(again.Sink().LogPath());
  ASSERT_EQ(lines.size(), 1u);
  // This comparison ignores parameter order and checks that integer, fraction and text each arrive
  // with their value.
  EXPECT_EQ(lines[0]["params"], (Json{{"n", 3}, {"x", 0.5}, {"s", "t"}}));
}

}  // namespace
}  // namespace engine::sdk::analytics

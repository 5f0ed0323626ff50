#pragma once
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::sdk::analytics {

// Where a batch goes besides the local log. Both parts come from settings or the environment;
// without both nothing is sent anywhere.
struct CollectorSettings {
  std::string endpoint;  // the collector's full URL (http or https)
  std::string key;       // sent as the "api_secret" query parameter, as the Measurement Protocol asks

  [[nodiscard]] bool IsConfigured() const { return !endpoint.empty() && !key.empty(); }
  // Reads the two variables; a missing one leaves its part empty.
  static CollectorSettings FromEnvironment(const char* endpointVariable, const char* keyVariable);
};

struct SinkOptions {
  std::filesystem::path folder;  // the data folder
  std::string name;              // names the log file "<name>_events.jsonl" and the outbox "<name>_outbox"
  CollectorSettings collector;
  std::size_t batchSize = 20;
  std::chrono::milliseconds sendTimeout{10000};
};

// Appends events, a batch at a time, to a log file (one JSON object a line) and, with a collector
// configured, sends each batch in the Measurement Protocol's JSON shape from a worker thread.
// A batch is on disk before it is sent and removed only once the collector took it, so batches a
// killed run left behind go out with the next run. Main thread, except the sender.
class EventSink {
 public:
  explicit EventSink(SinkOptions options);
  ~EventSink();
  EventSink(const EventSink&) = delete;
  EventSink& operator=(const EventSink&) = delete;

  // The identity every later batch carries.
  void SetAppInstanceId(std::string id);
  void SetUserId(std::string id);
  void SetUserProperty(const std::string& name, const std::string& value);

  // Queues {"name", "params"}; a full batch is flushed at once. Members keep the order they were
  // added in: collectors and analysts read parameters in the sender's order.
  void Add(nlohmann::ordered_json event);
  // Writes the queued events out and wakes the sender.
  void Flush();
  // Blocks until the sender has nothing left it can send, or the time is up; true when idle.
  bool WaitUntilIdle(std::chrono::milliseconds limit);

  [[nodiscard]] std::filesystem::path LogPath() const;
  [[nodiscard]] std::filesystem::path OutboxPath() const;
  [[nodiscard]] std::size_t PendingBatches() const;

 private:
  void RepairLog();
  void SendLoop();
  bool SendOne(const std::filesystem::path& file);

  SinkOptions _options;
  std::vector<nlohmann::ordered_json> _queue;
  std::string _appInstanceId;
  std::string _userId;
  nlohmann::ordered_json _userProperties = nlohmann::ordered_json::object();
  std::uint64_t _sequence = 0;

  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  bool _work = false;
  bool _busy = false;
  bool _stop = false;
  std::thread _sender;
};

}  // namespace engine::sdk::analytics

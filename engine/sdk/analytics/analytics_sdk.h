#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/event.h"
#include "engine/sdk/analytics/event_sink.h"
#include "engine/tasks/task.h"

namespace engine::prefs {
class IPlayerPrefs;
}

namespace engine::sdk::analytics {

// The outcome of the SDK's dependency check, named as the vendor names them.
enum class DependencyStatus : std::uint8_t {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
[[nodiscard]] std::string_view ToString(DependencyStatus status);

using ParameterValue = std::variant<std::int64_t, double, std::string>;
using Parameters = std::vector<std::pair<std::string, ParameterValue>>;

struct AnalyticsSdkOptions {
  std::filesystem::path dataFolder;  // empty: Application::PersistentDataPath()
  CollectorSettings collector;       // empty: GAME_ANALYTICS_ENDPOINT / GAME_ANALYTICS_KEY
  // What the dependency check reports; a desktop has everything it needs.
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  std::size_t batchSize = 20;
  // The store the app instance id is kept in; null: the shared preferences store.
  engine::prefs::IPlayerPrefs* prefs = nullptr;
};

// Keeps the last lines given to the crash reporter and writes non-fatal reports with them to
// the event log. A crash on request happens only in development builds.
class CrashReporter {
 public:
  explicit CrashReporter(EventSink& sink) : _sink(sink) {}
  void SetCollectionEnabled(bool enabled) { _enabled = enabled; }
  void SetReportUncaughtExceptionsAsFatal(bool fatal) { _fatal = fatal; }
  [[nodiscard]] bool CollectionEnabled() const { return _enabled; }
  [[nodiscard]] bool ReportsUncaughtExceptionsAsFatal() const { return _fatal; }
  void Log(std::string_view message);
  void LogException(const std::exception& error);
  // Ends the process in development builds (to test the reporter); does nothing in a release
  // package.
  void Crash();

 private:
  EventSink& _sink;
  std::deque<std::string> _lines;
  bool _enabled = false;
  bool _fatal = false;
};

// The analytics SDK as the game calls it: events with typed parameters, user properties, user id,
// app instance id, and the crash reporter. Events go to the local event log and, when configured,
// to the collector. Main thread.
class AnalyticsSdk {
 public:
  explicit AnalyticsSdk(AnalyticsSdkOptions options = {});
  ~AnalyticsSdk();

  // Checks (and would fix) what the SDK needs; the status arrives on the main thread.
  [[nodiscard]] Task<DependencyStatus> CheckAndFixDependenciesAsync();

  void SetAnalyticsCollectionEnabled(bool enabled) { _collecting = enabled; }
  void SetSessionTimeoutDuration(std::chrono::minutes timeout) { _sessionTimeout = timeout; }
  [[nodiscard]] bool CollectionEnabled() const { return _collecting; }
  [[nodiscard]] std::chrono::minutes SessionTimeout() const { return _sessionTimeout; }

  // Made once and kept in preferences; arrives on the main thread.
  [[nodiscard]] Task<std::string> GetAnalyticsInstanceIdAsync();
  void SetUserId(std::string id);
  void SetUserProperty(const std::string& name, const std::string& value);
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const Parameters& parameters);
  // Writes what is queued now (the SDK also does when a batch is full and when it goes).
  void Flush() { _sink.Flush(); }

  // What the SDK holds: the last value of a user property and how often it was set.
  [[nodiscard]] std::optional<std::string> UserProperty(const std::string& name) const;
  [[nodiscard]] int UserPropertyWrites(const std::string& name) const;
  [[nodiscard]] const std::string& UserId() const { return _userId; }

  [[nodiscard]] CrashReporter& Crashlytics() { return _crash; }
  [[nodiscard]] EventSink& Sink() { return _sink; }

 private:
  std::string InstanceId();

  AnalyticsSdkOptions _options;
  EventSink _sink;
  CrashReporter _crash;
  bool _collecting = true;
  // A paused or closing app may not come back: what is queued goes out then.
  Subscription _onPause;
  Subscription _onQuit;
  std::string _userId;
  std::map<std::string, std::pair<std::string, int>> _userProperties;
  std::chrono::minutes _sessionTimeout{30};
};

// A fresh random identifier: 32 lowercase hexadecimal digits.
[[nodiscard]] std::string NewIdentifier();

}  // namespace engine::sdk::analytics

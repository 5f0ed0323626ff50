/*
 * Turns the game's analytics calls into JSON events and hands them to one sink, which the crash
 * reporter shares. Construction fills in missing options, builds the sink from them, gives it the
 * app instance id and hooks pause and quit. Events wait in the sink until a batch is full, and are
 * also flushed on pause, on quit, after an exception report and on destruction.
 */
#include "engine/sdk/analytics/analytics_sdk.h"

#include <cstdlib>
#include <random>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace engine::sdk::analytics {

namespace {

constexpr const char* kInstanceIdKey = "analytics.app_instance_id";
constexpr std::size_t kCrashLines = 64;

// Fills the gaps in the caller's options in place, so the SDK's own copy ends up with the folder
// and collector really used.
SinkOptions MakeSinkOptions(AnalyticsSdkOptions& options) {
  if (options.dataFolder.empty()) options.dataFolder = Application::PersistentDataPath();
  // The pair is replaced as a whole: an endpoint given without a key is dropped, and both parts
  // are read from the environment.
  if (!options.collector.IsConfigured()) {
    options.collector = CollectorSettings::FromEnvironment("GAME_ANALYTICS_ENDPOINT", "GAME_ANALYTICS_KEY");
  }
  SinkOptions sink;
  sink.folder = options.dataFolder;
  sink.name = "analytics";
  sink.collector = options.collector;
  sink.batchSize = options.batchSize;
  return sink;
}

// Keeps the type held by the variant: an integer 2 is written as 2, a double as 0.5, a string in
// quotes.
nlohmann::ordered_json ToJson(const ParameterValue& value) {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

}  // namespace

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "UnavailableOther";
}

std::string NewIdentifier() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id;
  // Both ends of the range are included, so the index runs from 0 to 15; 32 digits of four bits
  // make 128 bits.
  for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[digit(device)];
  return id;
}

void CrashReporter::Log(std::string_view message) {
  // Lines given while collection is off are dropped, not kept for later.
  if (!_enabled) return;
  _lines.emplace_back(message);
  while (_lines.size() > kCrashLines) _lines.pop_front();
}

// The report carries the kept lines, oldest first. They are not cleared, so a second report
// repeats those still held.
void CrashReporter::LogException(const std::exception& error) {
  if (!_enabled) return;
  nlohmann::ordered_json report = {{"name", "_non_fatal"},
                                   {"params", {{"message", error.what()}, {"log", nlohmann::ordered_json(_lines)}}}};
  _sink.Add(std::move(report));
  _sink.Flush();
}

void CrashReporter::Crash() {
  if (!Application::IsDevelopmentBuild()) return;
  // abort() runs no destructors, so the queue has to be written before it.
  _sink.Flush();
  std::abort();
}

// The members are built in their declared order: the options must be there before the sink reads
// them, and the sink before the crash reporter takes a reference to it.
AnalyticsSdk::AnalyticsSdk(AnalyticsSdkOptions options)
    : _options(std::move(options)), _sink(MakeSinkOptions(_options)), _crash(_sink) {
  _sink.SetAppInstanceId(InstanceId());
  _onPause = Application::OnApplicationPause().SubscribeScoped([this](bool paused) {
    if (paused) _sink.Flush();
  });
  _onQuit = Application::OnQuitting().SubscribeScoped([this] { _sink.Flush(); });
}

AnalyticsSdk::~AnalyticsSdk() { _sink.Flush(); }

Task<DependencyStatus> AnalyticsSdk::CheckAndFixDependenciesAsync() { co_return _options.dependencyStatus; }

std::string AnalyticsSdk::InstanceId() {
  engine::prefs::IPlayerPrefs& prefs = _options.prefs ? *_options.prefs : engine::prefs::PlayerPrefs::Shared();
  std::string id = prefs.GetString(kInstanceIdKey);
  if (id.empty()) {
    id = NewIdentifier();
    // Saved at once, so the next run finds the same id even if this one ends abruptly.
    prefs.SetString(kInstanceIdKey, id);
    prefs.Save();
  }
  return id;
}

Task<std::string> AnalyticsSdk::GetAnalyticsInstanceIdAsync() { co_return InstanceId(); }

void AnalyticsSdk::SetUserId(std::string id) {
  // Copied first and moved second; the other way round the local copy could end up empty.
  _userId = id;
  _sink.SetUserId(std::move(id));
}

void AnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
  // The first write creates the entry with a count of 0, which then becomes 1. Writing the same
  // value again still counts.
  auto& held = _userProperties[name];
  held.first = value;
  ++held.second;
  _sink.SetUserProperty(name, value);
}

std::optional<std::string> AnalyticsSdk::UserProperty(const std::string& name) const {
  const auto it = _userProperties.find(name);
  return it == _userProperties.end() ? std::nullopt : std::optional<std::string>(it->second.first);
}

int AnalyticsSdk::UserPropertyWrites(const std::string& name) const {
  const auto it = _userProperties.find(name);
  return it == _userProperties.end() ? 0 : it->second.second;
}

void AnalyticsSdk::LogEvent(const std::string& name) { LogEvent(name, {}); }

void AnalyticsSdk::LogEvent(const std::string& name, const Parameters& parameters) {
  if (!_collecting) return;
  // Starts as an object, so an event without parameters carries {} and not null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // The ordered type keeps the order given; a repeated key stays in its first place and takes the
  // last value.
  for (const auto& [key, value] : parameters) params[key] = ToJson(value);
  _sink.Add({{"name", name}, {"params", std::move(params)}});
}

}  // namespace engine::sdk::analytics

/*
 * Starts the Firebase analytics SDK, then hands it events and user properties after cleaning them
 * to the service's limits. Start-up opens two separate gates: events wait for the dependency check
 * to end, whatever its result, while user properties wait for full initialization and sit in a
 * cache until then. Events that come too early are dropped. The instance id arrives through a
 * detached coroutine and a main-thread callback, both tied to a shared flag that the destructor
 * clears. SDK calls for events and properties are wrapped, so a std::exception from them is logged
 * instead of reaching the caller.
 */
#include "services/analytics/firebase_analytics_provider.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "foundation/containers/game_environment.h"
#include "foundation/utilities/main_thread_dispatcher.h"

namespace services::analytics {

namespace sdk = engine::sdk::analytics;

namespace {

// User property values can identify the player: log lines name the property, never the value.
constexpr const char* kHidden = "<hidden>";

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The search resumes behind the inserted text, so a replacement is never scanned again. The
// pattern must not be empty, since an empty one matches at every position.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// In the sender's order, as the SDK gets them.
nlohmann::ordered_json ParametersJson(const EventParameters& parameters) {
  // Starts as an object, so an empty list prints as {} and not as null. A repeated name keeps its
  // first place and takes the later value.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [name, p] : parameters) {
    switch (p.parameterType) {
      case ParameterType::LONG: j[name] = p.longValue; break;
      case ParameterType::DOUBLE: j[name] = p.doubleValue; break;
      case ParameterType::STRING:
        j[name] = p.stringValue ? nlohmann::ordered_json(*p.stringValue) : nlohmann::ordered_json();
        break;
    }
  }
  return j;
}

std::string Indented(const nlohmann::ordered_json& j) {
  // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw,
  // and a log line would be lost over one bad byte.
  return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::shared_ptr<sdk::AnalyticsSdk> SdkFrom(engine::di::IObjectResolver& resolver) {
  auto made = resolver.TryResolve<sdk::AnalyticsSdk>();
  return made ? made : std::make_shared<sdk::AnalyticsSdk>();
}

DeviceFactsSource FactsFrom(engine::di::IObjectResolver& resolver) {
  auto facts = resolver.TryResolve<DeviceFactsSource>();
  return facts ? *facts : DeviceFactsFromDeviceInfo();
}

}  // namespace

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the bytes that are not of that form
// counts code points: "ğ" is two bytes and counts as 1.
std::size_t CodePointCount(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Cuts where the code point after the last wanted one begins, so no character is split. For "ağb"
// and a count of 2, the "b" at byte 3 finds two already seen, and bytes 0 to 2 are returned.
// Shorter text comes back whole.
std::string FirstCodePoints(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == count) return std::string(text.substr(0, i));
      ++seen;
    }
  }
  return std::string(text);
}

FirebaseAnalyticsProvider::FirebaseAnalyticsProvider(std::shared_ptr<sdk::AnalyticsSdk> sdkInstance,
                                                     DeviceFactsSource facts)
    : _sdk(std::move(sdkInstance)), _facts(std::move(facts)) {
  // The other methods dereference the SDK without a check, so a null argument is replaced here.
  if (!_sdk) _sdk = std::make_shared<sdk::AnalyticsSdk>();
}

FirebaseAnalyticsProvider::FirebaseAnalyticsProvider(engine::di::IObjectResolver& resolver)
    : FirebaseAnalyticsProvider(SdkFrom(resolver), FactsFrom(resolver)) {}

// Pending callbacks hold this flag weakly and test its value too, so one that has already locked
// it still sees that the provider is gone.
FirebaseAnalyticsProvider::~FirebaseAnalyticsProvider() { *_alive = false; }

engine::Task<> FirebaseAnalyticsProvider::InitializeAsync() {
  try {
    const sdk::DependencyStatus status = co_await _sdk->CheckAndFixDependenciesAsync();
    // Set before the status is examined: ReportEvent tests this flag, not isInitialized, so events
    // still go out after a check that ended badly.
    dependenciesChecked = true;
    _logger.Log("Dependencies checked. Status: " + std::string(sdk::ToString(status)));
    if (status != sdk::DependencyStatus::Available) {
      _logger.Log("Could not resolve all Firebase dependencies: " + std::string(sdk::ToString(status)),
                  engine::LogType::Error);
      isInitialized = false;
      initializationFailed = true;
      co_return;
    }
    _sdk->Crashlytics().SetCollectionEnabled(true);
    _sdk->Crashlytics().SetReportUncaughtExceptionsAsFatal(true);
    _sdk->SetAnalyticsCollectionEnabled(true);
    _sdk->SetSessionTimeoutDuration(std::chrono::minutes(30));

    // The awaited check may resume on another thread; the flags and the property cache below
    // belong to the main thread.
    co_await engine::SwitchToMainThread();
    // Must come before the property calls below, because SetUserProperty puts values in the cache
    // while this is false.
    isInitialized = true;
    initializationFailed = false;
    _logger.Log("Firebase initialized");

    // Not awaited: the id arrives when the SDK has it.
    [](FirebaseAnalyticsProvider* self, std::weak_ptr<bool> alive,
       std::shared_ptr<sdk::AnalyticsSdk> keep) -> engine::Task<> {
      // The coroutine outlives the full expression that creates its lambda, so what it needs comes
      // in as parameters, which are copied into its frame; captures would die with the temporary
      // lambda. The shared pointer keeps the SDK alive across the wait, and the flag tells whether
      // the provider still exists.
      const std::string id = co_await keep->GetAnalyticsInstanceIdAsync();
      if (auto a = alive.lock(); a && *a) self->OnAnalyticsInstanceIdReceived(id);
    }(this, _alive, _sdk)
                                                       .Forget();

    // Goes before the provider's own properties, so a cached value under one of those names is
    // written first and the measured one after it.
    SendCachedUserProperties();

    SetUserProperty("memory_size", std::to_string(_facts.SystemMemoryMegabytes()));
    const NetworkReachability reach = _facts.Reachability();
    SetUserProperty("network_conn_type", reach == NetworkReachability::ReachableViaCarrierDataNetwork ? "cellular"
                                         : reach == NetworkReachability::ReachableViaLocalAreaNetwork
                                             ? "wifi"
                                             : "no_connection");
    // Either condition is enough: a debug build, or a release build pointed at the Development
    // environment.
    const bool testUser =
        engine::Application::IsDebugBuild() || foundation::containers::GameEnvironment::CurrentEnvironment() ==
                                                   foundation::containers::GameEnvironmentType::Development;
    SetUserProperty("test_user", testUser ? "1" : "0");
  } catch (const std::exception& e) {
    _logger.Log(std::string("Firebase initialization failed: ") + e.what(), engine::LogType::Error);
    // An exception can also come after the flag was set, for instance from a device fact. Taking
    // it back sends later properties to the cache again.
    isInitialized = false;
    initializationFailed = true;
  }
}

// Shared by the direct and the cached path; exceptions pass to those callers, which log them. The
// name is cut first, so the message about the value shows the name as sent. Names that agree in
// their first 24 code points end up as the same property.
void FirebaseAnalyticsProvider::SetInSdk(const std::string& rawName, const std::string& rawValue) {
  std::string name = rawName;
  std::string value = rawValue;
  if (CodePointCount(name) > kMaxUserPropertyNameLength) {
    name = FirstCodePoints(name, kMaxUserPropertyNameLength);
    _logger.Log("User property name too long: " + name, engine::LogType::Error);
  }
  if (CodePointCount(value) > kMaxUserPropertyValueLength) {
    value = FirstCodePoints(value, kMaxUserPropertyValueLength);
    _logger.Log("User property value too long for " + name + "; cut to " + std::to_string(kMaxUserPropertyValueLength) +
                    " characters",
                engine::LogType::Error);
  }
  _sdk->SetUserProperty(name, value);
}

void FirebaseAnalyticsProvider::SetUserProperty(const std::string& name, const std::string& value) {
  if (IsBlank(name)) {
    _logger.Log("SetUserProperty:: name is null or empty. Event will not send", engine::LogType::Error);
    return;
  }
  // A blank value is reported but still goes on, unlike a blank name.
  if (IsBlank(value)) {
    _logger.Log("SetUserProperty:: property is null or empty. Event will send still", engine::LogType::Error);
  }
  if (!isInitialized) {
    // The full name is compared here, before any cut, and an entry that is found keeps its place
    // in the sending order.
    auto it = std::find_if(cachedUserProperties.begin(), cachedUserProperties.end(),
                           [&](const auto& p) { return p.first == name; });
    if (it != cachedUserProperties.end()) it->second = value;
    else cachedUserProperties.emplace_back(name, value);
    _logger.Log("Firebase not initialized. Caching user property: " + name + " = " + kHidden);
    return;
  }
  try {
    _logger.Log("Set firebase user property. " + name + ": " + kHidden);
    SetInSdk(name, value);
  } catch (const std::exception& e) {
    _logger.Log(e.what(), engine::LogType::Error);
  }
}

// One property that fails is logged and the others still go; the cache is emptied either way.
void FirebaseAnalyticsProvider::SendCachedUserProperties() {
  if (cachedUserProperties.empty()) return;
  _logger.Log("Processing cached user properties...");
  // Taken out of the member first, so the cache is already empty while the SDK is being called.
  auto pending = std::move(cachedUserProperties);
  cachedUserProperties.clear();
  for (const auto& [name, value] : pending) {
    try {
      SetInSdk(name, value);
      _logger.Log("Sent cached property: " + name + " = " + kHidden);
    } catch (const std::exception& e) {
      _logger.Log("Could not send cached property " + name + ": " + e.what(), engine::LogType::Error);
    }
  }
}

void FirebaseAnalyticsProvider::OnAnalyticsInstanceIdReceived(const std::string& id) {
  try {
    std::weak_ptr<bool> alive = _alive;
    foundation::utilities::MainThreadDispatcher::Enqueue([this, alive, id] {
      // Checked a second time, since the provider can be destroyed between the queueing of this
      // callback and its run; the raw this pointer may be used only after the test passes.
      if (auto a = alive.lock(); !a || !*a) return;
      _logger.Log("Firebase Instance ID received");
      SetUserProperty("fiba_id", id);
      const std::string deviceId = _facts.DeviceId();
      // An unknown device leaves the SDK's user id untouched rather than setting it to an empty
      // one.
      if (!deviceId.empty()) _sdk->SetUserId(deviceId);
    });
  } catch (const std::exception& e) {
    _logger.Log(e.what(), engine::LogType::Error);
  }
}

// Serves event names and parameter names alike. Each replacement swaps one code point for one, so
// the length test afterwards sees the sender's own length. "Level ğüş:1" becomes "Level_gus:1";
// the colon stays, and the event paths replace it just before sending.
std::string FirebaseAnalyticsProvider::SanitizeEventName(const std::string& text) const {
  std::string out = ReplaceAll(text, " ", "_");
  static const std::pair<const char*, const char*> kLetters[] = {{"ş", "s"}, {"Ş", "S"}, {"ç", "c"}, {"Ç", "C"},
                                                                 {"ğ", "g"}, {"Ğ", "G"}, {"ı", "i"}, {"İ", "I"},
                                                                 {"ö", "o"}, {"Ö", "O"}, {"ü", "u"}, {"Ü", "U"}};
  for (const auto& [from, to] : kLetters) out = ReplaceAll(std::move(out), from, to);
  if (CodePointCount(out) > kMaxEventNameLength) {
    out = FirstCodePoints(out, kMaxEventNameLength);
    _logger.Log("Event name too long: " + out, engine::LogType::Error);
  }
  return out;
}

std::optional<std::string> FirebaseAnalyticsProvider::TrimParameterValue(const std::optional<std::string>& text) const {
  // A missing value passes through as missing, and 99 code points still fit.
  if (!text || CodePointCount(*text) <= kMaxParameterValueLength) return text;
  std::string cut = FirstCodePoints(*text, kMaxParameterValueLength);
  _logger.Log("Event param value too long: " + cut, engine::LogType::Error);
  return cut;
}

void FirebaseAnalyticsProvider::ReportEvent(const std::string& name) {
  try {
    if (CodePointCount(name) < 2) {
      _logger.Log("FirebaseAnalyticsProvider.ReportEvent: eventName is not valid", engine::LogType::Error);
      return;
    }
    if (!dependenciesChecked) {
      _logger.Log("FirebaseAnalyticsProvider.ReportEvent: Dependencies are not checked yet", engine::LogType::Error);
      return;
    }
    std::string clean = SanitizeEventName(name);
    if (CodePointCount(clean) < 2) return;
    _logger.Log("FirebaseAnalyticsProvider.ReportEvent: \n" + clean);
    // In the editor the event ends as a log line and does not reach the SDK.
    if (engine::Application::IsEditor()) return;
    _sdk->LogEvent(ReplaceAll(std::move(clean), ":", "_"));
  } catch (const std::exception& e) {
    _logger.Log(std::string("FirebaseAnalyticsProvider.ReportEvent: ") + e.what(), engine::LogType::Error);
  }
}

void FirebaseAnalyticsProvider::ReportEvent(const std::string& name, EventParameters* parameters) {
  if (CodePointCount(name) < 2) return;
  if (!dependenciesChecked) {
    _logger.Log("FirebaseAnalyticsProvider.ReportEvent: Dependencies are not checked yet", engine::LogType::Error);
    return;
  }
  if (parameters) {
    // Works on the caller's own list, so the entries are gone for the caller too. Numbers are kept
    // even when zero; a string needs at least one character.
    std::erase_if(*parameters, [this](const auto& entry) {
      const auto& [key, p] = entry;
      const bool drop =
          key.empty() || (p.parameterType == ParameterType::STRING && (!p.stringValue || p.stringValue->empty()));
      if (drop) _logger.Log("Removing event param " + key + " since param is null or empty");
      return drop;
    });
  }
  // Falls back to the overload without parameters with the raw name, which cleans it itself, so a
  // name that is too long is logged once.
  if (!parameters || parameters->empty()) {
    ReportEvent(name);
    return;
  }
  std::string clean;
  try {
    clean = SanitizeEventName(name);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("ReportEvent.ReportEvent0: ") + e.what());
    return;
  }
  if (CodePointCount(clean) < 2) return;
  if (engine::Application::IsEditor()) {
    _logger.Log("FirebaseAnalyticsProvider.ReportEventWithParam: \n" + clean +
                "\nparams: " + Indented(ParametersJson(*parameters)));
    return;
  }
  clean = ReplaceAll(std::move(clean), ":", "_");
  try {
    sdk::Parameters out;
    // Numbers keep their type on the way to the SDK, and only strings are cut. The copies go into
    // a separate list, so the caller's remaining entries are not changed.
    for (const auto& [key, p] : *parameters) {
      std::string paramName = SanitizeEventName(key);
      if (paramName.empty()) {
        out.emplace_back("_NAN_", p.ValueText().value_or("").empty() ? std::string("_NAN_") : *p.ValueText());
        continue;
      }
      switch (p.parameterType) {
        case ParameterType::STRING: out.emplace_back(paramName, TrimParameterValue(p.stringValue).value_or("")); break;
        case ParameterType::DOUBLE: out.emplace_back(paramName, p.doubleValue); break;
        case ParameterType::LONG: out.emplace_back(paramName, p.longValue); break;
      }
    }
    _sdk->LogEvent(clean, out);
  } catch (const std::exception& e) {
    _logger.Log(std::string("FirebaseAnalyticsProvider.ReportEvent.FirebaseAnalytics: ") + e.what(),
                engine::LogType::Error);
  }
  try {
    // Prints the caller's list, so names and values appear here as they were before cleaning and
    // cutting.
    _logger.Log("FirebaseAnalyticsProvider.SendEventWithParam: \n" + clean +
                "\nparams: " + Indented(ParametersJson(*parameters)));
  } catch (const std::exception& e) {
    _logger.Log(std::string("FirebaseAnalyticsProvider.ReportEvent.ReportEvent2: ") + e.what(), engine::LogType::Error);
  }
}

}  // namespace services::analytics

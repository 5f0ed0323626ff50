#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace services::contracts {

// One typed value of an analytics event.
struct EventParameter {
  enum class Kind : std::int32_t { Long = 0, Double = 1, String = 2 };
  Kind kind = Kind::String;
  std::int64_t longValue = 0;
  double doubleValue = 0;
  std::string stringValue;

  static EventParameter FromLong(std::int64_t v) { return {Kind::Long, v, 0, {}}; }
  static EventParameter FromDouble(double v) { return {Kind::Double, 0, v, {}}; }
  static EventParameter FromString(std::string v) { return {Kind::String, 0, 0, std::move(v)}; }
  bool operator==(const EventParameter&) const = default;
};

// Parameters in the order the sender adds them.
using EventParameters = std::vector<std::pair<std::string, EventParameter>>;

// Where the services send their analytics events. The analytics hub meets it through an adapter
// registered in the main scope; a service that finds none skips its event.
class IEventSink {
 public:
  virtual ~IEventSink() = default;
  virtual void ReportEvent(const std::string& name, EventParameters parameters) = 0;
  // A user property ("max_car", "current_currency", "max_level").
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// Keeps what it was sent, for tests and the debug tools.
class RecordingEventSink final : public IEventSink {
 public:
  struct Sent {
    std::string name;
    EventParameters parameters;
  };
  void ReportEvent(const std::string& name, EventParameters parameters) override {
    sent.push_back({name, std::move(parameters)});
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    properties.emplace_back(name, value);
  }
  [[nodiscard]] int Count(const std::string& name) const {
    int n = 0;
    for (const auto& s : sent) n += s.name == name ? 1 : 0;
    return n;
  }
  [[nodiscard]] const Sent* Last(const std::string& name) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
  std::vector<Sent> sent;
  std::vector<std::pair<std::string, std::string>> properties;
};

}  // namespace services::contracts

#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tutorial::listeners {

enum class TutorialEventRegisterType : std::int32_t { Start = 0, Complete = 1 };

// One handler a listener files: its name (for the log), the id it listens to, when, and what it runs.
struct TutorialListenerEntry {
  std::string methodName;
  std::string id;
  TutorialEventRegisterType type = TutorialEventRegisterType::Start;
  std::function<void()> action;
};

class TutorialListenerRegistry;

// Held by the listener: its handlers stay filed exactly as long as it holds this.
class TutorialListenerRegistration {
 public:
  TutorialListenerRegistration() = default;
  TutorialListenerRegistration(TutorialListenerRegistry* registry, const void* target,
                               std::weak_ptr<bool> registryAlive);
  TutorialListenerRegistration(TutorialListenerRegistration&& other) noexcept;
  TutorialListenerRegistration& operator=(TutorialListenerRegistration&& other) noexcept;
  TutorialListenerRegistration(const TutorialListenerRegistration&) = delete;
  TutorialListenerRegistration& operator=(const TutorialListenerRegistration&) = delete;
  ~TutorialListenerRegistration() { Reset(); }
  void Reset();

 private:
  TutorialListenerRegistry* _registry = nullptr;
  const void* _target = nullptr;
  std::weak_ptr<bool> _registryAlive;
};

// Who hears when a tutorial, checkpoint or step starts and completes, by id. Listeners give an
// explicit table of handlers. Main thread only.
class TutorialListenerRegistry {
 public:
  // `kind` names the registry in its messages ("TutorialRegister", "TutorialStepRegister").
  explicit TutorialListenerRegistry(std::string kind) : _kind(std::move(kind)) {}
  ~TutorialListenerRegistry() { *_alive = false; }

  // Files the target's handlers (an entry without an action is reported and skipped). Filing
  // the same target twice files its handlers twice.
  [[nodiscard]] TutorialListenerRegistration Register(const void* target,
                                                      const std::vector<TutorialListenerEntry>& entries);
  void Unregister(const void* target);
  void InvokeStart(const std::string& id) { Invoke(_start, id); }
  void InvokeComplete(const std::string& id) { Invoke(_complete, id); }
  [[nodiscard]] std::size_t CountFor(const std::string& id) const;

 private:
  struct Filed {
    const void* target;
    std::function<void()> action;
  };
  using Table = std::map<std::string, std::vector<Filed>>;
  void Invoke(const Table& table, const std::string& id);

  std::string _kind;
  Table _start;
  Table _complete;
  std::map<const void*, std::vector<std::string>> _registrations;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The three registries of the running world.
struct TutorialEventListener {
  static TutorialListenerRegistry& Get();
};
struct TutorialCheckpointEventListener {
  static TutorialListenerRegistry& Get();
};
struct TutorialStepEventListener {
  static TutorialListenerRegistry& Get();
};

}  // namespace tutorial::listeners

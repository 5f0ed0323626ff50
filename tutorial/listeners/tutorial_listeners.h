#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

// What a listener holds: its handlers in the three registries, filed as long as it holds this.
struct TutorialListenerRegistrations {
  TutorialListenerRegistration tutorials;
  TutorialListenerRegistration checkpoints;
  TutorialListenerRegistration steps;
};

// A listener's explicit registration: the class lists its handler methods, each with the id and
// the moment it hears, once, in a registration function of its own:
//
//   TutorialListenerRegistrations RegisterTutorialListeners() {
//     return TutorialListenerTable(*this)
//         .OnStep("FirstUser.1.1", TutorialEventRegisterType::Start, &Example::TestMethod, "TestMethod")
//         .Register();
//   }
//
// A method that takes parameters (or a free function, which binds to no object) is reported by
// its registry and not filed.
template <class T>
class TutorialListenerTable {
 public:
  explicit TutorialListenerTable(T& target) : _target(&target) {}

  TutorialListenerTable& OnTutorial(std::string id, TutorialEventRegisterType type, void (T::*method)(),
                                    std::string name) {
    return Add(_tutorials, std::move(id), type, method, std::move(name));
  }
  TutorialListenerTable& OnCheckpoint(std::string id, TutorialEventRegisterType type, void (T::*method)(),
                                      std::string name) {
    return Add(_checkpoints, std::move(id), type, method, std::move(name));
  }
  TutorialListenerTable& OnStep(std::string id, TutorialEventRegisterType type, void (T::*method)(), std::string name) {
    return Add(_steps, std::move(id), type, method, std::move(name));
  }
  // Methods that cannot be called without arguments, and free functions: reported, not filed.
  template <class... A>
  TutorialListenerTable& OnTutorial(std::string id, TutorialEventRegisterType type, void (T::*)(A...),
                                    std::string name) requires(sizeof...(A) > 0) {
    return Unfit(_tutorials, std::move(id), type, std::move(name));
  }
  template <class... A>
  TutorialListenerTable& OnCheckpoint(std::string id, TutorialEventRegisterType type, void (T::*)(A...),
                                      std::string name) requires(sizeof...(A) > 0) {
    return Unfit(_checkpoints, std::move(id), type, std::move(name));
  }
  template <class... A>
  TutorialListenerTable& OnStep(std::string id, TutorialEventRegisterType type, void (T::*)(A...),
                                std::string name) requires(sizeof...(A) > 0) {
    return Unfit(_steps, std::move(id), type, std::move(name));
  }
  TutorialListenerTable& OnStep(std::string id, TutorialEventRegisterType type, void (*)(), std::string name) {
    return Unfit(_steps, std::move(id), type, std::move(name));
  }

  // Files the handlers in the tutorial, checkpoint and step registries, in that order.
  [[nodiscard]] TutorialListenerRegistrations Register() const;

 private:
  TutorialListenerTable& Add(std::vector<TutorialListenerEntry>& list, std::string id, TutorialEventRegisterType type,
                             void (T::*method)(), std::string name) {
    T* target = _target;
    list.push_back({std::move(name), std::move(id), type, [target, method] { (target->*method)(); }});
    return *this;
  }
  TutorialListenerTable& Unfit(std::vector<TutorialListenerEntry>& list, std::string id, TutorialEventRegisterType type,
                               std::string name) {
    list.push_back({std::move(name), std::move(id), type, nullptr});
    return *this;
  }

  T* _target;
  std::vector<TutorialListenerEntry> _tutorials;
  std::vector<TutorialListenerEntry> _checkpoints;
  std::vector<TutorialListenerEntry> _steps;
};

template <class T>
TutorialListenerRegistrations TutorialListenerTable<T>::Register() const {
  TutorialListenerRegistrations r;
  if (!_tutorials.empty()) r.tutorials = TutorialEventListener::Get().Register(_target, _tutorials);
  if (!_checkpoints.empty()) r.checkpoints = TutorialCheckpointEventListener::Get().Register(_target, _checkpoints);
  if (!_steps.empty()) r.steps = TutorialStepEventListener::Get().Register(_target, _steps);
  return r;
}

}  // namespace tutorial::listeners

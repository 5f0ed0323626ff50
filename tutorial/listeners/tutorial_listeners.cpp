/*
 * Files handlers by id and moment, calls them when an event fires, and removes them when their
 * listener lets go. Register stores each handler in the start or complete table and notes its id
 * under the target; Unregister uses those notes to find what to remove. The handle returned by
 * Register calls Unregister from its destructor or on Reset. The note for a target also tells
 * Invoke that the listener is still there, so the tables and the notes have to change together.
 */
#include "tutorial/listeners/tutorial_listeners.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tutorial::listeners {

TutorialListenerRegistration::TutorialListenerRegistration(TutorialListenerRegistry* registry, const void* target,
                                                           std::weak_ptr<bool> registryAlive)
    : _registry(registry), _target(target), _registryAlive(std::move(registryAlive)) {}

// The source loses its registry pointer, so its destructor does not unfile the handlers that now
// belong to this one.
TutorialListenerRegistration::TutorialListenerRegistration(TutorialListenerRegistration&& o) noexcept
    : _registry(std::exchange(o._registry, nullptr)), _target(o._target), _registryAlive(std::move(o._registryAlive)) {}

TutorialListenerRegistration& TutorialListenerRegistration::operator=(TutorialListenerRegistration&& o) noexcept {
  if (this != &o) {
    // Unfiles what this handle held before its fields are overwritten.
    Reset();
    _registry = std::exchange(o._registry, nullptr);
    _target = o._target;
    _registryAlive = std::move(o._registryAlive);
  }
  return *this;
}

void TutorialListenerRegistration::Reset() {
  // The registry's destructor sets this flag to false, and the lock gives null once the flag
  // itself is gone; in both cases the registry pointer must not be used.
  auto alive = _registryAlive.lock();
  if (_registry && alive && *alive) _registry->Unregister(_target);
  _registry = nullptr;
}

TutorialListenerRegistration TutorialListenerRegistry::Register(const void* target,
                                                                const std::vector<TutorialListenerEntry>& entries) {
  std::vector<std::string> ids;
  for (const auto& e : entries) {
    if (!e.action) {
      engine::Debug::LogError("Method " + e.methodName + " with [" + _kind + "] should not have parameters.");
      continue;
    }
    if (e.type == TutorialEventRegisterType::Start) _start[e.id].push_back({target, e.action});
    else if (e.type == TutorialEventRegisterType::Complete) _complete[e.id].push_back({target, e.action});
    // An id filed for two handlers is noted twice. That does no harm: on the second pass
    // Unregister finds nothing left to remove.
    ids.push_back(e.id);
  }
  // A target whose entries were all rejected gets no note, and unregistering it later returns
  // early.
  if (!ids.empty()) {
    auto& filed = _registrations[target];
    filed.insert(filed.end(), ids.begin(), ids.end());
  }
  return TutorialListenerRegistration(this, target, _alive);
}

void TutorialListenerRegistry::Unregister(const void* target) {
  auto it = _registrations.find(target);
  if (it == _registrations.end()) return;
  // Going through the noted ids avoids searching both tables in full.
  for (const auto& id : it->second) {
    for (Table* table : {&_start, &_complete}) {
      auto list = table->find(id);
      if (list == table->end()) continue;
      std::erase_if(list->second, [target](const Filed& f) { return f.target == target; });
      // Drops the emptied list, so ids without listeners do not pile up in the table.
      if (list->second.empty()) table->erase(list);
    }
  }
  _registrations.erase(it);
}

std::size_t TutorialListenerRegistry::CountFor(const std::string& id) const {
  std::size_t n = 0;
  for (const Table* table : {&_start, &_complete})
    if (auto it = table->find(id); it != table->end()) n += it->second.size();
  return n;
}

void TutorialListenerRegistry::Invoke(const Table& table, const std::string& id) {
  auto it = table.find(id);
  if (it == table.end()) return;
  // A copy: a handler may file or drop listeners of this id while the list is walked. A
  // listener dropped during the walk is no longer called.
  const std::vector<Filed> actions = it->second;
  for (const auto& f : actions) {
    // Checked before each call, because an earlier handler may have dropped this target. Handlers
    // filed during the walk are not in the copy and wait for the next event.
    if (!_registrations.count(f.target)) continue;
    f.action();
  }
}

namespace {
// The strings appear in brackets in the message for a rejected handler.
struct Registries {
  TutorialListenerRegistry tutorials{"TutorialRegister"};
  TutorialListenerRegistry checkpoints{"TutorialCheckpointRegister"};
  TutorialListenerRegistry steps{"TutorialStepRegister"};
};
// Looked up on each call instead of cached, so the result follows the current world.
Registries& All() { return engine::World::Current().GetExtension<Registries>(); }
}  // namespace

TutorialListenerRegistry& TutorialEventListener::Get() { return All().tutorials; }
TutorialListenerRegistry& TutorialCheckpointEventListener::Get() { return All().checkpoints; }
TutorialListenerRegistry& TutorialStepEventListener::Get() { return All().steps; }

}  // namespace tutorial::listeners

/*
 * Builds the services of one scope from its registrations, hands them out by type and ends them in
 * reverse order. A request climbs the parent chain to the container that has the type in its
 * table, and that container makes or reuses the object. What it made goes into _built as each
 * build finishes, so dependencies come before their users there. Dispose walks _built backwards
 * and closes the container for good.
 */
#include "engine/di/container.h"

#include <string>

#include "engine/core/log.h"

namespace engine::di {

std::shared_ptr<Container> ContainerBuilder::Build(std::shared_ptr<Container> parent) {
  auto registrations = std::move(_registrations);
  _registrations.clear();
  std::shared_ptr<Container> container(new Container(std::move(parent), std::move(registrations)));
  // If an entry point throws here, the container is destroyed and its destructor disposes the ones
  // already built.
  container->BuildEntryPoints();
  return container;
}

Container::Container(std::shared_ptr<Container> parent,
                     std::vector<std::unique_ptr<detail::Registration>> registrations)
    : _parent(std::move(parent)), _registrations(std::move(registrations)) {
  for (auto& reg : _registrations) {
    if (reg->exposed.empty() && !reg->isEntryPoint) reg->exposed.emplace_back(reg->selfKey, reg->selfCast);
    for (auto& [key, cast] : reg->exposed) {
      if (!_table.emplace(key, Entry{reg.get(), cast}).second)
        throw InvalidOperationError("A type is registered twice in one scope (registering " + std::string(reg->name) +
                                    ")");
    }
  }
}

Container::~Container() { Dispose(); }

void Container::BuildEntryPoints() {
  for (auto& reg : _registrations) {
    if (!reg->isEntryPoint) continue;
    std::shared_ptr<void> obj = Instance(*reg);
    if (ITickable* t = reg->asTickable(obj.get())) _tickables.push_back(t);
  }
}

void Container::Inject(IInjectable& target) { target.Inject(*this); }

Container* Container::FindOwner(std::type_index key, const Entry*& entry) {
  for (Container* c = this; c; c = c->_parent.get()) {
    // A disposed container ends the search instead of being skipped, even if a grandparent has the
    // type.
    if (c->_disposed) return nullptr;
    if (auto it = c->_table.find(key); it != c->_table.end()) {
      entry = &it->second;
      return c;
    }
  }
  return nullptr;
}

std::shared_ptr<void> Container::ResolveKey(std::type_index key, std::string_view name, bool required) {
  const Entry* entry = nullptr;
  Container* owner = FindOwner(key, entry);
  if (!owner) {
    if (!required) return nullptr;
    throw KeyNotFoundError("No registration for " + std::string(name) +
                           (_disposed ? " (the container is disposed)" : ""));
  }
  // The owner builds with itself as resolver, so a service does not see overrides registered in
  // the child that asked.
  std::shared_ptr<void> obj = owner->Instance(*entry->reg);
  return entry->cast(obj);
}

std::shared_ptr<void> Container::Instance(detail::Registration& reg) {
  if (reg.instance) return reg.instance;
  if (reg.building)
    throw InvalidOperationError("Circular dependency: " + std::string(reg.name) + " was asked for while being built");
  reg.building = true;
  std::shared_ptr<void> obj;
  try {
    obj = reg.make(*this);
  } catch (...) {
    // Cleared on failure too, or a retry would be reported as a circular dependency.
    reg.building = false;
    throw;
  }
  reg.building = false;
  IDisposable* disposable = reg.asDisposable(obj.get());
  if (reg.lifetime == Lifetime::Singleton) {
    reg.instance = obj;
    _built.push_back({obj, {}, disposable});
  } else if (disposable) {
    _built.push_back({nullptr, obj, disposable});
  }
  return obj;
}

void Container::Tick() {
  // The size is read anew on each pass because a tick may dispose the container, which empties the
  // list.
  for (std::size_t i = 0; i < _tickables.size() && !_disposed; ++i) {
    try {
      _tickables[i]->Tick();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
}

void Container::Dispose() {
  if (_disposed) return;
  // Set before the callbacks, so a nested Dispose returns at once and lookups find nothing.
  _disposed = true;
  _tickables.clear();
  for (auto it = _built.rbegin(); it != _built.rend(); ++it) {
    std::shared_ptr<void> keep = it->strong ? it->strong : it->weak.lock();
    if (!keep || !it->disposable) continue;
    try {
      it->disposable->Dispose();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
  // Let go newest first, so a service is released before what it was built from.
  for (auto& reg : _registrations)
    if (!reg->isInstance) reg->instance.reset();
  while (!_built.empty()) _built.pop_back();
  // The given instances are still held here; this drops them without disposing them.
  for (auto it = _registrations.rbegin(); it != _registrations.rend(); ++it) (*it)->instance.reset();
  _parent.reset();
}

}  // namespace engine::di

#include "engine/serialization/type_registry.h"

namespace engine::serialization {

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(TypeEntry e) {
  if (auto it = _byType.find(e.type); it != _byType.end()) {
    _entries[it->second] = std::move(e);
    return;
  }
  std::size_t index = _entries.size();
  _byFull[e.fullName] = index;
  // Two classes may share a short name; the first keeps it and the other needs its full name.
  _byShort.emplace(e.shortName, index);
  _byType.emplace(e.type, index);
  _entries.push_back(std::move(e));
}

const TypeEntry* TypeRegistry::Find(std::string_view name) const {
  std::string key(name);
  if (auto it = _byFull.find(key); it != _byFull.end()) return &_entries[it->second];
  if (auto it = _byShort.find(key); it != _byShort.end()) return &_entries[it->second];
  return nullptr;
}

const TypeEntry* TypeRegistry::FindFor(const Object& object) const {
  auto it = _byType.find(typeid(object));
  return it == _byType.end() ? nullptr : &_entries[it->second];
}

}  // namespace engine::serialization

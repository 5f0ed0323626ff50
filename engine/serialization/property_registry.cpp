/*
 * Keeps one process-wide table from a class to its properties, along with the naming rule and the
 * errors the property templates raise. A class's list is built on its first lookup, using the
 * object asked about as the sample, and reused afterwards.
 */
#include "engine/serialization/property_registry.h"

namespace engine::serialization {

namespace detail {

bool IsOwnMemberName(std::string_view name) { return name.starts_with("_") || name.starts_with("m_"); }

void ThrowWrongTarget(const std::string& property) {
  throw ArgumentError("property '" + property + "' was asked of an object of another class");
}

void ThrowWrongValue(const std::string& property) {
  throw ArgumentError("property '" + property + "' was given a value of another type");
}

void ThrowMissingField(const std::string& property) {
  throw InvalidOperationError("property '" + property + "' is not among the object's visited fields");
}

}  // namespace detail

// _isPublic is worked out from the member _name, which is declared first and so already set; the
// parameter has been moved from by then.
PropertyInfo::PropertyInfo(std::string name, std::string typeName, bool isList)
    : _name(std::move(name)),
      _typeName(std::move(typeName)),
      _isList(isList),
      _isPublic(!detail::IsOwnMemberName(_name)) {}

const PropertyInfo* TypeProperties::Find(std::string_view name) const {
  for (const auto& p : properties)
    if (p->Name() == name) return p.get();
  return nullptr;
}

PropertyRegistry& PropertyRegistry::Instance() {
  static PropertyRegistry registry;
  return registry;
}

const TypeProperties* PropertyRegistry::Find(const Object& target) {
  // typeid gives the object's dynamic type, so an object of a class derived from a registered one
  // is not found.
  auto it = _entries.find(std::type_index(typeid(target)));
  if (it == _entries.end()) return nullptr;
  Entry& e = it->second;
  if (!e.built) e.built = e.build(const_cast<Object&>(target));
  return e.built.get();
}

}  // namespace engine::serialization

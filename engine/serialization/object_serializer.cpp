/*
 * Stores an object's visible registered properties as parallel hashes and values, and reads single
 * values back through an index the caller supplies. Reading recomputes the property's key at the
 * given hash width and looks up the position of its value. Stored records depend on these exact
 * hash functions, so a change to them would leave existing values unfound.
 */
#include "engine/serialization/object_serializer.h"

#include <typeinfo>

#include "engine/core/log.h"

namespace engine::serialization {

std::uint64_t ObjectSerializer::Hash64(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  // Bytes are taken as unsigned: a negative char would be sign-extended and alter the high bits,
  // so the hash would differ between platforms.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::int32_t ObjectSerializer::Hash32(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

HashKind ObjectSerializer::HashKindOf(std::int32_t version) {
  return version >= 2 ? HashKind::Bits64 : HashKind::Bits32;
}

std::int64_t ObjectSerializer::PropertyKey(std::string_view typeName, std::string_view propertyName, HashKind kind) {
  if (kind == HashKind::Bits64) return static_cast<std::int64_t>(Hash64(typeName) + Hash64(propertyName));
  // Added as unsigned so that overflow wraps instead of being undefined. A sum of 0x80000000 then
  // widens to -2147483648, not 2147483648, which matches a stored signed 32-bit hash widened the
  // same way.
  const auto sum = static_cast<std::uint32_t>(Hash32(typeName)) + static_cast<std::uint32_t>(Hash32(propertyName));
  return static_cast<std::int64_t>(static_cast<std::int32_t>(sum));
}

std::vector<const PropertyInfo*> ObjectSerializer::SerializedProperties(const Object& target,
                                                                        MemberVisibility visibility) {
  const TypeProperties* props = PropertyRegistry::Instance().Find(target);
  if (!props)
    throw InvalidOperationError(std::string("no properties are registered for class ") + typeid(target).name() +
                                " (PropertyRegistry::Register)");
  // The pointers are borrowed from the registry, which owns the properties; registering the class
  // again replaces its entry and leaves them dangling.
  std::vector<const PropertyInfo*> out;
  for (const auto& p : props->properties)
    if (p->IsVisible(visibility)) out.push_back(p.get());
  return out;
}

std::string ObjectSerializer::TypeNameOf(const Object& target) {
  const TypeProperties* props = PropertyRegistry::Instance().Find(target);
  return props ? props->fullName : std::string();
}

ObjectRecord ObjectSerializer::Serialize(const Object& target, MemberVisibility visibility) {
  ObjectRecord record;
  // Throws for an unregistered class, so the empty-name fallback of TypeNameOf is not reached
  // here.
  const auto properties = SerializedProperties(target, visibility);
  record.typeName = TypeNameOf(target);
  record.version = CurrentVersion;
  for (const PropertyInfo* p : properties) {
    // Each pass appends one hash and one value, which keeps value i paired with hash i.
    record.hashes64.push_back(PropertyKey(*p, HashKind::Bits64));
    record.values.push_back(p->ToJson(p->Get(target)));
  }
  return record;
}

std::optional<std::any> ObjectSerializer::ReadValue(const PropertyInfo& property, const HashIndex& index,
                                                    const ObjectRecord& record, MemberVisibility visibility,
                                                    HashKind kind) {
  if (!property.IsVisible(visibility)) return std::nullopt;
  auto it = index.find(PropertyKey(property, kind));
  if (it == index.end()) return std::nullopt;
  // The index may point past the values: with three hashes and two values, the third property gets
  // a warning and no result.
  if (!record.values.is_array() || it->second >= record.values.size()) {
    Debug::LogWarning(engine::LogTag{"ObjectSerializer"},
                      "record of " + record.typeName + " has no value for '" + property.Name() + "'");
    return std::nullopt;
  }
  try {
    // Only a SerializationError becomes a warning; other exceptions reach the caller.
    return property.FromJson(record.values[it->second]);
  } catch (const SerializationError& e) {
    Debug::LogWarning(engine::LogTag{"ObjectSerializer"}, "stored value of '" + property.Name() + "' in a record of " +
                                                              record.typeName + " cannot be read: " + e.what());
    return std::nullopt;
  }
}

}  // namespace engine::serialization

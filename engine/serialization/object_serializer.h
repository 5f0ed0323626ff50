#pragma once
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/serialization/json.h"
#include "engine/serialization/property_registry.h"

namespace engine::serialization {

// How a record keys its values: a hash of the value type's full name plus a hash of the
// property's name. Records from version 2 on use 64-bit hashes; older ones 32-bit hashes.
enum class HashKind : std::int32_t { Bits32 = 1, Bits64 = 2 };

// The stored property values of one object, as presets keep them in content:
// { "typeName": ..., "version": 2, "hashes64": [...], "values": [...] }; value i belongs to
// hash i. "hashes32" is read when a record has no 64-bit hashes.
struct ObjectRecord {
  std::string typeName;
  std::int32_t version = 2;
  std::vector<std::int64_t> hashes64;
  std::optional<std::vector<std::int32_t>> hashes32;
  Json values = Json::array();

  template <class V>
  void VisitFields(V& v) {
    v("typeName", typeName);
    v("version", version);
    v("hashes64", hashes64);
    v("hashes32", hashes32);
    v("values", values);
  }
};

// Stores the registered properties of an object in a record and reads single values back.
class ObjectSerializer {
 public:
  // Hash -> position of the value in the record.
  using HashIndex = std::unordered_map<std::int64_t, std::size_t>;

  static constexpr std::int32_t CurrentVersion = 2;

  // FNV-1a over the text's bytes.
  [[nodiscard]] static std::uint64_t Hash64(std::string_view text);
  [[nodiscard]] static std::int32_t Hash32(std::string_view text);
  [[nodiscard]] static HashKind HashKindOf(std::int32_t version);
  // The key of a property's value: the two hashes summed with wrap-around (32-bit sums are
  // widened with their sign).
  [[nodiscard]] static std::int64_t PropertyKey(std::string_view typeName, std::string_view propertyName,
                                                HashKind kind);
  [[nodiscard]] static std::int64_t PropertyKey(const PropertyInfo& property, HashKind kind) {
    return PropertyKey(property.TypeName(), property.Name(), kind);
  }

  // The properties of the object's class that take part at this visibility, in order.
  // Throws InvalidOperationError when the class has no registered properties.
  [[nodiscard]] static std::vector<const PropertyInfo*> SerializedProperties(const Object& target,
                                                                             MemberVisibility visibility);
  // The full type name the object's records carry.
  [[nodiscard]] static std::string TypeNameOf(const Object& target);

  // A record of the object's current values (at the current version, 64-bit hashes).
  [[nodiscard]] static ObjectRecord Serialize(const Object& target, MemberVisibility visibility);

  // One property's stored value: none when the property is not visible, the record does not
  // hold its key, or the stored value does not fit its type (logged as a warning).
  [[nodiscard]] static std::optional<std::any> ReadValue(const PropertyInfo& property, const HashIndex& index,
                                                         const ObjectRecord& record, MemberVisibility visibility,
                                                         HashKind kind);
};

}  // namespace engine::serialization

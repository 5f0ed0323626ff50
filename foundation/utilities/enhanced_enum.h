#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/serialization/json.h"

namespace foundation::utilities {

// A class-based enumeration value: a category (by convention the declaring class's name), a
// name and a number. Values are equal when their identity texts ("Category_Name_Number") are,
// so a copy, or a value read from data, stands for the static instance it copies. The hash is
// the identity text's hash and only serves lookups; equality never relies on it.
//
// A smart enum subclass declares its values as static instances built with the protected
// constructor and offers a public copy constructor from EnhancedEnum:
//   class EnemyType : public EnhancedEnum {
//    public:
//     EnemyType() = default;
//     EnemyType(const EnhancedEnum& other) : EnhancedEnum(other) {}
//     static const EnemyType Zombie;
//    private:
//     EnemyType(int value, const char* name) : EnhancedEnum(value, name, "EnemyType") {}
//   };
//   inline const EnemyType EnemyType::Zombie{1, "Zombie"};
class EnhancedEnum {
 public:
  // An empty value, as data makes it before its fields are read.
  EnhancedEnum() = default;
  EnhancedEnum(const EnhancedEnum& other);
  EnhancedEnum& operator=(const EnhancedEnum& other);
  virtual ~EnhancedEnum() = default;

  [[nodiscard]] const std::string& EnumName() const { return _enumName; }
  [[nodiscard]] const std::string& Category() const { return _category; }
  // "Category_Name_Number", for example "GameState_LoadGameScene_2".
  [[nodiscard]] const std::string& UniqueIdentifier() const {
    if (_isUniqueIdentifierDirty) RebuildIdentity();
    return *_cachedUniqueIdentifier;
  }
  [[nodiscard]] const std::string& ToString() const { return UniqueIdentifier(); }
  // The identity text's hash, stable for the life of the process.
  [[nodiscard]] std::int32_t GetHashCode() const {
    if (_isUniqueIdentifierDirty) RebuildIdentity();
    return _hash;
  }

  // False for a missing value; otherwise whether the identity texts are equal.
  [[nodiscard]] bool Equals(const EnhancedEnum* other) const { return other && *this == *other; }
  [[nodiscard]] bool Equals(const EnhancedEnum& other) const { return *this == other; }

  friend bool operator==(const EnhancedEnum& a, const EnhancedEnum& b) {
    return a.GetHashCode() == b.GetHashCode() && a.UniqueIdentifier() == b.UniqueIdentifier();
  }

  // The stored fields. A value filled from data builds its identity text on first use.
  template <class V>
  void VisitFields(V& v) {
    v("_category", _category);
    v("_value", _value);
    v("_enumName", _enumName);
    // Any visitor but the writer may have changed the fields.
    if constexpr (!std::is_same_v<V, engine::serialization::JsonWriter>) _isUniqueIdentifierDirty = true;
  }
  void OnAfterDeserialize() { _isUniqueIdentifierDirty = true; }

 protected:
  // A null name fails naming "enumName"; a name with a null category fails naming "categoryName".
  EnhancedEnum(std::int32_t value, const char* enumName, const char* categoryName);

 private:
  void RebuildIdentity() const;

  std::string _category;
  std::int32_t _value = 0;
  std::string _enumName;
  // Built once per value: keys are compared on every state change. Values made in code build
  // it in their constructor; only values filled from data build it lazily (main thread).
  // Shared by the copies of a value: a state key is copied several times per state change, and
  // a shared text makes those copies allocate nothing.
  mutable std::shared_ptr<const std::string> _cachedUniqueIdentifier;
  mutable std::int32_t _hash = 0;
  mutable bool _isUniqueIdentifierDirty = true;
};

// The text hash used for smart enums (32-bit FNV-1a).
[[nodiscard]] std::int32_t HashText(std::string_view text);

template <class T>
concept SmartEnum = std::derived_from<T, EnhancedEnum>;

}  // namespace foundation::utilities

// Every smart enum is a hash key by its identity text.
template <foundation::utilities::SmartEnum T>
struct std::hash<T> {
  std::size_t operator()(const T& value) const noexcept {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(value.GetHashCode()));
  }
};

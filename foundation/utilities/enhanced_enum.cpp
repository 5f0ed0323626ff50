/*
 * Builds the identity text and hash of an enum value and lets copies share that text. The
 * constructor fills the three fields before RebuildIdentity reads them; assignment takes over the
 * source's text when it is current.
 */
#include "foundation/utilities/enhanced_enum.h"

#include "engine/core/errors.h"
#include "engine/text/format.h"

namespace foundation::utilities {

std::int32_t HashText(std::string_view text) {
  std::uint32_t h = 2166136261u;
  // Bytes are read as unsigned so that one above 127 cannot sign-extend into the upper bits of h.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

EnhancedEnum::EnhancedEnum(const EnhancedEnum& other) { *this = other; }

EnhancedEnum& EnhancedEnum::operator=(const EnhancedEnum& other) {
  if (this == &other) return *this;
  _category = other._category;
  _value = other._value;
  _enumName = other._enumName;
  // The same three fields give the same identity: reuse it when the source has built it.
  if (other._isUniqueIdentifierDirty) {
    // A dirty source may hold a null or outdated text, so the copy builds its own.
    RebuildIdentity();
  } else {
    _cachedUniqueIdentifier = other._cachedUniqueIdentifier;
    _hash = other._hash;
    _isUniqueIdentifierDirty = false;
  }
  return *this;
}

EnhancedEnum::EnhancedEnum(std::int32_t value, const char* enumName, const char* categoryName) : _value(value) {
  if (!enumName) throw engine::ArgumentError("Value cannot be null. (Parameter 'enumName')");
  if (!categoryName) throw engine::ArgumentError("Value cannot be null. (Parameter 'categoryName')");
  _enumName = enumName;
  _category = categoryName;
  RebuildIdentity();
}

void EnhancedEnum::RebuildIdentity() const {
  // Makes a new string, so copies sharing the old one keep it. Value 1 named "Zombie" in
  // "EnemyType" gives "EnemyType_Zombie_1".
  _cachedUniqueIdentifier =
      std::make_shared<const std::string>(engine::text::Format("{0}_{1}_{2}", _category, _enumName, _value));
  _hash = HashText(*_cachedUniqueIdentifier);
  _isUniqueIdentifierDirty = false;
}

}  // namespace foundation::utilities

/*
 * Pairs the type_index of a scope class with its short and full name. The index alone decides
 * equality and serves as map key; the names only travel along.
 */
#pragma once
#include <string_view>
#include <typeindex>

#include "engine/core/type_name.h"

namespace foundation::injection {

// The identity of a scope class, carrying its names for log texts.
class ScopeTypeId {
 public:
  template <class TScope>
  static ScopeTypeId Of() {
    return ScopeTypeId(typeid(TScope), engine::ShortTypeName<TScope>(), engine::FullTypeName<TScope>());
  }

  [[nodiscard]] std::type_index Index() const { return _index; }
  [[nodiscard]] std::string_view ShortName() const { return _shortName; }
  [[nodiscard]] std::string_view FullName() const { return _fullName; }
  bool operator==(const ScopeTypeId& other) const { return _index == other._index; }

 private:
  ScopeTypeId(std::type_index index, std::string_view shortName, std::string_view fullName)
      : _index(index), _shortName(shortName), _fullName(fullName) {}
  std::type_index _index;
  // Views, not copies: the text they point to must outlive every id made from it.
  std::string_view _shortName;
  std::string_view _fullName;
};

}  // namespace foundation::injection

#pragma once
#include <string_view>
#include <type_traits>

namespace engine {

// A class's short name ("LevelService") and full dotted name ("Game.Core.Level.LevelService"),
// used in log texts, saved-record keys and the type registry. Declared once per class with
// ENGINE_TYPE_NAME; no compiler demangling is involved.
// A class without a declaration fails to compile where its name is asked for.
template <class T>
struct TypeName {};

template <class T>
concept HasTypeName = requires {
  { TypeName<std::remove_cvref_t<T>>::Full() } -> std::convertible_to<std::string_view>;
};

namespace detail {
constexpr std::string_view ShortOf(std::string_view full) {
  auto dot = full.rfind('.');
  return dot == std::string_view::npos ? full : full.substr(dot + 1);
}
}  // namespace detail

template <class T>
constexpr std::string_view ShortTypeName() {
  return TypeName<std::remove_cvref_t<T>>::Short();
}
template <class T>
constexpr std::string_view FullTypeName() {
  return TypeName<std::remove_cvref_t<T>>::Full();
}

}  // namespace engine

// Use at namespace scope, outside any namespace: ENGINE_TYPE_NAME(game::LevelService, "Game.LevelService")
#define ENGINE_TYPE_NAME(Type, FullName)                                                      \
  template <>                                                                                 \
  struct engine::TypeName<Type> {                                                             \
    static constexpr std::string_view Full() { return FullName; }                             \
    static constexpr std::string_view Short() { return ::engine::detail::ShortOf(FullName); } \
  }

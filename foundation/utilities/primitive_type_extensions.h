#pragma once
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/text/format.h"

namespace foundation::utilities {

// The names of an enumeration's values, for parsing by name. Specialise next to the enumeration:
//   template <> struct foundation::utilities::EnumNames<RaceType> {
//     static constexpr std::pair<std::string_view, RaceType> values[] = {{"Classic", RaceType::Classic}};
//   };
template <class T>
struct EnumNames;

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  { EnumNames<T>::values[0].first } -> std::convertible_to<std::string_view>;
};

// The text as a 32-bit whole number; anything else logs "Can't parsing int: " + text and gives 0.
int ToInt(std::string_view text);

namespace detail {
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace detail

// The value named by the text, ignoring letter case (or given by its number); an unknown name
// is an argument error.
template <NamedEnum T>
[[nodiscard]] T ParseEnum(std::string_view text) {
  for (const auto& [name, value] : EnumNames<T>::values)
    if (detail::EqualsIgnoreCase(name, text)) return value;
  long long number = 0;
  if (engine::text::TryParseInt64(text, number)) return static_cast<T>(number);
  throw engine::ArgumentError(engine::text::Format("Requested value '{0}' was not found.", text));
}

// Case-sensitive parse by name or by number; logs "Cannot parse enum: " + text and returns false
// when the text is neither.
template <NamedEnum T>
bool TryParseEnum(std::string_view text, T& value) {
  for (const auto& [name, v] : EnumNames<T>::values)
    if (name == text) {
      value = v;
      return true;
    }
  long long number = 0;
  if (engine::text::TryParseInt64(text, number)) {
    value = static_cast<T>(number);
    return true;
  }
  engine::Debug::LogError(std::string("Cannot parse enum: ") + std::string(text));
  return false;
}

}  // namespace foundation::utilities

#pragma once
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine::text {

// Formats a "{0} of {1}" text as the game's message texts are written. A malformed text is
// returned as it stands rather than thrown, since texts come from content.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  try {
    return fmt::vformat(fmt::string_view(pattern.data(), pattern.size()), fmt::make_format_args(args...));
  } catch (const fmt::format_error&) {
    return std::string(pattern);
  }
}

// Locale-independent number texts and parsing.
std::string ToInvariantString(double value);
std::string ToInvariantString(float value);
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
bool TryParseInt(std::string_view text, int& out);
bool TryParseInt64(std::string_view text, long long& out);

}  // namespace engine::text

#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine::prefs {

// Standard base64 (with padding) for bytes kept in the JSON store files.
[[nodiscard]] std::string ToBase64(std::string_view bytes);
[[nodiscard]] std::optional<std::string> FromBase64(std::string_view text);

}  // namespace engine::prefs

#pragma once
#include <string_view>

namespace engine::prefs {

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
[[nodiscard]] bool IsValidUtf8(std::string_view s);

}  // namespace engine::prefs

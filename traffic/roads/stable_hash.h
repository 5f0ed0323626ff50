#pragma once
#include <cstdint>
#include <string_view>

namespace traffic::roads {

// A hash of a name that is the same on every run and machine (the pool id of a traffic model):
// two interleaved djb2-xor streams over the text's UTF-16 code units, stopping at a NUL.
// "" gives 371857150 and "abc" gives 1099313834.
std::int32_t ComputeStableHash(std::u16string_view s);
// The same over a UTF-8 text, read as UTF-16 code units (invalid bytes count as U+FFFD).
std::int32_t ComputeStableHash(std::string_view utf8);

}  // namespace traffic::roads

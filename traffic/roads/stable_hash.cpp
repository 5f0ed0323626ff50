/*
 * Reduces a text to 32 bits by feeding code units at even positions into one accumulator and those
 * at odd positions into another, then combining the two. The UTF-8 overload converts its text
 * first and calls the UTF-16 one, so both forms of the same valid text agree. No seed or other
 * state takes part, so any change to the steps or constants changes the resulting ids.
 */
#include "traffic/roads/stable_hash.h"

#include <string>

namespace traffic::roads {

namespace {

// Appends the UTF-16 code units of a UTF-8 text; a malformed sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // These defaults are the malformed case: one U+FFFD is written and only one byte skipped, so
    // decoding resumes at the next byte. The bytes ED A0 80, an encoded surrogate, thus give three
    // U+FFFD.
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    auto cont = [&](std::size_t k) {
      return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto at = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    if (b0 < 0x80) {
      cp = b0;
    } else if (b0 >= 0xC2 && b0 < 0xE0 && cont(1)) {
      // For example, C3 A9 gives (3 << 6) | 0x29 = 0xE9.
      cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | at(1);
      len = 2;
    } else if (b0 >= 0xE0 && b0 < 0xF0 && cont(1) && cont(2)) {
      char32_t c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (at(1) << 6) | at(2);
      // Refuses values that fit a shorter encoding, and surrogates, which are not characters on
      // their own.
      if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
        cp = c;
        len = 3;
      }
    } else if (b0 >= 0xF0 && b0 < 0xF5 && cont(1) && cont(2) && cont(3)) {
      char32_t c = (static_cast<char32_t>(b0 & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
      if (c >= 0x10000 && c <= 0x10FFFF) {
        cp = c;
        len = 4;
      }
    }
    if (cp >= 0x10000) {
      // Splits the value into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

}  // namespace

std::int32_t ComputeStableHash(std::u16string_view s) {
  // Unsigned arithmetic gives the 32-bit wrap-around without signed overflow.
  std::uint32_t h1 = 5381;
  std::uint32_t h2 = 5381;
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; i += 2) {
    if (s[i] == u'\0') break;
    h1 = (h1 * 33u) ^ static_cast<std::uint32_t>(s[i]);
    // With an odd length the last unit reaches h1 only: "a" leaves h1 at 177604 and h2 at 5381.
    if (i + 1 == n || s[i + 1] == u'\0') break;
    h2 = (h2 * 33u) ^ static_cast<std::uint32_t>(s[i + 1]);
  }
  return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::int32_t ComputeStableHash(std::string_view utf8) { return ComputeStableHash(ToUtf16(utf8)); }

}  // namespace traffic::roads

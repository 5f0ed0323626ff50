/*
 * Converts numbers to text and back with std::to_chars and std::from_chars, which ignore the
 * locale. The parsers share one template that trims the text and accepts it only when all of it is
 * a number.
 */
#include "engine/text/format.h"

#include <charconv>

namespace engine::text {
namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  // from_chars refuses a leading plus, so it is dropped here: "+5" gives 5.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  return s;
}
template <class T>
bool Parse(std::string_view text, T& out) {
  text = Trim(text);
  if (text.empty()) return false;
  T v{};
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  // "12px" stops at the 'p' and fails. The caller's value changes only on success.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}
}  // namespace

std::string ToInvariantString(double value) {
  char buf[64];
  // Gives the shortest text that reads back as the same double.
  auto res = std::to_chars(buf, buf + sizeof(buf), value);
  return std::string(buf, res.ptr);
}
// Has its own float overload because 0.1f widened to double would print as 0.10000000149011612.
std::string ToInvariantString(float value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof(buf), value);
  return std::string(buf, res.ptr);
}
bool TryParseFloat(std::string_view text, float& out) { return Parse(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return Parse(text, out); }
bool TryParseInt(std::string_view text, int& out) { return Parse(text, out); }
bool TryParseInt64(std::string_view text, long long& out) { return Parse(text, out); }

}  // namespace engine::text

#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text {

// .NET-style number texts, culture-invariant ("," groups, "." decimals), whatever the machine's
// locale. Formats understood:
//   "N<p>"  thousands separators, p decimals (p defaults to 2): 2147483647 -> "2,147,483,647"
//   "F<p>"  fixed, p decimals (default 2): 45.34 "F1" -> "45.3"
//   "D<p>"  integer, at least p digits: 7 "D2" -> "07" (a fraction is dropped towards zero)
//   "G" or ""  the shortest text that reads back as the same number: 12.5 -> "12.5"
//   custom  '0' digit or zero, '#' digit if any, '.' decimal point, ',' between digits groups
//           by thousands, anything else is copied: 2.0 "0.0" -> "2.0", 75.3 "00:00" -> "00:75"
// Decimals are cut from the exact value of the double and a half is rounded away from zero, as
// .NET Core 3.0 and later do (2.5 "N0" -> "3", 0.125 "F2" -> "0.13", 1.005 "F2" -> "1.00"). Callers
// that want halves to even round first with RoundHalfEven.

// Writes at most `capacity` characters to `out` and returns how many; never allocates.
int FormatNumber(double value, std::string_view format, char* out, int capacity);
int FormatNumber(std::int64_t value, std::string_view format, char* out, int capacity);

// Appends to `out`; allocates only when `out` must grow.
void AppendNumber(std::string& out, double value, std::string_view format);
void AppendNumber(std::string& out, std::int64_t value, std::string_view format);

[[nodiscard]] std::string ToString(double value, std::string_view format);
[[nodiscard]] std::string ToString(std::int64_t value, std::string_view format);
[[nodiscard]] inline std::string ToString(int value, std::string_view format) {
  return ToString(static_cast<std::int64_t>(value), format);
}
[[nodiscard]] inline std::string ToString(float value, std::string_view format) {
  return ToString(static_cast<double>(value), format);
}

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
[[nodiscard]] double RoundHalfEven(double value);
// Nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3).
[[nodiscard]] double RoundHalfAwayFromZero(double value);

// A length of time as whole milliseconds, split the way .NET's TimeSpan splits it.
class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  // Seconds rounded to whole milliseconds, halves away from zero (TimeSpan.FromSeconds).
  [[nodiscard]] static TimeSpan FromSeconds(double seconds);
  [[nodiscard]] static constexpr TimeSpan FromMilliseconds(std::int64_t ms) { return TimeSpan(ms); }

  // Components keep the sign of the span: -1.5 s has Seconds -1 and Milliseconds -500.
  [[nodiscard]] constexpr int Days() const { return static_cast<int>(_ms / 86'400'000); }
  [[nodiscard]] constexpr int Hours() const { return static_cast<int>(_ms / 3'600'000 % 24); }
  [[nodiscard]] constexpr int Minutes() const { return static_cast<int>(_ms / 60'000 % 60); }
  [[nodiscard]] constexpr int Seconds() const { return static_cast<int>(_ms / 1000 % 60); }
  [[nodiscard]] constexpr int Milliseconds() const { return static_cast<int>(_ms % 1000); }
  [[nodiscard]] constexpr std::int64_t TotalMilliseconds() const { return _ms; }
  [[nodiscard]] constexpr double TotalSeconds() const { return static_cast<double>(_ms) / 1000.0; }
  constexpr bool operator==(const TimeSpan&) const = default;

 private:
  constexpr explicit TimeSpan(std::int64_t ms) : _ms(ms) {}
  std::int64_t _ms = 0;
};

}  // namespace engine::text

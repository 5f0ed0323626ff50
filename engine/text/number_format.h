#pragma once
#include <cstdint>
#include <initializer_list>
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

// One argument of a composite text: a whole number, a floating number or a text.
struct FormatArg {
  enum class Kind : std::uint8_t { Integer, Floating, Text };
  Kind kind;
  std::int64_t integer = 0;
  double floating = 0;
  std::string_view text;
  FormatArg(int v) : kind(Kind::Integer), integer(v) {}             // NOLINT: implicit on purpose
  FormatArg(long v) : kind(Kind::Integer), integer(v) {}            // NOLINT
  FormatArg(long long v) : kind(Kind::Integer), integer(v) {}       // NOLINT
  FormatArg(double v) : kind(Kind::Floating), floating(v) {}        // NOLINT
  FormatArg(float v) : kind(Kind::Floating), floating(v) {}         // NOLINT
  FormatArg(std::string_view v) : kind(Kind::Text), text(v) {}      // NOLINT
  FormatArg(const char* v) : kind(Kind::Text), text(v ? v : "") {}  // NOLINT
  FormatArg(const std::string& v) : kind(Kind::Text), text(v) {}    // NOLINT
};

// A .NET composite text: "{0:N0} SCORE", "{0:F1}s", "{0:D2}.{1:00}", "{0:N0}{1}". Each item is
// {index} or {index:format} with the number formats above; "{{" and "}}" are braces. Numbers
// without a format are written as "G". A malformed pattern or a missing argument is written
// as the pattern stands. Writes at most `capacity` characters and returns how many; never
// allocates.
int FormatCompositeTo(char* out, int capacity, std::string_view pattern, std::initializer_list<FormatArg> args);
[[nodiscard]] std::string FormatComposite(std::string_view pattern, std::initializer_list<FormatArg> args);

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

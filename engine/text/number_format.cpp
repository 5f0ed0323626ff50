/*
 * Writes numbers by .NET-style format strings into a caller's buffer and fills composite texts
 * such as "{0:N0}" with them. A format is tried as a standard one first, and otherwise read as a
 * custom pattern of '0' and '#'. Except for 'G' on a double, the value is then cut to decimal
 * digits, which a writer copies into a sink that stops at the capacity. The std::string functions
 * take the same path through a stack buffer. Results carry no terminating NUL, so callers must use
 * the returned length.
 */
#include "engine/text/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine::text {
namespace {

// Also the largest precision that the two digits of a standard format can state.
constexpr int kMaxDecimals = 99;

// Bounded writer: counts what fits, drops the rest.
struct Sink {
  char* out;
  int capacity;
  int length = 0;
  void Put(char c) {
    if (length < capacity) out[length++] = c;
  }
  void Put(const char* s, int n) {
    for (int i = 0; i < n; ++i) Put(s[i]);
  }
};

// A number cut to a count of decimals: integer digits without leading zeros (none for zero)
// and exactly `fracLength` decimals.
struct Digits {
  // The largest double has 309 integer digits, and rounding can put one more in front of a number.
  char integer[330];
  int intLength = 0;
  char fraction[kMaxDecimals + 1];
  int fracLength = 0;
  bool negative = false;
  [[nodiscard]] bool IsZero() const {
    if (intLength > 0) return false;
    for (int i = 0; i < fracLength; ++i)
      if (fraction[i] != '0') return false;
    return true;
  }
};

void ToDigits(std::int64_t value, int decimals, Digits& d) {
  d.negative = value < 0;
  // Through unsigned so the smallest int64 has a magnitude.
  std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // An int64 has at most 19 digits. They come out lowest first and are turned round below; zero
  // gives none.
  char tmp[24];
  int n = 0;
  while (magnitude > 0) {
    tmp[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  d.intLength = n;
  for (int i = 0; i < n; ++i) d.integer[i] = tmp[n - 1 - i];
  d.fracLength = decimals;
  std::memset(d.fraction, '0', static_cast<std::size_t>(decimals));
}

// Rounds the exact binary value, halves away from zero. Extra digits past the cut show whether
// the dropped part is below a half; 60 are enough for every double that can reach a half there.
void ToDigits(double value, int decimals, Digits& d) {
  d.negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  // Room for 309 integer digits, the point and up to 159 decimals, so to_chars cannot run out of
  // space.
  char buf[330 + 2 + kMaxDecimals + 60];
  const int precision = decimals + 60;
  auto res = std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::fixed, precision);
  const char* end = res.ptr;
  const char* point = static_cast<const char*>(std::memchr(buf, '.', static_cast<std::size_t>(end - buf)));
  const char* intEnd = point ? point : end;
  const char* frac = point ? point + 1 : end;

  const char* first = buf;
  while (first < intEnd && *first == '0') ++first;
  d.intLength = static_cast<int>(intEnd - first);
  std::memcpy(d.integer, first, static_cast<std::size_t>(d.intLength));
  d.fracLength = decimals;
  for (int i = 0; i < decimals; ++i) d.fraction[i] = frac + i < end ? frac[i] : '0';

  // One digit decides: 2.5 with no decimals sees a '5' and becomes 3, while 1.005 is stored as
  // 1.00499... and becomes 1.00 with two.
  const bool roundUp = frac + decimals < end && frac[decimals] >= '5';
  if (!roundUp) return;
  // The carry runs left through nines: 9.996 with two decimals starts as 9.99, has its decimals
  // set to 00 here, and becomes 10.00 through the integer digits.
  for (int i = decimals - 1; i >= 0; --i) {
    if (d.fraction[i] != '9') {
      ++d.fraction[i];
      return;
    }
    d.fraction[i] = '0';
  }
  for (int i = d.intLength - 1; i >= 0; --i) {
    if (d.integer[i] != '9') {
      ++d.integer[i];
      return;
    }
    d.integer[i] = '0';
  }
  // Reached when the integer digits were all nines or there were none: 0.5 with no decimals has no
  // integer digit and becomes 1.
  std::memmove(d.integer + 1, d.integer, static_cast<std::size_t>(d.intLength));
  d.integer[0] = '1';
  ++d.intLength;
}

// Fills with zeros on the left up to minDigits and groups those as well: 12 with four digits gives
// 0,012.
void WriteGrouped(Sink& s, const Digits& d, int minDigits) {
  const int total = d.intLength > minDigits ? d.intLength : minDigits;
  for (int i = 0; i < total; ++i) {
    const int fromLeft = i - (total - d.intLength);
    s.Put(fromLeft >= 0 ? d.integer[fromLeft] : '0');
    const int remaining = total - 1 - i;
    if (remaining > 0 && remaining % 3 == 0) s.Put(',');
  }
}

void WritePlain(Sink& s, const Digits& d, int minDigits) {
  for (int i = d.intLength; i < minDigits; ++i) s.Put('0');
  s.Put(d.integer, d.intLength);
}

struct Standard {
  char kind = 0;  // 'N', 'F', 'D', 'G'
  // -1 means that no precision was given, which differs from 0: "N" shows two decimals, "N0" none.
  int precision = -1;
};

// False is no error: it tells the caller to read the format as a custom pattern, and `out` is left
// unchanged. "n1" gives kind 'N' with precision 1, while "0.0" gives false.
bool ParseStandard(std::string_view format, Standard& out) {
  if (format.empty()) {
    out.kind = 'G';
    return true;
  }
  char k = format[0];
  if (k >= 'a' && k <= 'z') k = static_cast<char>(k - 'a' + 'A');
  if (k != 'N' && k != 'F' && k != 'D' && k != 'G') return false;
  if (format.size() > 3) return false;
  int precision = -1;
  if (format.size() > 1) {
    precision = 0;
    for (char c : format.substr(1)) {
      if (c < '0' || c > '9') return false;
      precision = precision * 10 + (c - '0');
    }
  }
  out.kind = k;
  out.precision = precision;
  return true;
}

void WriteStandard(Sink& s, const Digits& d, const Standard& st) {
  // The sign stays even if the value rounds to zero: -0.001 with "F2" gives -0.00, unlike in
  // WriteCustom.
  if (d.negative) s.Put('-');
  if (st.kind == 'N') WriteGrouped(s, d, 1);
  else if (st.kind == 'D') WritePlain(s, d, st.precision < 1 ? 1 : st.precision);
  else WritePlain(s, d, 1);
  if (st.kind != 'D' && d.fracLength > 0) {
    s.Put('.');
    s.Put(d.fraction, d.fracLength);
  }
}

// For 'D' the precision is the least count of integer digits instead, so no decimals are kept: 5
// with "D3" gives 005.
int Decimals(const Standard& st) {
  if (st.kind == 'D') return 0;
  int p = st.precision < 0 ? 2 : st.precision;
  return p > kMaxDecimals ? kMaxDecimals : p;
}

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

struct Custom {
  // Both patterns are views into the caller's format and must not outlive it.
  std::string_view intPattern;
  std::string_view fracPattern;
  bool grouping = false;
  int decimals = 0;
};

// Splits at the first point: "#,##0.00" gives "#,##0" with grouping, and "00" with two decimals.
// Without a point the whole text is the integer pattern.
Custom ParseCustom(std::string_view format) {
  Custom c;
  std::size_t point = format.find('.');
  c.intPattern = format.substr(0, point);
  if (point != std::string_view::npos) c.fracPattern = format.substr(point + 1);
  for (char ch : c.fracPattern)
    if (IsPlaceholder(ch)) ++c.decimals;
  if (c.decimals > kMaxDecimals) c.decimals = kMaxDecimals;
  // A comma with a digit placeholder on both sides turns grouping on.
  bool seenPlaceholder = false;
  for (std::size_t i = 0; i < c.intPattern.size(); ++i) {
    char ch = c.intPattern[i];
    if (IsPlaceholder(ch)) seenPlaceholder = true;
    // "0,0" turns grouping on; ",0" and "0," do not.
    if (ch == ',' && seenPlaceholder && c.intPattern.find_first_of("0#", i) != std::string_view::npos)
      c.grouping = true;
  }
  return c;
}

void WriteCustom(Sink& s, const Digits& d, const Custom& c) {
  // Zero after rounding loses its sign, as .NET's custom formats do.
  if (d.negative && !d.IsZero()) s.Put('-');

  const std::string_view ip = c.intPattern;
  const std::size_t firstPh = ip.find_first_of("0#");
  if (firstPh == std::string_view::npos) {
    // No integer placeholders: the integer digits still show, before the point.
    s.Put(ip.data(), static_cast<int>(ip.size()));
    // A value below 1 has no integer digits, so 0.5 under ".00" gives .50.
    s.Put(d.integer, d.intLength);
  } else if (c.grouping) {
    const std::size_t lastPh = ip.find_last_of("0#");
    int zeros = 0;
    for (std::size_t i = ip.find('0'); i != std::string_view::npos && i <= lastPh; ++i)
      if (ip[i] == '0') ++zeros;
    // Only text outside the placeholders is copied; what stands between them gives way to the
    // grouped digits.
    for (std::size_t i = 0; i < firstPh; ++i) s.Put(ip[i]);
    // Zero under "#,###" has neither digits nor zeros to fill, so nothing is written; under
    // "#,##0" it gives 0.
    if (d.intLength > 0 || zeros > 0) WriteGrouped(s, d, zeros);
    for (std::size_t i = lastPh + 1; i < ip.size(); ++i) s.Put(ip[i]);
  } else {
    // Digits fill the placeholders from the right; the leftmost one takes all that remain, and
    // characters between placeholders stay where they are ("00:00").
    char tmp[400];
    int n = 0;
    int digit = d.intLength - 1;
    // tmp is filled from the right end and written out backwards. Under "00:00", 1234 gives 12:34
    // and 12345 gives 123:45.
    for (std::size_t k = ip.size(); k-- > 0;) {
      const char ch = ip[k];
      if (!IsPlaceholder(ch)) {
        if (n < static_cast<int>(sizeof(tmp))) tmp[n++] = ch;
        continue;
      }
      // Once the digits run out, '0' still writes a zero and '#' writes nothing.
      if (digit >= 0) {
        if (n < static_cast<int>(sizeof(tmp))) tmp[n++] = d.integer[digit--];
      } else if (ch == '0') {
        if (n < static_cast<int>(sizeof(tmp))) tmp[n++] = '0';
      }
      if (k == firstPh)
        while (digit >= 0 && n < static_cast<int>(sizeof(tmp))) tmp[n++] = d.integer[digit--];
    }
    while (n > 0) s.Put(tmp[--n]);
  }

  if (c.fracPattern.empty()) return;
  // '#' decimals show only up to the last decimal that is not zero, or the last '0' placeholder.
  int lastNeeded = -1;
  int index = 0;
  for (char ch : c.fracPattern) {
    if (!IsPlaceholder(ch)) continue;
    if (index >= c.decimals) break;
    // Under "0.0##", 1.5 has the decimals 500: the first is needed, the two zeros under '#' are
    // not, so 1.5 is written.
    if (ch == '0' || d.fraction[index] != '0') lastNeeded = index;
    ++index;
  }
  // With no decimal to show the point is dropped too, but literal text stays: 3 under "0.#%" gives
  // 3%.
  if (lastNeeded < 0) {
    for (char ch : c.fracPattern)
      if (!IsPlaceholder(ch)) s.Put(ch);
    return;
  }
  s.Put('.');
  index = 0;
  for (char ch : c.fracPattern) {
    if (!IsPlaceholder(ch)) {
      s.Put(ch);
      continue;
    }
    // Placeholders past the last needed one stay silent while text after them still shows: 1.5
    // under "0.0# km" gives 1.5 km.
    if (index <= lastNeeded && index < c.decimals) s.Put(d.fraction[index]);
    ++index;
  }
}

// A finite value (double or integer) written by a parsed standard format.
template <class Value>
int WriteByStandard(Value value, const Standard& st, char* out, int capacity) {
  Digits d;
  // The type of the value picks the overload, so an int64 keeps all its digits instead of passing
  // through a double.
  ToDigits(value, Decimals(st), d);
  Sink s{out, capacity};
  WriteStandard(s, d, st);
  return s.length;
}

// A finite value written by `format` read as a custom pattern.
template <class Value>
int WriteByCustom(Value value, std::string_view format, char* out, int capacity) {
  const Custom c = ParseCustom(format);
  Digits d;
  ToDigits(value, c.decimals, d);
  Sink s{out, capacity};
  WriteCustom(s, d, c);
  return s.length;
}

int WriteSpecial(double value, char* out, int capacity) {
  Sink s{out, capacity};
  if (std::isnan(value)) s.Put("NaN", 3);
  else if (value > 0) s.Put("Infinity", 8);
  else s.Put("-Infinity", 9);
  return s.length;
}

}  // namespace

int FormatNumber(double value, std::string_view format, char* out, int capacity) {
  if (!out || capacity <= 0) return 0;
  // Has to come first: infinity and NaN have no digits for the code below to work on. The format
  // is ignored for them.
  if (!std::isfinite(value)) return WriteSpecial(value, out, capacity);
  Standard st;
  if (ParseStandard(format, st)) {
    if (st.kind == 'G') {
      char buf[64];
      // Shortest text that reads back as the same double; a precision after 'G' has no effect
      // here.
      auto res = std::to_chars(buf, buf + sizeof(buf), value);
      Sink s{out, capacity};
      s.Put(buf, static_cast<int>(res.ptr - buf));
      return s.length;
    }
    // Cuts the fraction off before ToDigits can round it: -2.7 gives -2, not -3.
    if (st.kind == 'D') value = std::trunc(value);
    return WriteByStandard(value, st, out, capacity);
  }
  return WriteByCustom(value, format, out, capacity);
}

int FormatNumber(std::int64_t value, std::string_view format, char* out, int capacity) {
  if (!out || capacity <= 0) return 0;
  Standard st;
  if (ParseStandard(format, st)) {
    // Left as 'G', an integer would get the default two decimals, and 5 would read 5.00.
    if (st.kind == 'G') st.kind = 'D';
    return WriteByStandard(value, st, out, capacity);
  }
  return WriteByCustom(value, format, out, capacity);
}

namespace {
template <class Value>
void AppendFormatted(std::string& out, Value value, std::string_view format) {
  // Just holds the longest standard result, the most negative double with "N99": a sign, 309
  // digits, 102 commas, the point and 99 decimals make 512. Longer custom results are cut.
  char buf[512];
  int n = FormatNumber(value, format, buf, static_cast<int>(sizeof(buf)));
  out.append(buf, static_cast<std::size_t>(n));
}
}  // namespace

void AppendNumber(std::string& out, double value, std::string_view format) { AppendFormatted(out, value, format); }

void AppendNumber(std::string& out, std::int64_t value, std::string_view format) {
  AppendFormatted(out, value, format);
}

std::string ToString(double value, std::string_view format) {
  std::string s;
  AppendNumber(s, value, format);
  return s;
}

std::string ToString(std::int64_t value, std::string_view format) {
  std::string s;
  AppendNumber(s, value, format);
  return s;
}

namespace {
// Starts again at the front of `out`, so it overwrites what was formatted before the malformed
// part was met.
int CopyPattern(char* out, int capacity, std::string_view pattern) {
  Sink s{out, capacity};
  s.Put(pattern.data(), static_cast<int>(pattern.size()));
  return s.length;
}
}  // namespace

// Doubled braces stand for one, and an item is an index with an optional format after a colon.
// Given the integer 5, "{0:D3} of {{" gives "005 of {". A malformed item, a lone brace or an index
// without an argument returns the whole pattern unformatted.
int FormatCompositeTo(char* out, int capacity, std::string_view pattern, std::initializer_list<FormatArg> args) {
  if (!out || capacity <= 0) return 0;
  Sink s{out, capacity};
  const FormatArg* argv = args.begin();
  const int argc = static_cast<int>(args.size());
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        s.Put('}');
        i += 2;
        continue;
      }
      return CopyPattern(out, capacity, pattern);
    }
    if (c != '{') {
      s.Put(c);
      ++i;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      s.Put('{');
      i += 2;
      continue;
    }
    const std::size_t close = pattern.find('}', i + 1);
    if (close == std::string_view::npos) return CopyPattern(out, capacity, pattern);
    std::string_view item = pattern.substr(i + 1, close - i - 1);
    std::string_view format;
    if (const std::size_t colon = item.find(':'); colon != std::string_view::npos) {
      format = item.substr(colon + 1);
      item = item.substr(0, colon);
    }
    int index = 0;
    // The index must be digits alone: "{ 0}" fails to parse, and "{-1}" parses but fails the range
    // check.
    auto res = std::from_chars(item.data(), item.data() + item.size(), index);
    if (item.empty() || res.ec != std::errc() || res.ptr != item.data() + item.size() || index < 0 || index >= argc)
      return CopyPattern(out, capacity, pattern);
    const FormatArg& a = argv[index];
    // Numbers are written straight into the rest of the buffer, so the sink's length is raised by
    // hand. Text goes through Put, which checks the capacity itself and ignores the format.
    char* here = out + s.length;
    const int room = capacity - s.length;
    if (a.kind == FormatArg::Kind::Text) s.Put(a.text.data(), static_cast<int>(a.text.size()));
    else if (room > 0 && a.kind == FormatArg::Kind::Integer) s.length += FormatNumber(a.integer, format, here, room);
    else if (room > 0) s.length += FormatNumber(a.floating, format, here, room);
    i = close + 1;
  }
  return s.length;
}

std::string FormatComposite(std::string_view pattern, std::initializer_list<FormatArg> args) {
  // Longer results are cut at 1024 characters.
  char buf[1024];
  const int n = FormatCompositeTo(buf, static_cast<int>(sizeof(buf)), pattern, args);
  return std::string(buf, static_cast<std::size_t>(n));
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3, which is
// odd, so the result is -2.
double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  double floor = std::floor(value);
  double diff = value - floor;
  if (diff > 0.5) return floor + 1.0;
  if (diff < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// Halves go outward: 2.5 gives 3 and -2.5 gives -3.
double RoundHalfAwayFromZero(double value) { return std::round(value); }

TimeSpan TimeSpan::FromSeconds(double seconds) {
  if (std::isnan(seconds)) return TimeSpan();
  // Rounds to whole milliseconds: 0.0016 seconds become 2.
  double ms = std::round(seconds * 1000.0);
  constexpr double kLimit = 9.2e18;  // inside int64
  // Clamped before the cast, because converting a double outside the int64 range is undefined.
  // Infinities end at the limits too.
  if (ms > kLimit) ms = kLimit;
  if (ms < -kLimit) ms = -kLimit;
  return TimeSpan(static_cast<std::int64_t>(ms));
}

}  // namespace engine::text

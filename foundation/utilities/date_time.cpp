/*
 * Converts between tick counts, calendar parts and text. Split takes ticks apart for both text
 * forms, while FromParts and the parser go back through DaysFromCivil. Local times take their
 * offset from the machine's zone, so their round-trip text depends on where it is written. The
 * JSON traits at the end store a value as that text.
 */
#include "foundation/utilities/date_time.h"

#include <ctime>

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace foundation::utilities {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= m <= 2;
  // Division cuts toward zero, so negative years are shifted first to round down: -1 gives era -1,
  // not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0: 1 January is (153 * 10 + 2) / 5 + 1 - 1 = 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and the day within it 135080,
  // which sum to 719468, so the result is 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  int year;
  unsigned month, day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. On the era's last day, 146096, this gives
  // 145999 / 365 = 399, so the day does not spill into a year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March as 0: day 306 gives 1532 / 153 = 10, which becomes January, and the
  // March-based year then goes up by one.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), m, d};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(int y, unsigned m) {
  static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

struct Parts {
  Civil date;
  int hour, minute, second;
  std::int64_t fraction;  // ticks within the second
};

// Plain division and remainder are enough because the constructor refuses negative ticks.
Parts Split(std::int64_t ticks) {
  const std::int64_t days = ticks / DateTime::TicksPerDay;
  std::int64_t rest = ticks % DateTime::TicksPerDay;
  Parts p{};
  // CivilFromDays counts from 1970, while ticks start earlier, so the epoch's days are taken off.
  p.date = CivilFromDays(days - DateTime::UnixEpochTicks / DateTime::TicksPerDay);
  p.hour = static_cast<int>(rest / (3600 * DateTime::TicksPerSecond));
  rest %= 3600 * DateTime::TicksPerSecond;
  p.minute = static_cast<int>(rest / (60 * DateTime::TicksPerSecond));
  rest %= 60 * DateTime::TicksPerSecond;
  p.second = static_cast<int>(rest / DateTime::TicksPerSecond);
  p.fraction = rest % DateTime::TicksPerSecond;
  return p;
}

// The machine zone's offset from UTC, in seconds, at a UTC instant.
std::int64_t LocalOffsetAtUtc(std::int64_t unixSeconds) {
  const auto t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // When the C library cannot convert the time, the offset is taken as zero, as if the zone were
  // UTC.
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

// The offset in force at a local wall-clock time (refined once across a change of offset).
std::int64_t LocalOffsetAtLocal(std::int64_t localUnixSeconds) {
  // The first lookup treats the local time as if it were UTC. At +02:00, a local 12:00 is looked
  // up at 12:00 UTC, then again at 10:00 UTC, the instant it really names.
  std::int64_t offset = LocalOffsetAtUtc(localUnixSeconds);
  return LocalOffsetAtUtc(localUnixSeconds - offset);
}

std::int64_t UnixSecondsOf(std::int64_t ticks) {
  // Rounds down for times before 1970 too: one tick before the epoch gives 0 from the division,
  // and the negative remainder makes it -1.
  return (ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond -
         ((ticks - DateTime::UnixEpochTicks) % DateTime::TicksPerSecond < 0);
}

// Reads exactly count digits, with no sign or spaces, and sets the output only on success.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  int v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
  if (ticks < 0 || ticks > MaxTicks) throw engine::ArgumentError("DateTime ticks out of range");
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind,
                             std::int64_t extraTicks) {
  // The order matters: the month is checked before DaysInMonth uses it as a table index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      static_cast<unsigned>(day) > DaysInMonth(year, static_cast<unsigned>(month)) || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59)
    throw engine::ArgumentError("DateTime parts out of range");
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UnixEpochTicks / TicksPerDay;
  const std::int64_t ticks =
      days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond + extraTicks;
  return DateTime(ticks, kind);
}

std::string DateTime::ToRoundTripString() const {
  const Parts p = Split(_ticks);
  std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", p.date.year, p.date.month, p.date.day,
                                p.hour, p.minute, p.second, p.fraction);
  if (_kind == DateTimeKind::Utc) {
    out += 'Z';
  } else if (_kind == DateTimeKind::Local) {
    const std::int64_t offset = LocalOffsetAtLocal(UnixSecondsOf(_ticks));
    // The sign is written apart from the size, so -19800 seconds becomes 330 minutes and prints as
    // -05:30. Seconds of an offset are dropped.
    const std::int64_t minutes = (offset < 0 ? -offset : offset) / 60;
    out += fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  }
  return out;
}

// Leaves out the fraction and the kind, so the value cannot be fully restored from this text.
std::string DateTime::ToInvariantString() const {
  const Parts p = Split(_ticks);
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", p.date.month, p.date.day, p.date.year, p.hour, p.minute,
                     p.second);
}

bool DateTime::TryParseRoundTrip(std::string_view text, DateTime& out) {
  int year, month, day, hour, minute, second;
  // The length check comes first, so that the fixed positions after it can be read.
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return false;
  if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
      !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
    return false;
  // Lower limits for the time are not needed, since Digits cannot give a negative number.
  if (year < 1 || month < 1 || month > 12 || day < 1 ||
      static_cast<unsigned>(day) > DaysInMonth(year, static_cast<unsigned>(month)) || hour > 23 || minute > 59 ||
      second > 59)
    return false;
  std::size_t at = 19;
  std::int64_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    std::size_t digits = 0;
    std::int64_t scale = TicksPerSecond;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (++digits > 7) return false;
      scale /= 10;
      // Each digit is worth a tenth of the one before: ".25" adds two tenths and five hundredths
      // of a second in ticks, so short fractions need no padding.
      fraction += (text[at] - '0') * scale;
      ++at;
    }
    if (digits == 0) return false;
  }
  DateTimeKind kind = DateTimeKind::Unspecified;
  std::int64_t offsetSeconds = 0;
  if (at < text.size()) {
    if (text[at] == 'Z' && at + 1 == text.size()) {
      kind = DateTimeKind::Utc;
    } else if ((text[at] == '+' || text[at] == '-') && at + 6 == text.size() && text[at + 3] == ':') {
      int oh, om;
      if (!Digits(text, at + 1, 2, oh) || !Digits(text, at + 4, 2, om) || oh > 14 || om > 59) return false;
      offsetSeconds = (oh * 3600LL + om * 60LL) * (text[at] == '-' ? -1 : 1);
      kind = DateTimeKind::Local;
    } else {
      return false;
    }
  }
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UnixEpochTicks / TicksPerDay;
  std::int64_t ticks = days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond + fraction;
  if (kind == DateTimeKind::Local) {
    // A stated offset names an instant; read it as this machine's local time.
    const std::int64_t utcTicks = ticks - offsetSeconds * TicksPerSecond;
    // With "12:00+02:00" the instant is 10:00 UTC, which a machine at -05:00 stores as 05:00. The
    // stated offset itself is not kept.
    ticks = utcTicks + LocalOffsetAtUtc(UnixSecondsOf(utcTicks)) * TicksPerSecond;
  }
  // The shift by an offset can pass either end of the range, as in year 1 at midnight with +14:00
  // on a UTC machine. Checking here returns false where the constructor would throw.
  if (ticks < 0 || ticks > MaxTicks) return false;
  out = DateTime(ticks, kind);
  return true;
}

}  // namespace foundation::utilities

// Text with a fraction and a zone mark keeps the ticks and kind of a UTC value; a local one keeps
// its instant to the offset's minute.
void engine::serialization::JsonTraits<foundation::utilities::DateTime>::Write(
    Json& j, const foundation::utilities::DateTime& v) {
  j = v.ToRoundTripString();
}

void engine::serialization::JsonTraits<foundation::utilities::DateTime>::Read(const Json& j,
                                                                              foundation::utilities::DateTime& v) {
  // A value that is not a string and a string that does not parse are reported as separate errors.
  if (!j.is_string()) ThrowKind("a date-time text", j);
  if (!foundation::utilities::DateTime::TryParseRoundTrip(j.get<std::string>(), v))
    throw SerializationError("'" + j.get<std::string>() + "' is not a date-time text");
}

#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/serialization/json.h"

namespace foundation::utilities {

// Whether a date-time is universal time, the machine's local time, or neither.
enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A date and time of day in 100-nanosecond ticks since 0001-01-01 00:00:00, with its kind, as
// the game's records and dates count time. Equality and order look at the ticks only.
class DateTime {
 public:
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

  // The smallest date-time, 0001-01-01 00:00:00, unspecified.
  constexpr DateTime() = default;
  // Ticks outside 0 to MaxTicks are a programming error.
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // From calendar parts; parts out of range are a programming error.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            DateTimeKind kind = DateTimeKind::Unspecified, std::int64_t extraTicks = 0);

  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

  [[nodiscard]] std::int64_t Ticks() const { return _ticks; }
  [[nodiscard]] DateTimeKind Kind() const { return _kind; }

  [[nodiscard]] int CompareTo(const DateTime& other) const {
    return _ticks < other._ticks ? -1 : (_ticks > other._ticks ? 1 : 0);
  }
  bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
  std::strong_ordering operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }
  // The hash the original takes of its tick count.
  [[nodiscard]] std::int32_t GetHashCode() const {
    return static_cast<std::int32_t>(_ticks) ^ static_cast<std::int32_t>(_ticks >> 32);
  }

  // Format "o": 2024-05-01T13:45:30.1234567 then Z (UTC), the local offset (local) or nothing.
  [[nodiscard]] std::string ToRoundTripString() const;
  // The culture-independent general form: 05/01/2024 13:45:30.
  [[nodiscard]] std::string ToInvariantString() const;
  // Reads format "o" (one to seven fraction digits) keeping the kind the text states: Z gives
  // UTC; an offset gives local time (converted to this machine's zone); none gives unspecified.
  static bool TryParseRoundTrip(std::string_view text, DateTime& out);

 private:
  std::int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace foundation::utilities

// JSON form: the "o" text.
template <>
struct engine::serialization::JsonTraits<foundation::utilities::DateTime> {
  static void Write(Json& j, const foundation::utilities::DateTime& v);
  static void Read(const Json& j, foundation::utilities::DateTime& v);
};

/*
 * Checks the date-time value and its storable wrapper: exact text round trips, refusal of
 * malformed text, local offsets, JSON storage and comparison. Most expectations are phrased in
 * ticks, because equality looks at ticks alone and the kind has to be checked separately. The
 * tests on local time run under a fixture that fixes the process's time zone and puts the old one
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/errors.h"
#include "engine/serialization/json.h"
#include "foundation/utilities/u_date_time.h"

using namespace foundation::utilities;
using engine::serialization::Json;

namespace {

// The last argument of FromParts is the part below a second in ticks, which appears as the seven
// fraction digits.
TEST(DateTime, RoundTripTextKeepsEveryTickAndTheKind) {
  const DateTime utc = DateTime::FromParts(2024, 2, 29, 23, 59, 58, DateTimeKind::Utc, 1234567);
  EXPECT_EQ(utc.ToRoundTripString(), "2024-02-29T23:59:58.1234567Z");
  EXPECT_EQ(utc.ToInvariantString(), "02/29/2024 23:59:58");
  DateTime back;
  ASSERT_TRUE(DateTime::TryParseRoundTrip(utc.ToRoundTripString(), back));
  EXPECT_EQ(back.Ticks(), utc.Ticks());
  EXPECT_EQ(back.Kind(), DateTimeKind::Utc);

  // Tick zero is the first moment of year 1, and a value of unspecified kind is written without a
  // suffix.
  const DateTime plain = DateTime::FromParts(1, 1, 1);
  EXPECT_EQ(plain.Ticks(), 0);
  EXPECT_EQ(plain.ToRoundTripString(), "0001-01-01T00:00:00.0000000");
  ASSERT_TRUE(DateTime::TryParseRoundTrip("9999-12-31T23:59:59.9999999", back));
  EXPECT_EQ(back.Ticks(), DateTime::MaxTicks);
  EXPECT_EQ(back.Kind(), DateTimeKind::Unspecified);
  ASSERT_TRUE(DateTime::TryParseRoundTrip("1970-01-01T00:00:00.5Z", back));  // fewer digits, as JSON writers use
  // Fraction digits count from the left, so ".5" means half a second and not five ticks.
  EXPECT_EQ(back.Ticks(), DateTime::UnixEpochTicks + DateTime::TicksPerSecond / 2);
  EXPECT_EQ(DateTime::UnixEpoch().Ticks(), DateTime::FromParts(1970, 1, 1).Ticks());
  EXPECT_THROW(DateTime::FromParts(2023, 2, 29), engine::ArgumentError);
}

TEST(DateTime, RejectsDamagedText) {
  // Among the faults are month 13, 30 February, a space for the T, eight fraction digits, a point
  // without digits, year 0, hour 24 and an offset without its colon.
  for (const char* text : {"", "garbage", "2024-13-01T00:00:00", "2024-02-30T00:00:00", "2024-01-01 00:00:00",
                           "2024-01-01T00:00:00.12345678", "2024-01-01T00:00:00.", "2024-01-01T00:00:00Zjunk",
                           "0000-01-01T00:00:00", "2024-01-01T24:00:00", "2024-01-01T00:00:00+0100"}) {
    // Starting from a known value shows that a failed parse leaves the output untouched.
    DateTime out = DateTime::UnixEpoch();
    EXPECT_FALSE(DateTime::TryParseRoundTrip(text, out)) << text;
    EXPECT_EQ(out, DateTime::UnixEpoch()) << text;
  }
}

// Local texts carry the machine zone's offset; run in a fixed zone (a rule, no zone files).
class LocalZone : public ::testing::Test {
 protected:
  LocalZone() {
    // The text is copied because the setenv below may invalidate the pointer that getenv returned.
    if (const char* tz = std::getenv("TZ")) _saved = tz;
    // POSIX counts offsets westward, so -1 means one hour ahead of UTC; summer time runs from the
    // last Sunday of March to the last Sunday of October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  ~LocalZone() override {
    // An unset variable has to be removed again rather than set to an empty text, which is a
    // different state.
    if (_saved) setenv("TZ", _saved->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::optional<std::string> _saved;
};

TEST_F(LocalZone, LocalTimesWriteTheirOffsetAndOffsetsReadAsLocalTime) {
  EXPECT_EQ(DateTime::FromParts(2024, 1, 15, 10, 0, 0, DateTimeKind::Local).ToRoundTripString(),
            "2024-01-15T10:00:00.0000000+01:00");
  EXPECT_EQ(DateTime::FromParts(2024, 7, 15, 10, 0, 0, DateTimeKind::Local).ToRoundTripString(),
            "2024-07-15T10:00:00.0000000+02:00");
  DateTime back;
  // 10:00 at +03:00 is 07:00 UTC, which is 08:00 in the fixture's winter zone.
  ASSERT_TRUE(DateTime::TryParseRoundTrip("2024-01-15T10:00:00.0000000+03:00", back));
  EXPECT_EQ(back.Kind(), DateTimeKind::Local);
  EXPECT_EQ(back.Ticks(), DateTime::FromParts(2024, 1, 15, 8, 0, 0).Ticks());
}

TEST(UDateTime, StartsAtTheUnixEpochAndSurvivesStorage) {
  UDateTime fresh;
  EXPECT_EQ(fresh.DateTime(), DateTime::UnixEpoch());
  EXPECT_EQ(fresh.DateTime().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(fresh.ToString(), "01/01/1970 00:00:00");
  EXPECT_TRUE(fresh.StoredText().empty());

  const Json stored = engine::serialization::ToJson(fresh);
  EXPECT_EQ(stored, Json::parse(R"({"DateTime":"1970-01-01T00:00:00.0000000Z",
                                    "_DateTime":"1970-01-01T00:00:00.0000000Z"})"));
  // A different starting date makes a load that changes nothing fail the checks.
  UDateTime loaded(DateTime::FromParts(2000, 5, 5));
  engine::serialization::Populate(stored, loaded);
  EXPECT_EQ(loaded.DateTime(), fresh.DateTime());
  EXPECT_EQ(loaded.DateTime().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(loaded.GetHashCode(), fresh.GetHashCode());
}

TEST(UDateTime, LoadingPrefersTheStoredTextAndKeepsAReadableDateWithoutOne) {
  // One object takes all three loads in turn, so each has to replace what the previous one left.
  UDateTime u;
  // Only the readable date: the date is kept (the original would give year 1 here).
  engine::serialization::Populate(Json::parse(R"({"DateTime":"2021-03-04T05:06:07.0000000Z"})"), u);
  EXPECT_EQ(u.DateTime(), DateTime::FromParts(2021, 3, 4, 5, 6, 7));
  // The stored text wins over the readable date.
  engine::serialization::Populate(
      Json::parse(R"({"DateTime":"2021-03-04T05:06:07.0000000Z","_DateTime":"1999-12-31T00:00:00.0000000"})"), u);
  EXPECT_EQ(u.DateTime(), DateTime::FromParts(1999, 12, 31));
  EXPECT_EQ(u.DateTime().Kind(), DateTimeKind::Unspecified);
  // A damaged text loads as the smallest date-time.
  engine::serialization::Populate(Json::parse(R"({"_DateTime":"31/12/1999"})"), u);
  EXPECT_EQ(u.DateTime(), DateTime::MinValue());
}

TEST(UDateTime, ComparesAndEqualsByTicks) {
  // The same clock reading with two kinds has the same ticks, although as moments they may lie
  // apart.
  UDateTime a(DateTime::FromParts(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  UDateTime b(DateTime::FromParts(2020, 1, 1, 0, 0, 0, DateTimeKind::Local));
  UDateTime later(DateTime::FromParts(2020, 1, 2));
  // Null sorts before every value, so comparing with it gives 1.
  EXPECT_EQ(a.CompareTo(nullptr), 1);
  EXPECT_EQ(a.CompareTo(&a), 0);
  EXPECT_EQ(a.CompareTo(&later), -1);
  EXPECT_EQ(later.CompareTo(a.DateTime()), 1);
  EXPECT_FALSE(a.Equals(nullptr));
  EXPECT_TRUE(a.Equals(&a));
  EXPECT_TRUE(a.Equals(&b));  // the kind takes no part, as in the original's date-time equality
  EXPECT_FALSE(a.Equals(&later));
}

}  // namespace

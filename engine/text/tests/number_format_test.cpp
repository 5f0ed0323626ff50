/*
 * Pins the exact texts the number formatter gives. Tables of value, format and expected text run
 * through ToString, and separate tests cover writing into a bounded buffer, rounding, composite
 * patterns and splitting a time span. The checks are EXPECTs, so a failing table row prints its
 * value and format and the later rows still run.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>

#include "engine/text/number_format.h"

using namespace engine::text;

namespace {

struct DoubleCase {
  double value;
  const char* format;
  const char* expected;
};

TEST(NumberFormat, DoublesInStandardAndCustomForms) {
  // In the "00:00" rows the number is first rounded to a whole one, then its digits fill the
  // places from the right. 75.3 becomes 75 and gives 00:75, with no carry at 60, while 123456 has
  // more digits than places and the surplus stays in front: 1234:56.
  const DoubleCase cases[] = {
      {2147483647.0, "N0", "2,147,483,647"},
      {12500, "N0", "12,500"},
      {999, "N0", "999"},
      {1000, "N0", "1,000"},
      {2.5, "N0", "3"},  // halves away from zero, as .NET Core formats
      {-2.5, "N0", "-3"},
      {1234.5678, "N2", "1,234.57"},
      {1234.5678, "N", "1,234.57"},
      {0.4, "N0", "0"},
      {45.34, "F1", "45.3"},
      {0.125, "F2", "0.13"},  // exact tie in binary
      {1.005, "F2", "1.00"},  // just below the tie in binary
      {9.96, "F1", "10.0"},
      {-0.04, "F1", "-0.0"},  // standard forms keep the sign of a negative that rounds to zero
      {2.0, "0.0", "2.0"},
      {2.25, "0.0", "2.3"},
      {-0.04, "0.0", "0.0"},  // custom forms drop it
      {75.3, "00:00", "00:75"},
      {130, "00:00", "01:30"},
      {123456, "00:00", "1234:56"},
      {7, "D2", "07"},
      {7.9, "D2", "07"},
      {50, "00", "50"},
      {5, "00", "05"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {0.5, "0.##", "0.5"},
      {2.0, "0.##", "2"},
      {12.5, "G", "12.5"},
      {12.0, "", "12"},
      {std::numeric_limits<double>::quiet_NaN(), "N0", "NaN"},
      {-std::numeric_limits<double>::infinity(), "F1", "-Infinity"},
      {1e20, "N0", "100,000,000,000,000,000,000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " " << c.format;
}

TEST(NumberFormat, IntegersInStandardAndCustomForms) {
  struct Case {
    std::int64_t value;
    const char* format;
    const char* expected;
  };
  // The smallest 64-bit integer has no positive counterpart, so code that negates the signed value
  // before writing its digits would overflow on the last row.
  const Case cases[] = {
      {2147483647, "N0", "2,147,483,647"},
      {-1234, "N0", "-1,234"},
      {0, "N0", "0"},
      {7, "D2", "07"},
      {-7, "D2", "-07"},
      {123, "D2", "123"},
      {5, "F1", "5.0"},
      {5, "0.0", "5.0"},
      {3725, "00:00", "37:25"},
      {std::numeric_limits<std::int64_t>::min(), "D", "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " " << c.format;
}

TEST(NumberFormat, WritesIntoABufferWithoutOverrunningIt) {
  // The buffer is one longer than the capacity passed, so the fifth 'x' shows whether a write went
  // past the limit. The full text "1,234,567" has nine characters; the result is the four written,
  // not the nine needed.
  char buf[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(FormatNumber(std::int64_t{1234567}, "N0", buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "1,23");
  EXPECT_EQ(buf[4], 'x');
  EXPECT_EQ(FormatNumber(1.0, "F1", nullptr, 4), 0);
}

TEST(NumberFormat, IgnoresTheMachineLocale) {
  // If this locale is not installed, setlocale returns null and leaves the current one, and the
  // check still has to hold.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(ToString(1234.5, "N1"), "1,234.5");
  std::setlocale(LC_ALL, "C");
}

TEST(NumberFormat, Rounding) {
  const double even[][2] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {62.5, 62}, {63.5, 64}, {2.4, 2}, {2.6, 3}};
  for (const auto& c : even) EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
  EXPECT_EQ(RoundHalfAwayFromZero(2.5), 3);
  EXPECT_EQ(RoundHalfAwayFromZero(-2.5), -3);
}

TEST(NumberFormat, CompositeTextsWithNumberFormats) {
  EXPECT_EQ(FormatComposite("{0:N0} SCORE", {12500}), "12,500 SCORE");
  EXPECT_EQ(FormatComposite("{0:F1}s", {5.96f}), "6.0s");
  EXPECT_EQ(FormatComposite("{0:D2}.{1:00}", {3, 50}), "03.50");
  EXPECT_EQ(FormatComposite("{0:N0}{1}", {1500, "<sprite name=\"Coin\">"}), "1,500<sprite name=\"Coin\">");
  EXPECT_EQ(FormatComposite("{0}X", {1.5}), "1.5X");
  // Each doubled brace gives one literal brace, and the {0} left in the middle gives 7.
  EXPECT_EQ(FormatComposite("{{{0}}}", {7}), "{7}");
  // Broken patterns and missing arguments come back as written.
  EXPECT_EQ(FormatComposite("{1} left", {3}), "{1} left");
  EXPECT_EQ(FormatComposite("{0", {3}), "{0");
  EXPECT_EQ(FormatComposite("a}b", {3}), "a}b");

  char buf[8];
  EXPECT_EQ(FormatCompositeTo(buf, 8, "{0:F1}s", {45.34}), 5);
  EXPECT_EQ(std::string(buf, 5), "45.3s");
  EXPECT_EQ(FormatCompositeTo(buf, 4, "{0:N0}", {1234567}), 4);  // cut at the buffer's end
}

TEST(TimeSpan, FromSecondsRoundsToMillisecondsAndSplits) {
  // 90061 is 86400 + 3600 + 60 + 1, so each of the four components must come out as 1.
  TimeSpan t = TimeSpan::FromSeconds(90061.0);
  EXPECT_EQ(t.Days(), 1);
  EXPECT_EQ(t.Hours(), 1);
  EXPECT_EQ(t.Minutes(), 1);
  EXPECT_EQ(t.Seconds(), 1);
  EXPECT_EQ(TimeSpan::FromSeconds(3.456).Milliseconds(), 456);
  EXPECT_EQ(TimeSpan::FromSeconds(3.05).Milliseconds(), 50);
  EXPECT_EQ(TimeSpan::FromSeconds(9.99951).Seconds(), 10);          // 10.000 after rounding
  EXPECT_EQ(TimeSpan::FromSeconds(0.0005).TotalMilliseconds(), 1);  // half away from zero
  // Integer division and remainder truncate towards zero in C++, so -1500 ms splits into -1 and
  // -500, which add up to the span again.
  TimeSpan negative = TimeSpan::FromSeconds(-1.5);
  EXPECT_EQ(negative.Seconds(), -1);
  EXPECT_EQ(negative.Milliseconds(), -500);
}

}  // namespace

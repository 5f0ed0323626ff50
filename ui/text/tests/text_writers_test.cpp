/*
 * Checks the text writers by setting a real label and reading its text back, with tables of values
 * chosen at the limits of each format. Further tests cover what happens to buffers that are too
 * short or labels that are missing. The last two switch on a global allocation counter around the
 * calls to show that a warmed-up label and full-size buffers need no heap memory, both for writing
 * and for laying out digits not shown before.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/alloccount/alloc_counter.h"
#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/types.h"
#include "ui/text/no_alloc_text_setter.h"

using engine::alloccount::g_allocations;
using engine::alloccount::g_counting;

namespace ui::text {
namespace {

class TextWritersTest : public engine::testing::WorldFixture {
 protected:
  TextWritersTest() {
    engine::ui::RegisterUiTypes();
    label = engine::GameObject::Create("Label")->AddComponent<engine::ui::Text>();
    label->SetText(std::string(40, ' '));  // room for every text below
  }
  std::string Shown() const { return label->GetText(); }
  engine::ui::Text* label = nullptr;
};

TEST_F(TextWritersTest, ThreeDigitsKeepLeadingZerosAndClampOutOfRange) {
  // Exactly the minimum size, so the caller's own array is used and not a temporary one.
  std::vector<char> buffer(3);
  const std::pair<int, const char*> cases[] = {{85, "085"},   {7, "007"},     {0, "000"}, {999, "999"},
                                               {1000, "999"}, {12345, "999"}, {-1, "000"}};
  for (const auto& [value, expected] : cases) {
    NoAllocTextSetter::WriteThreeDigits(label, value, buffer);
    EXPECT_EQ(Shown(), expected) << value;
  }
}

TEST_F(TextWritersTest, SecondsRoundToMillisecondsAndClamp) {
  std::vector<char> buffer(10);
  // The rows cover rounding up into the next second (9.99951), cutting to tenths (99.99 shows
  // 99.9), negatives raised to zero and the upper limit (250).
  const std::pair<double, const char*> cases[] = {{45.34, "45.3s"}, {7.05, "07.0s"}, {9.99951, "10.0s"},
                                                  {-0.05, "00.0s"}, {-3.0, "00.0s"}, {0.0, "00.0s"},
                                                  {99.99, "99.9s"}, {250.0, "99.9s"}};
  for (const auto& [value, expected] : cases) {
    NoAllocTextSetter::WriteSeconds(label, value, buffer);
    EXPECT_EQ(Shown(), expected) << value;
  }
}

TEST_F(TextWritersTest, ThousandsPutASeparatorEveryThirdDigit) {
  std::vector<char> buffer(30);
  struct Case {
    int value;
    const char* suffix;
    const char* expected;
  };
  // 999 and 1000 sit on either side of the first separator. INT_MAX gives the longest number, ten
  // digits and three separators, and zero drops its suffix.
  const Case cases[] = {{5, "", "5"},
                        {999, "", "999"},
                        {1000, "", "1,000"},
                        {1234, "", "1,234"},
                        {1234567, "", "1,234,567"},
                        {INT_MAX, "", "2,147,483,647"},
                        {1000, " k", "1,000 k"},
                        {0, " k", "0"},
                        {-50, "", "0"}};
  for (const auto& c : cases) {
    NoAllocTextSetter::WriteThousands(label, c.value, buffer, ',', c.suffix);
    EXPECT_EQ(Shown(), c.expected) << c.value;
  }
}

TEST_F(TextWritersTest, PrefixGearAndNumberWithSuffix) {
  // One buffer serves the whole test. Leftover characters from a longer text do not show, because
  // the label gets just the written length.
  std::vector<char> buffer(30);
  NoAllocTextSetter::WritePrefixedNumber(label, 42, buffer, "x");
  EXPECT_EQ(Shown(), "x042");
  const std::pair<int, const char*> gears[] = {{-1, "R"}, {0, "N"}, {1, "1"}, {6, "6"}, {12, "9"}};
  for (const auto& [gear, expected] : gears) {
    NoAllocTextSetter::SetGear(label, gear, buffer);
    EXPECT_EQ(Shown(), expected) << gear;
  }
  NoAllocTextSetter::WriteNumberWithSuffix(label, 123, buffer, " km/h");
  EXPECT_EQ(Shown(), "123 km/h");
  NoAllocTextSetter::WriteNumberWithSuffix(label, 0, buffer, "");
  EXPECT_EQ(Shown(), "0");
  NoAllocTextSetter::WriteNumberWithSuffix(label, -5, buffer, "rpm");
  EXPECT_EQ(Shown(), "rpm");
}

TEST_F(TextWritersTest, Durations) {
  std::vector<char> buffer(15);
  // Values sit at the unit boundaries. 3725 is 3600 + 2 * 60 + 5, 90061 is one day, one hour, one
  // minute and one second, and 1e9 lies above the cap of 86399999 seconds.
  const std::pair<double, const char*> cases[] = {{59, "00:59"},
                                                  {61, "01:01"},
                                                  {3599, "59:59"},
                                                  {3600, "01:00:00"},
                                                  {3725, "01:02:05"},
                                                  {86400, "1d 00:00:00"},
                                                  {90061, "1d 01:01:01"},
                                                  {864000, "10d 00:00:00"},
                                                  {8640000, "100d 00:00:00"},
                                                  {-5, "00:00"},
                                                  {1e9, "999d 23:59:59"},
                                                  {59.9, "00:59"}};
  for (const auto& [value, expected] : cases) {
    DurationTextFormatter::SetDuration(label, value, buffer);
    EXPECT_EQ(Shown(), expected) << value;
  }
}

TEST_F(TextWritersTest, ShortBuffersAreReplacedAndHandedBackOnlyByTheReferenceForms) {
  // Passed by reference, so the two-character vector comes back with ten characters, and the empty
  // one below with fifteen.
  std::vector<char> seconds(2);
  NoAllocTextSetter::WriteSeconds(label, 12.5, seconds);
  EXPECT_EQ(Shown(), "12.5s");
  EXPECT_EQ(seconds.size(), 10u);
  std::vector<char> duration;
  DurationTextFormatter::SetDuration(label, 61, duration);
  EXPECT_EQ(duration.size(), 15u);
  // Passed as a span, whose owner cannot be resized: the text is right but the vector keeps its
  // single character.
  std::vector<char> small(1);
  NoAllocTextSetter::WriteThreeDigits(label, 12, small);
  EXPECT_EQ(Shown(), "012");
  EXPECT_EQ(small.size(), 1u);
  // An empty span has no storage at all and still works through a temporary array.
  NoAllocTextSetter::WriteThousands(label, 1234, {}, ',', "");
  EXPECT_EQ(Shown(), "1,234");
}

// The label is checked before the buffer is sized, so the vectors stay empty.
TEST_F(TextWritersTest, AMissingLabelWritesNothingAndMakesNoBuffer) {
  std::vector<char> seconds;
  NoAllocTextSetter::WriteSeconds(nullptr, 1.0, seconds);
  std::vector<char> duration;
  DurationTextFormatter::SetDuration(nullptr, 1.0, duration);
  EXPECT_TRUE(seconds.empty());
  EXPECT_TRUE(duration.empty());
}

TEST_F(TextWritersTest, WritersAllocateNothingWithTheCallersBuffers) {
  // Each size is the minimum of the writer that uses it, so no call falls back to a new array.
  std::vector<char> speed(3), gear(3), time(15), seconds(10), score(30);
  // Warm the label's storage to its longest text first.
  NoAllocTextSetter::WriteThousands(label, INT_MAX, score, ',', " pts");
  // Reset before counting starts, so the warm-up above is left out.
  g_allocations = 0;
  g_counting = true;
  ::operator delete(::operator new(8));  // the counter itself works
  // Reads the count of the trial allocation and sets it back to zero in one step. Without this
  // trial, a zero at the end could also mean that the counter was not running.
  const int counted = g_allocations.exchange(0);
  for (int i = 0; i < 100; ++i) {
    NoAllocTextSetter::WriteThreeDigits(label, 85, speed);
    NoAllocTextSetter::SetGear(label, 3, gear);
    NoAllocTextSetter::WriteSeconds(label, 45.34, seconds);
    DurationTextFormatter::SetDuration(label, 3725, time);
    DurationTextFormatter::SetDuration(label, 90061, time);
    NoAllocTextSetter::WriteThousands(label, 1234567, score, ',', "");
    NoAllocTextSetter::WriteNumberWithSuffix(label, 180, score, " km/h");
  }
  // Turned off before the checks, which may allocate themselves, for instance in the string that
  // Shown returns.
  g_counting = false;
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(g_allocations.load(), 0);
  DurationTextFormatter::SetDuration(label, 90061, time);
  EXPECT_EQ(Shown(), "1d 01:01:01");
}

// A counter laid out once finds every later number's glyphs in the atlas: a speed or a clock
// that shows a digit for the first time in the middle of a race allocates nothing.
TEST_F(TextWritersTest, ANewDigitOfALaidOutCounterAllocatesNothing) {
  std::vector<char> speed(3);
  // Shows just the digit 1, so the later values bring in digits this label has not displayed yet.
  NoAllocTextSetter::WriteThreeDigits(label, 111, speed);
  (void)label->Layout({400, 100}, 1.0f);
  g_allocations = 0;
  g_counting = true;
  // Together these show the nine other digits, 85 adding a leading zero. Layout runs inside the
  // loop because that is where glyphs are needed.
  for (const int value : {234, 567, 890, 85, 999}) {
    NoAllocTextSetter::WriteThreeDigits(label, value, speed);
    (void)label->Layout({400, 100}, 1.0f);
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  // One glyph for each of the three digits, which confirms that the layout produced output and the
  // zero count was not due to skipped work.
  EXPECT_EQ(label->Layout({400, 100}, 1.0f).Glyphs().size(), 3u);
}

}  // namespace
}  // namespace ui::text

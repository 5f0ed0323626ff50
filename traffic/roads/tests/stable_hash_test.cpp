/*
 * Pins the string hash to fixed values and to equal results for the UTF-8 and UTF-16 forms of a
 * text.
 */
#include <gtest/gtest.h>

#include "traffic/roads/stable_hash.h"

using traffic::roads::ComputeStableHash;

TEST(StableHash, GivesTheKnownValues) {
  EXPECT_EQ(ComputeStableHash(std::string_view("")), 371857150);
  EXPECT_EQ(ComputeStableHash(std::string_view("abc")), 1099313834);
  EXPECT_EQ(ComputeStableHash(std::u16string_view(u"abc")), 1099313834);
}

TEST(StableHash, StopsAtNulAndReadsUtf16CodeUnits) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the characters after the NUL in the view, so the hash itself has to stop
  // there.
  EXPECT_EQ(ComputeStableHash(u"ab\0cd"sv), ComputeStableHash(u"ab"sv));
  EXPECT_EQ(ComputeStableHash(u"a\0bcd"sv), ComputeStableHash(u"a"sv));
  EXPECT_NE(ComputeStableHash("ab"sv), ComputeStableHash("ba"sv));
  EXPECT_EQ(ComputeStableHash("Sedan_Blue_é"sv), ComputeStableHash(u"Sedan_Blue_é"sv));
  EXPECT_EQ(ComputeStableHash("car 🚗"sv), ComputeStableHash(u"car 🚗"sv));  // a surrogate pair
}

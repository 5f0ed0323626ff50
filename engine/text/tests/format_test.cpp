/*
 * Checks positional placeholders, malformed patterns and number parsing, and that a locale with a
 * decimal comma changes neither how numbers are written nor how they are read.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "engine/text/format.h"

using namespace engine::text;

TEST(Format, PositionalPlaceholdersAndBadPatterns) {
  EXPECT_EQ(Format("GameStarter:: InitializeAsync Step {0}", 3), "GameStarter:: InitializeAsync Step 3");
  EXPECT_EQ(Format("There are {0} keys and {1} values", 3, 2), "There are 3 keys and 2 values");
  EXPECT_EQ(Format("broken {", 1), "broken {");
}

TEST(Format, NumbersIgnoreTheMachineLocale) {
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may not exist; the result must not depend on it
  EXPECT_EQ(ToInvariantString(0.5f), "0.5");
  float f = 0;
  EXPECT_TRUE(TryParseFloat(" 3.25 ", f));
  EXPECT_FLOAT_EQ(f, 3.25f);
  EXPECT_FALSE(TryParseFloat("3,25", f));
  int i = 0;
  EXPECT_FALSE(TryParseInt("12abc", i));
  EXPECT_TRUE(TryParseInt("-12", i));
  EXPECT_EQ(i, -12);
  // The locale belongs to the whole process, so "C" is set again for tests that run later.
  std::setlocale(LC_ALL, "C");
}

/*
 * Checks the option parser, the usage text and the choice of a headless start through their public
 * functions alone. Argument lists are written as literals and go through one small helper. The two
 * tables of cases pair a list with a piece of the error it must give, and a loop searches the real
 * message for that piece. Paths and level ids are only text here: no file is opened and no level
 * is looked up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options/options.h"

using app::options::Parse;

namespace {

// Takes the list by value so a braced list can be passed. The views point into string literals,
// which outlive the call. With the default of false, headless can only come from the arguments.
app::options::ParseResult ParseArgs(std::vector<std::string_view> args, bool headlessByDefault = false) {
  return Parse(args, headlessByDefault);
}

}  // namespace

TEST(Options, GoodInputSetsTheOptions) {
  // Mixes both ways of giving a value, and uses the lowest frame count and the highest seed that
  // are accepted.
  auto r = ParseArgs({"--headless", "--frames", "0", "--data", "/tmp/x", "--seed=4294967295"});
  // The streamed part is evaluated only when the assertion fails, so the error is not dereferenced
  // while empty.
  ASSERT_FALSE(r.error) << *r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 0);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.seed, 4294967295u);

  // With no arguments the result shows the start values, and headless comes from the second
  // parameter.
  r = ParseArgs({}, /*headlessByDefault=*/true);
  ASSERT_FALSE(r.error);
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_FALSE(r.options.dataDir);
  EXPECT_FALSE(r.options.seed);

  // The upper bound itself is accepted; 10000001 is among the bad cases below.
  r = ParseArgs({"--frames=10000000", "--help"});
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.options.frames, app::options::kMaxFrames);
  EXPECT_TRUE(r.options.help);
  EXPECT_FALSE(r.options.race);

  r = ParseArgs({"--race", "list"});
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.options.race, "list");
  // Any text that is not empty is stored as the race, so the id need not belong to a real level.
  r = ParseArgs({"--race=Progression_3", "--seed", "7"});
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.options.race, "Progression_3");
}

TEST(Options, ThePlayerAndTheAdOutcomeAreChosen) {
  auto r = ParseArgs({"--new-player", "--ads", "nofill"});
  ASSERT_FALSE(r.error) << *r.error;
  EXPECT_TRUE(r.options.newPlayer);
  EXPECT_FALSE(r.options.returningPlayer);
  EXPECT_EQ(r.options.ads, engine::sdk::ads::TestAdOutcome::NoFill);
  // No --frames was given, so the flag stays false although frames holds 120.
  EXPECT_FALSE(r.options.framesGiven);
  r = ParseArgs({"--returning-player", "--ads=watch", "--frames", "5"});
  ASSERT_FALSE(r.error) << *r.error;
  EXPECT_TRUE(r.options.returningPlayer);
  EXPECT_EQ(r.options.ads, engine::sdk::ads::TestAdOutcome::Watch);
  EXPECT_TRUE(r.options.framesGiven);
}

TEST(Options, BadInputIsAnErrorThatSaysWhat) {
  // Twenty nines overflow 64 bits and fail in the conversion, while 10000001 converts and then
  // fails the range check. An empty value after --frames is a bad number, but --frames as the last
  // word is a missing value. The excluding pair appears in both orders because each option has its
  // own check.
  const struct {
    std::vector<std::string_view> args;
    const char* says;
  } cases[] = {
      {{"--frames", "abc"}, "--frames takes a whole number from 0 to 10000000, not 'abc'"},
      {{"--frames", "99999999999999999999"}, "not '99999999999999999999'"},
      {{"--frames", "10000001"}, "--frames takes a whole number"},
      {{"--frames", "-1"}, "not '-1'"},
      {{"--frames", "12x"}, "not '12x'"},
      {{"--frames", " 5"}, "not ' 5'"},
      {{"--frames", ""}, "not ''"},
      {{"--frames"}, "--frames needs a value (N)"},
      {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--data", ""}, "--data takes a folder"},
      {{"--data="}, "--data takes a folder"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"stray"}, "unknown option 'stray'"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--race"}, "--race needs a value (list|ID)"},
      {{"--race="}, "--race takes list or a level id"},
      {{"--ads", "skip"}, "--ads takes watch, close, fail or nofill, not 'skip'"},
      {{"--ads", "Watch"}, "not 'Watch'"},
      {{"--ads"}, "--ads needs a value"},
      {{"--new-player", "--returning-player"}, "exclude each other"},
      {{"--returning-player", "--new-player"}, "exclude each other"},
  };
  for (const auto& c : cases) {
    const auto r = ParseArgs(c.args);
    // Must stop the test here, since the next line dereferences the error. The expected text names
    // the failing case.
    ASSERT_TRUE(r.error) << c.says;
    EXPECT_NE(r.error->find(c.says), std::string::npos) << *r.error;
  }
}

TEST(Options, TheUsageTextListsEveryOption) {
  const std::string usage = app::options::Usage();
  // rfind with position 0 can match only at the very start, so this is a prefix check.
  EXPECT_EQ(usage.rfind("Usage: laneweave [options]", 0), 0u);
  for (const auto& spec : app::options::OptionTable()) {
    // Repeats the way Usage builds the left part of a line, so a change to that layout must be
    // made here too.
    const std::string line = std::string("  ") + spec.name + (spec.value ? std::string(" ") + spec.value : "");
    EXPECT_NE(usage.find(line), std::string::npos) << spec.name;
  }
}

// An option the run cannot act on is refused with the reason, never ignored.
TEST(Options, AnOptionTheRunCannotHonourIsRefused) {
  // One case puts --seed before --race list, which is refused only because the check runs after
  // all the arguments. The last case would be refused for --frames, but --help skips that check.
  const struct {
    std::vector<std::string_view> args;
    const char* says;  // null: accepted
  } cases[] = {
      {{"--race", "list", "--frames", "3"}, "--frames has nothing to act on: --race list only prints the levels"},
      {{"--race", "list", "--screenshot", "x.png"}, "--screenshot has nothing to act on"},
      {{"--seed", "2", "--race", "list"}, "--seed has nothing to act on"},
      {{"--race", "list", "--new-player"}, "--new-player has nothing to act on"},
      {{"--race", "list", "--returning-player"}, "--returning-player has nothing to act on"},
      {{"--race", "list", "--ads", "fail"}, "--ads has nothing to act on"},
      {{"--race", "list", "--no-traffic"}, "--no-traffic has nothing to act on"},
      {{"--no-traffic"}, "--no-traffic is for a race: add --race ID"},
      {{"--no-traffic", "--frames", "10", "--screenshot", "x.png"}, "--no-traffic is for a race"},
      // A race honours every one of them; so does the plain run, and --help answers anything.
      {{"--race", "Progression_5", "--no-traffic", "--frames", "300", "--screenshot", "x.png", "--seed", "3",
        "--new-player", "--ads", "fail", "--data", "d"},
       nullptr},
      {{"--race", "list", "--data", "d", "--headless"}, nullptr},
      {{"--frames", "5", "--screenshot", "x.png", "--returning-player", "--ads", "watch"}, nullptr},
      {{"--race", "list", "--frames", "3", "--help"}, nullptr},
  };
  for (const auto& c : cases) {
    const auto r = ParseArgs(c.args);
    if (!c.says) {
      // An accepted case has no text to search for, so the loop moves on before the null pointer
      // is used.
      EXPECT_FALSE(r.error) << *r.error;
      continue;
    }
    ASSERT_TRUE(r.error) << c.says;
    EXPECT_NE(r.error->find(c.says), std::string::npos) << *r.error;
  }
}

// A video driver asked for by name is a choice of a window: only no display at all is headless.
TEST(Options, OnlyNoDisplayAtAllStartsHeadless) {
  using app::options::HeadlessByDefault;
  EXPECT_TRUE(HeadlessByDefault(nullptr, nullptr, nullptr));
  EXPECT_TRUE(HeadlessByDefault("", "", ""));
  // Each of the three variables is enough on its own to choose a window, and the last case shows
  // that empty ones beside it do not cancel it.
  EXPECT_FALSE(HeadlessByDefault(":0", nullptr, nullptr));
  EXPECT_FALSE(HeadlessByDefault(nullptr, "wayland-0", nullptr));
  EXPECT_FALSE(HeadlessByDefault(nullptr, nullptr, "offscreen"));
  EXPECT_FALSE(HeadlessByDefault("", "", "x11"));
}

/*
 * Checks which messages InfoLogger passes to the engine log and how it words them. A table sends
 * one message through each listed pairing of switch state and log kind, and a second test flips
 * the switch on a live logger. With the switch off, errors and worse still get through, while
 * warnings and ordinary messages do not.
 */
#include <gtest/gtest.h>

#include "engine/testing/world_fixture.h"
#include "foundation/utilities/info_logger.h"

using engine::LogType;
using foundation::utilities::InfoLogger;

namespace {

struct LoggerCase {
  bool enabled;
  LogType kind;
  bool written;
  // Compared, like text, only when written is true; a silent row's values are not read.
  LogType writtenAs;
  const char* text;
};

TEST(InfoLoggerTest, TheSwitchSilencesOnlyWarningsAndOrdinaryMessages) {
  // Only an ordinary message gets the colour tag. Assert, Exception and the unlisted value 7 come
  // out as Error, so an unknown kind is not silenced.
  const LoggerCase cases[] = {
      {true, LogType::Log, true, LogType::Log, "<color=cyan>[FeatureFlagService]</color> msg"},
      {true, LogType::Warning, true, LogType::Warning, "[FeatureFlagService] msg"},
      {true, LogType::Error, true, LogType::Error, "[FeatureFlagService] msg"},
      {true, LogType::Exception, true, LogType::Error, "[FeatureFlagService] msg"},
      {false, LogType::Log, false, LogType::Log, ""},
      {false, LogType::Warning, false, LogType::Log, ""},
      {false, LogType::Error, true, LogType::Error, "[FeatureFlagService] msg"},
      {false, LogType::Assert, true, LogType::Error, "[FeatureFlagService] msg"},
      {false, LogType::Exception, true, LogType::Error, "[FeatureFlagService] msg"},
      {false, static_cast<LogType>(7), true, LogType::Error, "[FeatureFlagService] msg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " kind " << static_cast<int>(c.kind));
    engine::testing::LogCapture log;
    InfoLogger logger("FeatureFlagService", "cyan", c.enabled);
    logger.Log("msg", c.kind);
    if (!c.written) {
      EXPECT_TRUE(log.Entries().empty());
      continue;
    }
    // Ends the test on a wrong count, because the checks below index entry 0.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, c.writtenAs);
    EXPECT_EQ(log.Entries()[0].message, c.text);
  }
}

TEST(InfoLoggerTest, SwitchCanBeTurnedAtRunTime) {
  engine::testing::LogCapture log;
  InfoLogger logger("TutorialService", "#FFA500", true);
  logger.Log("one");
  logger.SetEnableLog(false);
  EXPECT_FALSE(logger.EnableLog());
  logger.Log("two");
  logger.Log("three", LogType::Warning);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "<color=#FFA500>[TutorialService]</color> one");
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/testing/world_fixture.h"

namespace {

using engine::ConsoleText;

struct ConsoleCase {
  const char* logged;
  const char* onTerminal;
  const char* elsewhere;
};

// A terminal shows the loggers' colours; a pipe or a file gets the plain words.
TEST(ConsoleText, ColourTagsAreTerminalColoursOnATerminalAndDroppedElsewhere) {
  const ConsoleCase cases[] = {
      {"<color=blue>[Firebase]</color> Firebase initialized", "\x1b[0;34m[Firebase]\x1b[0m Firebase initialized",
       "[Firebase] Firebase initialized"},
      {"<color=#FFA500>[TutorialService]</color> started", "\x1b[0;38;2;255;165;0m[TutorialService]\x1b[0m started",
       "[TutorialService] started"},
      {"<color=#00FF0080>ok</color>", "\x1b[0;38;2;0;255;0mok\x1b[0m", "ok"},
      // Nested: the outer colour comes back after the inner one.
      {"<color=red>a<color=cyan>b</color>c</color>", "\x1b[0;31ma\x1b[0;36mb\x1b[0;31mc\x1b[0m", "abc"},
      // A colour the terminal has no code for still loses its tag.
      {"<color=#nothex>x</color>", "\x1b[0mx\x1b[0m", "x"},
      // A tag left open does not colour the next line.
      {"<color=blue>open", "\x1b[0;34mopen\x1b[0m", "open"},
      // Other markup and plain comparisons are the message's own text.
      {"a < b and <b>bold</b>", "a < b and <b>bold</b>", "a < b and <b>bold</b>"},
      {"<color=blue no end", "<color=blue no end", "<color=blue no end"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConsoleText(c.logged, true), c.onTerminal) << c.logged;
    EXPECT_EQ(ConsoleText(c.logged, false), c.elsewhere) << c.logged;
  }
}

TEST(ConsoleText, SinksGetTheTextAsLogged) {
  engine::testing::LogCapture log;
  engine::Debug::Log("<color=blue>[Firebase]</color> Firebase initialized");
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "<color=blue>[Firebase]</color> Firebase initialized"));
}

}  // namespace

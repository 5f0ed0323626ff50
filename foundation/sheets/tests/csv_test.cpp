/*
 * Tests the CSV writer and reader directly, without a page in between. The writer cases compare
 * exact text, and the reader cases cover line endings, quoting and lookups by column name. One
 * case sends text through both to show that byte-order marks inside cells are kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "foundation/sheets/csv.h"

using namespace foundation::sheets;

namespace {

TEST(CsvWriter, QuotesOnlyCellsThatNeedIt) {
  struct Case {
    std::string cell;
    std::string written;
  };
  const Case cases[] = {
      {"plain", "plain"},       {"a,b", "\"a,b\""},   {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"it's", "\"it's\""},     {"a\nb", "\"a\nb\""}, {"a\rb", "\"a\rb\""},
      {" spaced ", " spaced "}, {"a;b", "a;b"},
  };
  // The second cell "x" keeps the tested cell from being alone on its line, which has a quoting
  // rule of its own. The expected text has no line feed at the end.
  for (const Case& c : cases) EXPECT_EQ(WriteCsv({"H", "I"}, {{c.cell, "x"}}), "H,I\n" + c.written + ",x") << c.cell;
  // Two empty cells need no quotes, because the comma already keeps the line from being blank.
  EXPECT_EQ(WriteCsv({"H", "I"}, {{"", ""}}), "H,I\n,");
}

// Found by fuzzing: a first column name starting with a byte-order mark lost it on the way back.
TEST(CsvWriter, WhatIsWrittenReadsBackEvenWithALeadingByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::vector<std::string> headers = {bom + "Name", "Coins"};
  const std::vector<std::vector<std::string>> rows = {{bom + "x", "1"}};
  // A further mark in front stands for one added by a spreadsheet; with or without it, the marks
  // that belong to the cells must come back.
  for (const std::string& text : {WriteCsv(headers, rows), bom + WriteCsv(headers, rows)}) {
    CsvDocument doc = ReadCsv(text);
    EXPECT_EQ(doc.headers, headers);
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.lines[0].Values(), rows[0]);
  }
  EXPECT_EQ(WriteCsv({"Name"}, {}), "Name") << "nothing else changes";
}

TEST(CsvReader, LineEndingsBlankLinesAndQuotes) {
  // Blank lines are skipped both after the header and between data lines, while the line break
  // inside quotes stays in its cell. Four quotes in a row are one quoted cell holding a single
  // quote, and a quote in the middle of an unquoted cell is an ordinary character.
  CsvDocument doc = ReadCsv("A,B\r\n\r\n\"x \"\"q\"\"\",\"multi\r\nline\"\r\n\n\"\"\"\",tail\"ed\n");
  EXPECT_EQ(doc.headers, (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(doc.lines.size(), 2u);
  EXPECT_EQ(doc.lines[0]["A"], "x \"q\"");
  EXPECT_EQ(doc.lines[0]["B"], "multi\r\nline");
  EXPECT_EQ(doc.lines[1]["A"], "\"");
  EXPECT_EQ(doc.lines[1]["B"], "tail\"ed");
  EXPECT_FALSE(doc.unterminatedQuote);
}

TEST(CsvReader, UnknownColumnIsAnErrorForIndexingButNotForTryGet) {
  CsvDocument doc = ReadCsv("A\n1");
  ASSERT_EQ(doc.lines.size(), 1u);
  EXPECT_THROW((void)doc.lines[0]["Missing"], engine::KeyNotFoundError);
  // A starting value shows that a failed TryGet leaves the output as it was.
  std::string out = "unchanged";
  EXPECT_FALSE(doc.lines[0].TryGet("Missing", out));
  EXPECT_EQ(out, "unchanged");
  EXPECT_TRUE(doc.lines[0].TryGet("A", out));
  EXPECT_EQ(out, "1");
}

}  // namespace

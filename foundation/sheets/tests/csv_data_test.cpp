/*
 * Checks a page through its two ways in, CSV text and the setters, and compares the stored names
 * and rows with the lines read by column name. The cases cover when the line cache is built and
 * dropped, the difference between unset and empty, and cells that are hard to carry through text.
 * The fixture's log is used to check the warning about an open quote.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/testing/world_fixture.h"
#include "foundation/sheets/csv.h"
#include "foundation/sheets/csv_data.h"

using namespace foundation::sheets;
using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

namespace {

// Log lines need a world; the page itself does not.
class CSVDataTest : public engine::testing::WorldFixture {};

TEST_F(CSVDataTest, TextGivesHeadersRowsAndLinesByColumnName) {
  CSVData page;
  page.SetFromText("A,B\n1,2\n3,4");
  ASSERT_NE(page.Headers(), nullptr);
  EXPECT_EQ(*page.Headers(), (Texts{"A", "B"}));
  ASSERT_NE(page.Rows(), nullptr);
  EXPECT_EQ(*page.Rows(), (Rows{{"1", "2"}, {"3", "4"}}));
  const auto* lines = page.RowsAsCsvLines();
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0]["A"], "1");
  EXPECT_EQ((*lines)[1]["B"], "4");
}

TEST_F(CSVDataTest, PageMadeInCodeAnswersItsLines) {
  CSVData page;
  page.SetHeaders({"A", "B"});
  page.SetRows({{"1", "2"}});
  // No text was ever given here, so this first read writes the names and rows out as CSV and
  // parses them back.
  const auto* lines = page.RowsAsCsvLines();
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ((*lines)[0]["B"], "2");
  // Built once: a second read is the same list.
  EXPECT_EQ(page.RowsAsCsvLines(), lines);
}

TEST_F(CSVDataTest, ChangingThePageDropsTheCachedLines) {
  CSVData page;
  page.SetHeaders({"A"});
  page.SetRows({{"old"}});
  // This read fills the cache; without it the checks below would pass even if the setters left old
  // lines in place.
  ASSERT_EQ((*page.RowsAsCsvLines())[0]["A"], "old");
  page.SetRows({{"new"}, {"more"}});
  ASSERT_EQ(page.RowsAsCsvLines()->size(), 2u);
  EXPECT_EQ((*page.RowsAsCsvLines())[0]["A"], "new");
  // Only the name changes: the rows stay, so the rebuilt lines answer "new" under "B".
  page.SetHeaders({"B"});
  EXPECT_EQ((*page.RowsAsCsvLines())[0]["B"], "new");
  page.Clear();
  EXPECT_EQ(page.Headers(), nullptr);
  EXPECT_EQ(page.Rows(), nullptr);
  EXPECT_EQ(page.RowsAsCsvLines(), nullptr);
}

TEST_F(CSVDataTest, NoLinesWithoutHeadersOrRows) {
  CSVData fresh;
  EXPECT_EQ(fresh.Headers(), nullptr);
  EXPECT_EQ(fresh.RowsAsCsvLines(), nullptr);

  CSVData noNames;
  // Null stores an empty list, so Headers() is no longer null, yet a page without a single column
  // still gives no lines.
  noNames.SetHeaders(nullptr);
  noNames.SetRows({{"1"}});
  ASSERT_NE(noNames.Headers(), nullptr);
  EXPECT_TRUE(noNames.Headers()->empty());
  EXPECT_EQ(noNames.RowsAsCsvLines(), nullptr);

  CSVData noRows;
  noRows.SetHeaders({"A"});
  EXPECT_EQ(noRows.RowsAsCsvLines(), nullptr);
  // Rows that were never set give null, while rows set to an empty list give an empty list of
  // lines.
  noRows.SetRows(nullptr);
  ASSERT_NE(noRows.Rows(), nullptr);
  ASSERT_NE(noRows.RowsAsCsvLines(), nullptr);
  EXPECT_TRUE(noRows.RowsAsCsvLines()->empty());
}

TEST_F(CSVDataTest, HeaderOnlyTextKeepsItsColumnNames) {
  // The header ends with the text, with a line feed, or with a carriage return pair and a blank
  // line; none of these may add a row.
  for (const char* text : {"A,B", "A,B\n", "A,B\r\n\r\n"}) {
    CSVData page;
    page.SetFromText(text);
    ASSERT_NE(page.Headers(), nullptr) << text;
    EXPECT_EQ(*page.Headers(), (Texts{"A", "B"})) << text;
    ASSERT_NE(page.Rows(), nullptr);
    EXPECT_TRUE(page.Rows()->empty());
    ASSERT_NE(page.RowsAsCsvLines(), nullptr);
    EXPECT_TRUE(page.RowsAsCsvLines()->empty());
  }
  CSVData empty;
  empty.SetFromText("");
  ASSERT_NE(empty.Headers(), nullptr);
  EXPECT_TRUE(empty.Headers()->empty());
  // Not null here, unlike the page without names above: SetFromText stores the parsed lines
  // itself, so the check for empty headers is not reached.
  ASSERT_NE(empty.RowsAsCsvLines(), nullptr);
  EXPECT_TRUE(empty.RowsAsCsvLines()->empty());
}

// Every cell comes back unchanged through the written and re-read text.
TEST_F(CSVDataTest, CellsSurviveTheRoundTripThroughText) {
  // Mixes separators, quotes, apostrophes, both kinds of line break, outer spaces, an empty cell
  // and text beyond ASCII.
  const Texts cells = {
      "plain", "with,comma", "say \"hi\"", "\"", "it's", "two\nlines", "crlf\r\nend", "\r",
      "",      "  padded  ", "'quoted'",   ",",  "\"\"", "trailing,",  "ünïcødé, ok",
  };
  CSVData page;
  page.SetHeaders({"Key", "Value, with comma"});
  Rows rows;
  // The index in the first column ties each line to its source cell, so a split or lost line shows
  // up as a wrong key.
  for (std::size_t i = 0; i < cells.size(); ++i) rows.push_back({std::to_string(i), cells[i]});
  page.SetRows(rows);

  const auto* lines = page.RowsAsCsvLines();
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ((*lines)[i]["Key"], std::to_string(i));
    EXPECT_EQ((*lines)[i]["Value, with comma"], cells[i]) << "cell " << i;
  }

  // The same through text that a spreadsheet would get and send back.
  CSVData back;
  back.SetFromText(WriteCsv(*page.Headers(), *page.Rows()));
  EXPECT_EQ(*back.Headers(), *page.Headers());
  // Compares whole rows, so an added or missing cell fails as well as a changed one.
  EXPECT_EQ(*back.Rows(), rows);
}

TEST_F(CSVDataTest, LinesThatWouldReadAsBlankAreKept) {
  CSVData page;
  page.SetHeaders({"Only"});
  // Reading skips blank lines, so the lone empty cell and the row with no cells must be written in
  // a form that still counts as a line.
  page.SetRows({{""}, {}, {"x"}});
  const auto* lines = page.RowsAsCsvLines();
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0]["Only"], "");
  EXPECT_EQ((*lines)[1]["Only"], "");
  EXPECT_EQ((*lines)[2]["Only"], "x");
}

TEST_F(CSVDataTest, ShortLinesDuplicateNamesAndBrokenQuotes) {
  CSVData page;
  // The byte-order mark must not become part of the first "Id". The first data line is two cells
  // short, and the last has one too many, which is dropped from the rows.
  page.SetFromText("\xEF\xBB\xBFId,Id,Name\n1\n2,3,four,extra\n");
  EXPECT_EQ(*page.Headers(), (Texts{"Id", "Id", "Name"}));
  // Cells by position: the second "Id" column keeps its own cell; missing cells are empty.
  EXPECT_EQ(*page.Rows(), (Rows{{"1", "", ""}, {"2", "3", "four"}}));
  EXPECT_EQ((*page.RowsAsCsvLines())[0]["Name"], "");
  // Has to come before the next text, whose warning would be found in the same log.
  EXPECT_FALSE(log.Contains(engine::LogType::Warning, "quoted"));

  page.SetFromText("A,B\n1,\"never closed\n2,3");
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "ends inside a quoted cell"));
  // The open quote takes in the line feed and "2,3", so one row of two cells comes back instead of
  // two rows.
  EXPECT_EQ(*page.Rows(), (Rows{{"1", "never closed\n2,3"}}));
}

}  // namespace

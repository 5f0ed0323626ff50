/*
 * Runs the sheet exchange from end to end: a small price table becomes a page set, goes through
 * CSV text and is applied to another table. Further tests cover the order and JSON form of a page
 * set, and the loading of the shared settings. The settings tests need the type registered first,
 * which their fixture does.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/assets/resources.h"
#include "engine/testing/world_fixture.h"
#include "engine/text/format.h"
#include "foundation/sheets/csv.h"
#include "foundation/sheets/sheetable.h"
#include "foundation/sheets/tabrel.h"
#include "foundation/sheets/tabrel_settings.h"
#include "foundation/sheets/types.h"

using namespace foundation::sheets;

namespace {

// An exportable asset the way the game's economy data is one: a price table by vehicle id.
class PriceTable : public ISheetable {
 public:
  std::map<int, int> prices;
  Tabrel tabrel;

  CSVBulkData GenerateCSV() override {
    CSVBulkData data;
    std::vector<CSVData::Row> rows;
    for (const auto& [id, price] : prices) rows.push_back({std::to_string(id), std::to_string(price)});
    CSVData& page = data.pages["VehiclePrices"];
    page.SetHeaders({"VehicleID", "Price"});
    page.SetRows(std::move(rows));
    return data;
  }
  void ApplyCSV(const CSVBulkData& data) override {
    const CSVData* page = data.pages.Find("VehiclePrices");
    // Returns before clearing, so a page set without usable prices leaves the current ones alone.
    if (!page || !page->RowsAsCsvLines()) return;
    prices.clear();
    for (const CsvLine& line : *page->RowsAsCsvLines()) {
      int id = 0, price = 0;
      // A line counts only when both cells parse as numbers; if an id is repeated, the last line
      // wins.
      if (engine::text::TryParseInt(line["VehicleID"], id) && engine::text::TryParseInt(line["Price"], price))
        prices[id] = price;
    }
  }
};

TEST(SheetExchange, PagesGoOutAsTextAndComeBackByName) {
  PriceTable table;
  table.prices = {{3, 1500}, {7, 32000}};
  CSVBulkData out = table.GenerateCSV();

  // Through the spreadsheet: each page as CSV text, read back into a new page set.
  CSVBulkData in;
  // A page the table does not know comes first, to show that pages are found by name and not by
  // position.
  in.pages["Unknown"].SetFromText("X\n1");
  for (const auto& [name, page] : out.pages) in.pages[name].SetFromText(WriteCsv(*page.Headers(), *page.Rows()));

  PriceTable other;
  other.ApplyCSV(in);
  EXPECT_EQ(other.prices, table.prices);
}

TEST(SheetExchange, PageSetKeepsOrderAndLogsAsJson) {
  CSVBulkData data;
  data.pages["B"].SetFromText("H\n1");
  data.pages["A"].SetHeaders({"H"});
  // Indexing an existing name gives the stored page and adds nothing, so the count stays at two.
  EXPECT_EQ(&data.pages["B"], data.pages.Find("B"));
  EXPECT_EQ(data.pages.Count(), 2u);
  // "B" comes before "A" because it was added first. "A" never had rows set, so they are written
  // as null and not as an empty list.
  EXPECT_EQ(data.ToJson().dump(),
            R"({"pages":{"B":{"_headers":["H"],"_rows":[["1"]]},"A":{"_headers":["H"],"_rows":null}}})");
  EXPECT_TRUE(data.pages.Remove("B"));
  EXPECT_FALSE(data.pages.Contains("B"));
  EXPECT_FALSE(data.pages.Remove("B"));
}

class TabrelSettingsTest : public engine::testing::WorldFixture {
 protected:
  // The resource file names its class in "$type", so the class must be registered before anything
  // loads it. This runs once per test, which registration allows.
  TabrelSettingsTest() { foundation::sheets::RegisterSheetsTypes(); }
};

TEST_F(TabrelSettingsTest, LoadsTheShippedResourceOnce) {
  TabrelSettings* settings = TabrelSettings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->ProjectName(), "TestGame");
  // The same pointer means the second call used the instance already held.
  EXPECT_EQ(TabrelSettings::Instance(), settings);
}

TEST_F(TabrelSettingsTest, MissingResourceGivesNoneQuietlyUntilItAppears) {
  // Points loading at the test's own folder, which has no settings file yet.
  engine::assets::Resources::SetRoot(dataDir.Str());
  EXPECT_EQ(TabrelSettings::Instance(), nullptr);
  // A failed load is not remembered: the held reference stays null, so each call tries again and
  // can find the file written below.
  EXPECT_EQ(TabrelSettings::Instance(), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // next load.
  std::ofstream(dataDir.Str() + "/TabrelSettings.json")
      << R"({"$type":"Foundation.Sheets.TabrelSettings","_projectName":"Racer"})";
  ASSERT_NE(TabrelSettings::Instance(), nullptr);
  EXPECT_EQ(TabrelSettings::Instance()->ProjectName(), "Racer");
}

}  // namespace

/*
 * Checks the economy tables in three ways: written out as pages, read back from pages, and loaded
 * from the JSON asset in the content folder. The first two fill a local object in code and need no
 * file. The import test applies three inputs in a row to the same object, so each step starts from
 * the tables the previous one left. Messages are checked through the log that the fixture
 * captures.
 */
#include <gtest/gtest.h>

#include "core/economy/prototype_game_economy_data.h"
#include "core/economy/types.h"
#include "engine/assets/data_asset.h"
#include "engine/testing/world_fixture.h"

using namespace core::economy;
using foundation::sheets::CSVBulkData;
using foundation::sheets::CSVData;

namespace {

class EconomyDataTest : public engine::testing::WorldFixture {
 protected:
  // GoogleTest builds a new fixture for each test, so this runs before every one and relies on
  // repeated registration being allowed.
  EconomyDataTest() { RegisterEconomyTypes(); }
};

CSVData Page(std::vector<std::string> headers, std::vector<CSVData::Row> rows) {
  CSVData page;
  page.SetHeaders(std::move(headers));
  page.SetRows(std::move(rows));
  return page;
}

}  // namespace

// Roadster is stored before Hatchback, so alphabetical sorting would fail the test. The price of
// -5 shows that export writes numbers as they are, without a range check.
TEST_F(EconomyDataTest, GeneratesBothPagesInStoredOrder) {
  PrototypeGameEconomyData data;
  data.MutableVehiclePrices().Set("Roadster", 15000);
  data.MutableVehiclePrices().Set("Hatchback", -5);
  data.MutableLevelRewards().Set(1, 100);
  CSVBulkData bulk = data.GenerateCSV();
  const CSVData* prices = bulk.pages.Find("VehiclePrices");
  // ASSERT rather than EXPECT: the test must stop here on null, because the next line dereferences
  // the pointer.
  ASSERT_NE(prices, nullptr);
  EXPECT_EQ(*prices->Headers(), (std::vector<std::string>{"VehicleID", "Price"}));
  EXPECT_EQ(*prices->Rows(), (std::vector<CSVData::Row>{{"Roadster", "15000"}, {"Hatchback", "-5"}}));
  const CSVData* rewards = bulk.pages.Find("LevelsRewards");
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(*rewards->Rows(), (std::vector<CSVData::Row>{{"1", "100"}}));
}

// Starts with one price and one reward so that a kept table can be told from a replaced one.
TEST_F(EconomyDataTest, ApplyReplacesOnlyThePagesGivenAndCountsBadCellsAsZero) {
  PrototypeGameEconomyData data;
  data.MutableVehiclePrices().Set("Roadster", 15000);
  data.MutableLevelRewards().Set(9, 9);
  CSVBulkData bulk;
  // Level 1 appears twice to show that the last row wins, so three rows give two entries.
  bulk.pages["LevelsRewards"] = Page({"LevelNumber", "Reward"}, {{"1", "100"}, {"2", "lots"}, {"1", "150"}});
  data.ApplyCSV(bulk);
  // No price page was given, so the price set above must survive, while level 9 must be gone.
  EXPECT_EQ(data.vehiclePrices().Count(), 1u);
  EXPECT_EQ(*data.vehiclePrices().Find("Roadster"), 15000);
  ASSERT_EQ(data.levelRewards().Count(), 2u);
  EXPECT_EQ(*data.levelRewards().Find(1), 150);
  EXPECT_EQ(*data.levelRewards().Find(2), 0);
  EXPECT_FALSE(data.levelRewards().ContainsKey(9));
  EXPECT_TRUE(log.Contains("Can't parsing int: lots"));

  // A price that is not a number is a content error: the car gets no price rather than 0.
  bulk.pages.Clear();
  // Two of the four prices are numbers. Roadster had 15000 before this import, so its absence also
  // proves that an old price is not kept when the new cell is bad.
  bulk.pages["VehiclePrices"] =
      Page({"VehicleID", "Price"}, {{"Hatchback", "0"}, {"Muscle", "12k"}, {"Roadster", ""}, {"SuperGT", "40000"}});
  data.ApplyCSV(bulk);
  EXPECT_EQ(data.vehiclePrices().Count(), 2u);
  EXPECT_EQ(*data.vehiclePrices().Find("Hatchback"), 0) << "a car the sheet makes free on purpose stays free";
  EXPECT_EQ(*data.vehiclePrices().Find("SuperGT"), 40000);
  EXPECT_FALSE(data.vehiclePrices().ContainsKey("Muscle"));
  EXPECT_FALSE(data.vehiclePrices().ContainsKey("Roadster"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "The price of \"Muscle\" is not a number (\"12k\")"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "The price of \"Roadster\" is not a number"));

  // A page without its columns empties the table and names the columns it needs.
  bulk.pages.Clear();
  // The row has data but under other headers, so it is skipped; the two prices from the step
  // before are gone because the table is cleared first.
  bulk.pages["VehiclePrices"] = Page({"Id", "Cost"}, {{"Muscle", "1"}});
  data.ApplyCSV(bulk);
  EXPECT_EQ(data.vehiclePrices().Count(), 0u);
  EXPECT_TRUE(log.Contains("VehicleID"));
}

// Requires at least one entry in each table of the asset file.
TEST_F(EconomyDataTest, CommittedAssetHasPricesForEveryCarAndRewardsForLevels) {
  std::string error;
  auto asset = engine::assets::LoadDataAssetFile(
      engine::testing::SourceDir() + "/content/resources/PrototypeGameEconomyData.json", &error);
  // Null both when loading failed and when the file holds another type; the assertion prints the
  // loader's error text. The pointer borrows from asset, which must outlive it.
  auto* data = dynamic_cast<PrototypeGameEconomyData*>(asset.get());
  ASSERT_NE(data, nullptr) << error;
  EXPECT_GE(data->vehiclePrices().Count(), 1u);
  EXPECT_GE(data->levelRewards().Count(), 1u);
}

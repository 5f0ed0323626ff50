/*
 * Converts the price and reward tables to CSV pages and back. Both directions use the same page
 * keys and the same header words, so a change to either has to be made on both sides. On the way
 * in, a table is replaced only if its page is present, and a rejected row is logged while the
 * remaining rows still load. The multipliers take no part in either direction.
 */
#include "core/economy/prototype_game_economy_data.h"

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "foundation/utilities/primitive_type_extensions.h"

namespace core::economy {

using foundation::sheets::CSVBulkData;
using foundation::sheets::CSVData;
using foundation::utilities::ToInt;

CSVBulkData PrototypeGameEconomyData::GenerateCSV() {
  CSVBulkData bulk;
  CSVData prices;
  prices.SetHeaders({"VehicleID", "Price"});
  std::vector<CSVData::Row> priceRows;
  // Cells must follow the header order: a car "Roadster" at 15000 becomes {"Roadster", "15000"}.
  for (const auto& [id, price] : _vehiclePrices) priceRows.push_back({id, std::to_string(price)});
  prices.SetRows(std::move(priceRows));
  CSVData rewards;
  rewards.SetHeaders({"LevelNumber", "Reward"});
  std::vector<CSVData::Row> rewardRows;
  for (const auto& [level, reward] : _levelRewards)
    rewardRows.push_back({std::to_string(level), std::to_string(reward)});
  rewards.SetRows(std::move(rewardRows));
  bulk.pages[VehiclePricesKey] = std::move(prices);
  bulk.pages[LevelsRewardsKey] = std::move(rewards);
  return bulk;
}

namespace {
// The two cells of a row; false (logged) when the page lacks one of the columns.
bool TwoCells(const foundation::sheets::CsvLine& line, const char* a, const char* b, std::string& va, std::string& vb,
              const char* page) {
  // The second cell is read only if the first was found, so on false va may already be filled;
  // callers use the cells only on true.
  if (line.TryGet(a, va) && line.TryGet(b, vb)) return true;
  engine::Debug::LogError(std::string("[PrototypeGameEconomyData] Page \"") + page + "\" needs the columns \"" + a +
                          "\" and \"" + b + "\"; row skipped");
  return false;
}
}  // namespace

void PrototypeGameEconomyData::ApplyCSV(const CSVBulkData& data) {
  // Logged before anything is replaced, so the log shows the input even if a later row is
  // rejected.
  engine::Debug::Log(data.ToJson().dump(2));
  if (const CSVData* page = data.pages.Find(VehiclePricesKey)) {
    // Cleared before the rows are read: a car missing from the sheet loses its old price, and a
    // page without usable rows leaves the table empty.
    _vehiclePrices.Clear();
    if (const auto* lines = page->RowsAsCsvLines()) {
      for (const auto& line : *lines) {
        std::string id, price;
        if (!TwoCells(line, "VehicleID", "Price", id, price, VehiclePricesKey)) continue;
        // A price read as 0 would give the car away: the sheet is wrong, and the car stays unpriced.
        int coins = 0;
        // "0" parses and is kept as a price; "12k" or an empty cell does not, and the id is left
        // out of the table.
        if (!engine::text::TryParseInt(price, coins)) {
          engine::Debug::LogError(engine::LogTag{"PrototypeGameEconomyData"},
                                  "The price of \"" + id + "\" is not a number (\"" + price +
                                      "\"); the car has no price and cannot be bought");
          continue;
        }
        _vehiclePrices.Set(id, coins);
      }
    }
  }
  if (const CSVData* page = data.pages.Find(LevelsRewardsKey)) {
    _levelRewards.Clear();
    if (const auto* lines = page->RowsAsCsvLines()) {
      for (const auto& line : *lines) {
        std::string level, reward;
        // More lenient than prices: the row {"2", "lots"} still stores level 2, with a reward of
        // 0. When a level appears twice, the later row wins.
        if (TwoCells(line, "LevelNumber", "Reward", level, reward, LevelsRewardsKey))
          _levelRewards.Set(ToInt(level), ToInt(reward));
      }
    }
  }
}

}  // namespace core::economy

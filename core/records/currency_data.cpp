/*
 * Changes the balance in memory, then reports the new value, then saves; a refused amount returns
 * before any of these steps. The property and the store therefore both carry the balance after the
 * change.
 */
#include "core/records/currency_data.h"

#include <limits>
#include <string>

#include "core/records/record_services.h"
#include "engine/core/log.h"

namespace core::records {

bool CurrencyData::TrySpendCoins(int amount) {
  if (amount < 0) {
    engine::Debug::LogError(engine::LogTag{"CurrencyData"},
                            "Cannot spend a negative amount: " + std::to_string(amount));
    return false;
  }
  // Spending the whole balance is allowed: with 500 coins, 501 is refused and 500 leaves 0.
  if (CoinCurrencyAmount < amount) return false;
  CoinCurrencyAmount -= amount;
  ReportUserProperty("current_currency", std::to_string(CoinCurrencyAmount));
  SaveData(false);
  return true;
}

void CurrencyData::AddCoins(int amount) {
  if (amount < 0) {
    engine::Debug::LogError(engine::LogTag{"CurrencyData"}, "Cannot add a negative amount: " + std::to_string(amount));
    return;
  }
  // Added as long long, because 2147483000 + 1000 does not fit an int; that sum is then cut to
  // 2147483647.
  const long long sum = static_cast<long long>(CoinCurrencyAmount) + amount;
  if (sum > std::numeric_limits<int>::max()) {
    engine::Debug::LogWarning(engine::LogTag{"CurrencyData"},
                              "The balance is at its largest; coins beyond it are not added");
    CoinCurrencyAmount = std::numeric_limits<int>::max();
  } else {
    CoinCurrencyAmount = static_cast<int>(sum);
  }
  ReportUserProperty("current_currency", std::to_string(CoinCurrencyAmount));
  SaveData(true);
}

void CurrencyData::SetDefaultData(CurrencyData& data) {
  data.CoinCurrencyAmount = 0;
  ReportUserProperty("current_currency", "0");
}

}  // namespace core::records

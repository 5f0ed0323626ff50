#pragma once

#include "engine/core/type_name.h"
#include "foundation/localdata/local_data_base.h"

namespace core::records {

// The player's coin balance.
class CurrencyData : public foundation::localdata::LocalDataBase<CurrencyData> {
 public:
  int CoinCurrencyAmount = 0;

  [[nodiscard]] std::string PrefsKey() const override { return "CurrencyData"; }
  // Spends the amount when the balance covers it: saves without notification and returns true.
  // A negative amount is refused (it would raise the balance).
  bool TrySpendCoins(int amount);
  // Adds the amount, reports the balance and saves with notification. A negative amount is
  // refused; a balance that would pass the largest count stops there.
  void AddCoins(int amount);
  void SetDefaultData(CurrencyData& data) override;

  template <class V>
  void VisitFields(V& v) {
    v("CoinCurrencyAmount", CoinCurrencyAmount);
  }
};

}  // namespace core::records

ENGINE_TYPE_NAME(core::records::CurrencyData, "Core.Records.CurrencyData");

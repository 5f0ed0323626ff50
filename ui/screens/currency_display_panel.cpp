/*
 * Shows the saved coin balance in two texts; the record's update event leads to Refresh, which
 * reads the balance anew and passes it to ShowAmount.
 */
#include "ui/screens/currency_display_panel.h"

#include <algorithm>

#include "core/records/currency_data.h"
#include "engine/text/number_format.h"
#include "foundation/localdata/storage.h"

namespace ui::screens {

namespace {
core::records::CurrencyData& Balance() {
  return foundation::localdata::Storage::GetData<core::records::CurrencyData>();
}
}  // namespace

void CurrencyDisplayPanel::Subscribe() {
  _balanceChanged = Balance().OnDataUpdated.SubscribeScoped([this] { Refresh(); });
  Refresh();
}

void CurrencyDisplayPanel::Refresh() { ShowAmount(Balance().CoinCurrencyAmount); }

void CurrencyDisplayPanel::ShowAmount(int amount) {
  if (engine::ui::Text* t = currencyAmountText.Get()) t->SetText(engine::text::ToString(amount, "N0"));
  // A balance of 50 reads 50 in the text above but 1,000 here; from 1,000 up both agree.
  if (engine::ui::Text* t = currencyAmountFakeText.Get())
    t->SetText(engine::text::ToString(std::max(amount, 1000), "N0"));
}

}  // namespace ui::screens

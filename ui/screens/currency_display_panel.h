#pragma once
#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"

namespace ui::screens {

// The coin balance, following every change of it between Subscribe and Unsubscribe.
class CurrencyDisplayPanel final : public engine::Component {
 public:
  ENGINE_CLONEABLE(CurrencyDisplayPanel)

  // Follows the saved balance from now on and shows it at once. Subscribing again keeps one
  // subscription.
  void Subscribe();
  void Unsubscribe() { _balanceChanged.Reset(); }
  void Refresh();
  // The amount with thousands separators; the twin text never shows fewer than four digits, so
  // a layout sized by it does not shrink for small balances.
  void ShowAmount(int amount);
  [[nodiscard]] bool IsSubscribed() const { return _balanceChanged.IsActive(); }

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("currencyAmountText", currencyAmountText);
    v("currencyAmountFakeText", currencyAmountFakeText);
  }

  engine::Ref<engine::ui::Text> currencyAmountText;
  engine::Ref<engine::ui::Text> currencyAmountFakeText;

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  engine::Subscription _balanceChanged;
};

}  // namespace ui::screens

ENGINE_TYPE_NAME(ui::screens::CurrencyDisplayPanel, "UI.Screens.CurrencyDisplayPanel");

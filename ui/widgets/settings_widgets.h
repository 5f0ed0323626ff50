#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/not_copied.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace ui::widgets {

// One settings row: a label, a value text with one decimal and a slider; reports slider changes
// once it has been set up.
class CustomizableSettingsItem final : public engine::Component {
 public:
  ENGINE_CLONEABLE(CustomizableSettingsItem)

  engine::Event<float> OnSettingsChanged;

  // Label, value (shown "0.0") and slider range (minimum, maximum).
  void Setup(const std::string& label, float value, engine::Vector2 range);
  // Finds "Text_Label", "Text_Value" and the first slider on the object or below it.
  void FindParts();
  [[nodiscard]] bool IsSetUp() const { return *isSetUp; }

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("_labelText", _labelText);
    v("_valueText", _valueText);
    v("_slider", _slider);
  }

  engine::Ref<engine::ui::Text> _labelText;
  engine::Ref<engine::ui::Text> _valueText;
  engine::Ref<engine::ui::Slider> _slider;
  engine::NotCopied<bool> isSetUp;  // set by Setup: a copy reports nothing until it is set up

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  void OnSliderValueChanged(float v);
  void ShowValue(float v);
};

// An option selector: a dropdown with left and right arrows that step through the options with
// wrap-around. An index outside the options is kept as it is and the dropdown keeps showing its
// last valid value.
class HorizontalDomainUpDownWithDropdown final : public engine::Component {
 public:
  ENGINE_CLONEABLE(HorizontalDomainUpDownWithDropdown)

  engine::Event<int> OnChanged;

  [[nodiscard]] engine::ui::Dropdown* Dropdown() const { return dropdown.Get(); }
  [[nodiscard]] int SelectedIndex() const { return selected; }
  [[nodiscard]] bool IsInteractable() const { return dropdown && dropdown->Interactable(); }
  void SetInteractable(bool flag);
  void SetOptions(const std::vector<std::string>& texts, int index);
  void SetIndexWithoutNotify(int index);
  void SetIndex(int index);
  template <class T>
  requires std::is_enum_v<T>
  void SetIndexWithoutNotify(T value) { SetIndexWithoutNotify(static_cast<int>(value)); }
  template <class T>
  requires std::is_enum_v<T>
  void SetIndex(T value) { SetIndex(static_cast<int>(value)); }
  void Previous();
  void Next();

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("options", options);
    v("dropdown", dropdown);
    v("leftButton", leftButton);
    v("rightButton", rightButton);
    v("selected", selected);
  }

  std::vector<std::string> options{"Option-0", "Option-1", "Option-2"};
  engine::Ref<engine::ui::Dropdown> dropdown;
  engine::Ref<engine::ui::Button> leftButton;
  engine::Ref<engine::ui::Button> rightButton;
  int selected = 0;

 protected:
  void OnCreated() override;
  void Start() override;
  void OnDestroyed() override;

 private:
  void RefreshShownValue();
  void OnDropdownValueChanged(int i);
  engine::Subscription _dropdownSub;
  engine::Subscription _leftSub;
  engine::Subscription _rightSub;
};

}  // namespace ui::widgets

ENGINE_TYPE_NAME(ui::widgets::CustomizableSettingsItem, "UI.Widgets.CustomizableSettingsItem");
ENGINE_TYPE_NAME(ui::widgets::HorizontalDomainUpDownWithDropdown, "UI.Widgets.HorizontalDomainUpDownWithDropdown");

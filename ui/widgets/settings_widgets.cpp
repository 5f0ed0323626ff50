/*
 * Implements two settings controls that turn input from child widgets into one event each. The
 * settings row passes slider changes to its value text and then to its listeners, but only after
 * Setup. The option selector routes dropdown picks and arrow clicks into one selected index,
 * repaints the dropdown without a notification, and then reports the index.
 */
#include "ui/widgets/settings_widgets.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/text/number_format.h"

namespace ui::widgets {

// ---- settings row

void CustomizableSettingsItem::FindParts() {
  // A missing label or value child leaves that reference as it was, while the slider reference is
  // overwritten in either case.
  if (engine::Transform* label = GetTransform()->Find("Text_Label"))
    _labelText = label->GetGameObject()->GetComponent<engine::ui::Text>();
  if (engine::Transform* value = GetTransform()->Find("Text_Value"))
    _valueText = value->GetGameObject()->GetComponent<engine::ui::Text>();
  _slider = GetGameObject()->GetComponentInChildren<engine::ui::Slider>(true);
}

void CustomizableSettingsItem::ShowValue(float v) {
  if (engine::ui::Text* text = _valueText.Get()) text->SetText(engine::text::ToString(static_cast<double>(v), "0.0"));
}

void CustomizableSettingsItem::Setup(const std::string& label, float value, engine::Vector2 range) {
  if (engine::ui::Text* text = _labelText.Get()) text->SetText(label);
  ShowValue(value);
  if (engine::ui::Slider* slider = _slider.Get()) {
    // The limits go in before the value, so the value is set against the new range. During the
    // first Setup, a change raised here stops at isSetUp, which is still false; in a later Setup
    // the flag is already true and such a change is reported.
    slider->SetMinValue(range.x);
    slider->SetMaxValue(range.y);
    slider->SetValue(value);
  }
  *isSetUp = true;
}

void CustomizableSettingsItem::OnEnable() {
  engine::Ref<CustomizableSettingsItem> self(this);
  if (engine::ui::Slider* slider = _slider.Get())
    slider->onValueChanged.Subscribe([self](float v) {
      if (auto* me = self.Get()) me->OnSliderValueChanged(v);
    });
}

void CustomizableSettingsItem::OnDisable() {
  // Pairs with OnEnable, which subscribes each time; without this, enabling the row again would
  // add a second handler and report each change twice.
  if (engine::ui::Slider* slider = _slider.Get()) slider->onValueChanged.Clear();
}

void CustomizableSettingsItem::OnSliderValueChanged(float v) {
  // Before Setup, a slider change neither alters the value text nor reaches listeners.
  if (!*isSetUp) return;
  ShowValue(v);
  OnSettingsChanged.Invoke(v);
}

// ---- option selector

void HorizontalDomainUpDownWithDropdown::OnCreated() {
  engine::Component::OnCreated();
  // The handlers hold a checked reference instead of a bare pointer, so a call does nothing once
  // the component cannot be reached.
  engine::Ref<HorizontalDomainUpDownWithDropdown> self(this);
  if (engine::ui::Dropdown* d = dropdown.Get())
    _dropdownSub = d->onValueChanged.SubscribeScoped([self](int i) {
      if (auto* me = self.Get()) me->OnDropdownValueChanged(i);
    });
}

void HorizontalDomainUpDownWithDropdown::Start() {
  engine::Ref<HorizontalDomainUpDownWithDropdown> self(this);
  if (engine::ui::Button* b = leftButton.Get())
    _leftSub = b->onClick.SubscribeScoped([self] {
      if (auto* me = self.Get()) me->Previous();
    });
  if (engine::ui::Button* b = rightButton.Get())
    _rightSub = b->onClick.SubscribeScoped([self] {
      if (auto* me = self.Get()) me->Next();
    });
}

void HorizontalDomainUpDownWithDropdown::OnDestroyed() {
  engine::Component::OnDestroyed();
  _dropdownSub.Reset();
  _leftSub.Reset();
  _rightSub.Reset();
}

void HorizontalDomainUpDownWithDropdown::RefreshShownValue() {
  engine::ui::Dropdown* d = dropdown.Get();
  // With three options, index 5 stops here: selected keeps 5 and the dropdown is left alone.
  if (!d || options.empty() || selected < 0 || selected >= static_cast<int>(options.size())) return;
  d->SetValueWithoutNotify(selected);
  d->RefreshShownValue();
}

void HorizontalDomainUpDownWithDropdown::OnDropdownValueChanged(int i) {
  selected = i;
  RefreshShownValue();
  OnChanged.Invoke(selected);
}

// Replaces the list and the selection without raising OnChanged.
void HorizontalDomainUpDownWithDropdown::SetOptions(const std::vector<std::string>& texts, int index) {
  options = texts;
  if (engine::ui::Dropdown* d = dropdown.Get()) {
    d->ClearOptions();
    d->AddOptions(options);
  }
  selected = index;
  RefreshShownValue();
}

void HorizontalDomainUpDownWithDropdown::SetIndexWithoutNotify(int index) {
  selected = index;
  RefreshShownValue();
}

void HorizontalDomainUpDownWithDropdown::SetIndex(int index) {
  // Taken before the overwrite, since listeners are told only of a real change. An index outside
  // the options still counts as one.
  const int old = selected;
  selected = index;
  RefreshShownValue();
  if (index != old) OnChanged.Invoke(index);
}

void HorizontalDomainUpDownWithDropdown::Previous() {
  const int count = static_cast<int>(options.size());
  if (count <= 1) return;
  // With three options, 0 steps back to 2. Lists of one or none have returned already, without an
  // event.
  selected = selected - 1 < 0 ? count - 1 : selected - 1;
  RefreshShownValue();
  OnChanged.Invoke(selected);
}

void HorizontalDomainUpDownWithDropdown::Next() {
  const int count = static_cast<int>(options.size());
  if (count <= 1) return;
  // With three options, 2 steps on to 0, and so does a kept index beyond the end, such as 7.
  selected = selected + 1 >= count ? 0 : selected + 1;
  RefreshShownValue();
  OnChanged.Invoke(selected);
}

// Affects the widgets only; Previous and Next called from code still step.
void HorizontalDomainUpDownWithDropdown::SetInteractable(bool flag) {
  if (engine::ui::Dropdown* d = dropdown.Get()) d->SetInteractable(flag);
  if (engine::ui::Button* b = leftButton.Get()) b->SetInteractable(flag);
  if (engine::ui::Button* b = rightButton.Get()) b->SetInteractable(flag);
}

}  // namespace ui::widgets

#pragma once
#include "engine/core/game_object.h"
#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// A control the player can press. It reacts only while it and every canvas group above allow it.
class Selectable : public Component {
 public:
  [[nodiscard]] bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  [[nodiscard]] bool IsInteractable() const;

  template <class V>
  void VisitFields(V& v) {
    v("_interactable", _interactable);
  }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  bool _interactable = true;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  ENGINE_CLONEABLE(Button)

  Event<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

// A value between a minimum and a maximum set by pressing or dragging along the control's
// rectangle. Setting a value that differs from the current one raises onValueChanged.
class Slider : public Selectable,
               public IPointerDownHandler,
               public IDragHandler,
               public IInitializePotentialDragHandler {
 public:
  enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  ENGINE_CLONEABLE(Slider)

  Event<float> onValueChanged;

  [[nodiscard]] float MinValue() const { return _min; }
  void SetMinValue(float v);
  [[nodiscard]] float MaxValue() const { return _max; }
  void SetMaxValue(float v);
  [[nodiscard]] bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool v);
  [[nodiscard]] Direction GetDirection() const { return _direction; }
  void SetDirection(Direction d) { _direction = d; }

  [[nodiscard]] float Value() const { return _value; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value as 0 … 1 of the range (0 when the range is empty).
  [[nodiscard]] float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  template <class V>
  void VisitFields(V& v) {
    Selectable::VisitFields(v);
    v("_minValue", _min);
    v("_maxValue", _max);
    v("_wholeNumbers", _wholeNumbers);
    v("_value", _value);
    v("_direction", _direction);
  }
  // A stored value outside the stored range is brought into it, without an event.
  void OnAfterDeserialize() { _value = ClampValue(_value); }

 private:
  void Set(float v, bool notify);
  [[nodiscard]] float ClampValue(float v) const;
  void UpdateDrag(const PointerEventData& eventData);

  float _min = 0.0f;
  float _max = 1.0f;
  float _value = 0.0f;
  bool _wholeNumbers = false;
  Direction _direction = Direction::LeftToRight;
};

}  // namespace engine::ui

ENGINE_TYPE_NAME(engine::ui::Button, "Engine.UI.Button");
ENGINE_TYPE_NAME(engine::ui::Slider, "Engine.UI.Slider");

#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/serialization/json.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace ui::widgets {

// A key/value holder whose plain values can be turned into JSON text for inspection.
class MultiPurposeDataHolderBehaviour final : public engine::Component {
 public:
  ENGINE_CLONEABLE(MultiPurposeDataHolderBehaviour)
  // No value, a plain value, or an engine object (left out of the JSON text).
  using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, engine::serialization::Json,
                             engine::Ref<engine::Object>>;

  // Adds or replaces an entry, keeping the order of first insertion.
  void Set(const std::string& key, Value value);
  // serializedData = indented JSON of the entries that hold a plain value, in order.
  void SerializeData();

  template <class V>
  void VisitFields(V& v) {
    v("serializedData", serializedData);
  }

  std::vector<std::pair<std::string, Value>> data;
  std::string serializedData;

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// Makes a button's image more transparent while it is held down.
class ButtonAlphaAdjuster final : public engine::Component,
                                  public engine::ui::IPointerDownHandler,
                                  public engine::ui::IPointerUpHandler {
 public:
  ENGINE_CLONEABLE(ButtonAlphaAdjuster)
  ButtonAlphaAdjuster() = default;
  ButtonAlphaAdjuster(const ButtonAlphaAdjuster& other) : engine::Component(other), pressedAlpha(other.pressedAlpha) {}

  // The button on the same object, looked up once and again whenever the cache is empty.
  [[nodiscard]] engine::ui::Button* Button();
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;

  template <class V>
  void VisitFields(V& v) {
    v("pressedAlpha", pressedAlpha);
  }

  float pressedAlpha = 255.0f;  // 0 … 255
  engine::Color normalColor;
  engine::Color pressedColor;

 protected:
  void Start() override;

 private:
  void Paint(const engine::Color& color);
  engine::Ref<engine::ui::Button> _button;
};

// Marks a scene-reference field for the content editor: only scene addresses containing the
// filter text are offered. The running game does not read it.
struct AssetReferenceSceneFieldDrawerAttribute {
  explicit AssetReferenceSceneFieldDrawerAttribute(std::string filter)
      : filterOnlyAddressesContainsThisValue(std::move(filter)) {}
  std::string filterOnlyAddressesContainsThisValue;
};

}  // namespace ui::widgets

ENGINE_TYPE_NAME(ui::widgets::MultiPurposeDataHolderBehaviour, "UI.Widgets.MultiPurposeDataHolderBehaviour");
ENGINE_TYPE_NAME(ui::widgets::ButtonAlphaAdjuster, "UI.Widgets.ButtonAlphaAdjuster");

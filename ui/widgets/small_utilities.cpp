/*
 * Keeps an ordered key/value list that becomes JSON text on request, and swaps a button image
 * between two alphas on pointer events. Start captures the image's color once, and both pointer
 * handlers write back through Paint what it stored.
 */
#include "ui/widgets/small_utilities.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace ui::widgets {

// A linear search keeps keys unique among entries added here; replacing a value leaves its
// position unchanged.
void MultiPurposeDataHolderBehaviour::Set(const std::string& key, Value value) {
  for (auto& [k, v] : data) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  data.emplace_back(key, std::move(value));
}

void MultiPurposeDataHolderBehaviour::SerializeData() {
  // An object keeps its members in insertion order.
  engine::serialization::Json out = engine::serialization::Json::object();
  for (const auto& entry : data) {
    // A named reference, not a structured binding: clang 14 cannot capture those in the lambda.
    const std::string& key = entry.first;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // Empty values and object references are skipped, so their keys are absent from the text
          // rather than null.
          if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, engine::Ref<engine::Object>>) {
            return;
          } else {
            out[key] = v;
          }
        },
        entry.second);
  }
  serializedData = out.dump(2);
}

engine::ui::Button* ButtonAlphaAdjuster::Button() {
  if (!_button) _button = GetComponent<engine::ui::Button>();
  return _button.Get();
}

void ButtonAlphaAdjuster::Start() {
  if (auto* image = GetComponent<engine::ui::Graphic>()) normalColor = image->GetColor();
  pressedColor = normalColor;
  // Color channels run from 0 to 1, so a pressedAlpha of 128 becomes about 0.502.
  pressedColor.a = pressedAlpha / 255.0f;
}

void ButtonAlphaAdjuster::Paint(const engine::Color& color) {
  if (!Button()) return;
  if (auto* image = GetComponent<engine::ui::Graphic>()) image->SetColor(color);
}

void ButtonAlphaAdjuster::OnPointerDown(engine::ui::PointerEventData& eventData) {
  (void)eventData;
  Paint(pressedColor);
}

void ButtonAlphaAdjuster::OnPointerUp(engine::ui::PointerEventData& eventData) {
  (void)eventData;
  Paint(normalColor);
}

}  // namespace ui::widgets

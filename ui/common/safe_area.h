#pragma once
#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/core/type_name.h"
#include "engine/ui/rect_transform.h"

namespace ui::common {

// Keeps a rectangle clear of the device's cut-outs on the left and right (the game plays in
// landscape): its side offsets become the unsafe margins, converted from screen pixels into the
// rectangle's own units. Applied when it starts and again whenever the safe area changes.
class SafeArea final : public engine::Component {
 public:
  ENGINE_CLONEABLE(SafeArea)
  SafeArea() = default;
  SafeArea(const SafeArea& other)
      : engine::Component(other), _rectTransform(other._rectTransform), ratioMultiplier(other.ratioMultiplier) {}

  // Fits the rectangle to the current safe area.
  void Apply();
  [[nodiscard]] const engine::ScreenRect& LastSafeArea() const { return _lastSafeArea; }

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("_rectTransform", _rectTransform);
    v("ratioMultiplier", ratioMultiplier);
  }

  engine::Ref<engine::ui::RectTransform> _rectTransform;
  engine::ScreenRect _lastSafeArea{};
  float ratioMultiplier = 1.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  // The rectangle's width without the insets this component added, so a second Apply does not
  // shrink it again.
  [[nodiscard]] float UninsetWidth(const engine::ui::RectTransform& rect) const;
  engine::Vector2 _appliedMin{0.0f};
  engine::Vector2 _appliedMax{0.0f};
  double _nextCheck = 0.0;
};

}  // namespace ui::common

ENGINE_TYPE_NAME(ui::common::SafeArea, "UI.Common.SafeArea");

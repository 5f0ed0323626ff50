#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

namespace engine::render {
class Mesh;
}  // namespace engine::render

namespace vehicle::dashboard {

// Shows a digital display's label on the cockpit's model: each of the digit renderers takes the
// segment picture of one character, the last character on the last renderer. The interface
// draws only over the screen, so the label itself stays unseen. The pictures are made once and
// shared, so a changing number costs no allocation.
class DashboardDigits final : public engine::Component {
 public:
  DashboardDigits() = default;
  DashboardDigits(const DashboardDigits& other) : Component(other), text(other.text), digits(other.digits) {}
  ENGINE_CLONEABLE(DashboardDigits)

  engine::Ref<engine::ui::Text> text;
  std::vector<engine::Ref<engine::render::Renderer>> digits;

  template <class V>
  void VisitFields(V& v) {
    v("text", text);
    v("digits", digits);
  }
  void RemapReferences(const engine::ObjectMap& map) override;

  // The segment picture of a character: digits, "R", "N" and "-"; anything else is blank.
  [[nodiscard]] static const std::shared_ptr<engine::render::Mesh>& Glyph(char c);
  // The width and height of one character's picture, in metres.
  static constexpr float kWidth = 0.014f, kHeight = 0.024f;

 protected:
  void OnCreated() override;
  void LateUpdate() override;

 private:
  std::array<char, 8> _shown{};
  int _shownLength = -1;
};

}  // namespace vehicle::dashboard

ENGINE_TYPE_NAME(vehicle::dashboard::DashboardDigits, "Vehicle.Dashboard.DashboardDigits");

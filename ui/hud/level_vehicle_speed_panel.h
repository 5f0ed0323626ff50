#pragma once
#include <array>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"

namespace ui::hud {

// The player's speed (three digits, km/h) and gear (R, N or the number), written every frame
// while the level screen is open, without allocating.
class LevelVehicleSpeedPanel final : public engine::Component {
 public:
  ENGINE_CLONEABLE(LevelVehicleSpeedPanel)
  void StartUpdating() { _isUpdating = true; }
  void StopUpdating() { _isUpdating = false; }
  [[nodiscard]] bool IsUpdating() const { return _isUpdating; }
  // Reads the running race (nothing without one or before the player's car stands).
  void UpdateReadout();

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("speedCounterText", speedCounterText);
    v("gearCounterText", gearCounterText);
  }
  engine::Ref<engine::ui::Text> speedCounterText;
  engine::Ref<engine::ui::Text> gearCounterText;

 protected:
  void Update() override { UpdateReadout(); }

 private:
  bool _isUpdating = false;
  std::array<char, 3> _speedBuffer{};
  std::array<char, 3> _gearBuffer{};
};

}  // namespace ui::hud

ENGINE_TYPE_NAME(ui::hud::LevelVehicleSpeedPanel, "UI.Hud.LevelVehicleSpeedPanel");

#pragma once
#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/not_copied.h"
#include "engine/core/type_name.h"
#include "vehicle/input/vehicle_input_provider.h"

namespace vehicle::input {

// The game scene holds the race's touch controls for the menu and the race alike: they show
// while a level's map is loaded (a race) and hide while it is not (the garage).
class RaceTouchControls final : public engine::Component {
 public:
  ENGINE_CLONEABLE(RaceTouchControls)
  template <class V>
  void VisitFields(V& v) {
    v("controls", controls);
  }
  ENGINE_REMAP_VISITED_FIELDS()

  engine::Ref<MobileVehicleInputProviderForPrototype> controls;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  void Show(bool shown);
  engine::Subscription _loaded;
  engine::Subscription _unloaded;
  engine::NotCopied<bool> _shownBefore;
};

}  // namespace vehicle::input

ENGINE_TYPE_NAME(vehicle::input::RaceTouchControls, "Vehicle.Input.RaceTouchControls");

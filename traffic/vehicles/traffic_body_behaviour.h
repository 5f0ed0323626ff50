#pragma once
#include <vector>

#include "engine/render/material.h"
#include "foundation/rendering/material_picker_for_renderer.h"
#include "traffic/vehicles/traffic_vehicle_behaviour.h"

namespace traffic::vehicles {

// Gives each car its own copy of the body material, shared by every body part, and a colour
// picked by weight from its model's table each time it is taken from the pool.
class TrafficBodyBehaviour : public TrafficVehicleBehaviour {
 public:
  TrafficBodyBehaviour() = default;
  TrafficBodyBehaviour(const TrafficBodyBehaviour& other) : TrafficVehicleBehaviour(other), body(other.body) {}
  ENGINE_CLONEABLE(TrafficBodyBehaviour)

  static int ColorPropertyId();

  std::vector<foundation::rendering::MaterialPickerForRenderer> body;
  engine::Ref<engine::render::Material> bodyMaterial;

  // Whether the first picker finds its renderer's material (or there is no picker at all): a
  // car without it cannot be initialised.
  [[nodiscard]] bool HasValidBody() const { return body.empty() || body[0].IsValid(); }

  void ApplyVehicleColor();
  // Picks a colour from the model's table; a table without a positive chance is logged and
  // the colour stays.
  void ApplyColor(const roads::TrafficVehicleData* data);

  template <class V>
  void VisitFields(V& v) {
    v("body", body);
  }
  void RemapReferences(const engine::ObjectMap& map) override {
    for (auto& p : body) p.RemapReferences(map);
  }

 protected:
  // Throws "body[0] is invalid" when the first picker is broken.
  void OnInitialized() override;
  void OnRemoved() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

}  // namespace traffic::vehicles

ENGINE_TYPE_NAME(traffic::vehicles::TrafficBodyBehaviour, "Traffic.Vehicles.TrafficBodyBehaviour");

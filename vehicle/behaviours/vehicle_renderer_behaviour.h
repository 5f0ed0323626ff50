#pragma once
#include <memory>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "foundation/rendering/material_picker_for_renderer.h"
#include "vehicle/behaviours/vehicle_behaviour.h"

namespace vehicle::behaviours {

// Owns a car's paint and glass: one private copy of each, put on every body and glass slot, so
// one car can be repainted and given reflections and weather without touching the others. Sets
// reflections from the graphics quality, snow and rain from the level, the reflection cameras,
// an opponent's paint in a classic race, and shows the respawn marker on request.
class VehicleRendererBehaviour final : public VehicleBehaviour {
 public:
  VehicleRendererBehaviour() = default;
  VehicleRendererBehaviour(const VehicleRendererBehaviour& other);
  ENGINE_CLONEABLE(VehicleRendererBehaviour)

  std::vector<foundation::rendering::MaterialPickerForRenderer> bodyMaterialPickers;
  std::vector<foundation::rendering::MaterialPickerForRenderer> glassMaterialPickers;

  template <class V>
  void VisitFields(V& v) {
    v("bodyMaterialPickers", bodyMaterialPickers);
    v("glassMaterialPickers", glassMaterialPickers);
    v("_respawnObject", _respawnObject);
  }
  void RemapReferences(const engine::ObjectMap& map) override {
    for (auto& p : bodyMaterialPickers) p.RemapReferences(map);
    for (auto& p : glassMaterialPickers) p.RemapReferences(map);
    map.Remap(_respawnObject);
  }
  void Inject(engine::di::IObjectResolver& resolver) override;

  // Paints the car (alpha always 1); logs when the car has no paint copy.
  void SetBodyColor(const engine::Color& color);
  void SetRespawnObjectVisible(bool visible);
  void SetRespawnObject(engine::render::Renderer* marker) { _respawnObject = marker; }

  [[nodiscard]] engine::render::Material* BodyMaterial() const { return _instantiatedMainBodyMaterial.Get(); }
  [[nodiscard]] engine::render::Material* GlassMaterial() const { return _instantiatedGlassMaterial.Get(); }

  void SetCoreService(std::shared_ptr<contracts::IGamePhaseSource> s) { _coreService = std::move(s); }
  void SetLevelContext(std::shared_ptr<contracts::ILevelVehicleContext> s) { _level = std::move(s); }

 protected:
  void OnInitialized() override;
  void OnRemoved() override;

 private:
  void PrepareMaterials();
  // One set of pickers: the copy, or none (with the reason logged).
  engine::render::Material* CopyOnto(std::vector<foundation::rendering::MaterialPickerForRenderer>& pickers,
                                     const char* what, bool& stop);
  void ApplyQualityAndWeather();
  void ApplyOpponentLook();
  engine::Task<> ApplyOpponentLookWhenKnownAsync();

  engine::Ref<engine::render::Renderer> _respawnObject;
  engine::Ref<engine::render::Material> _instantiatedMainBodyMaterial;
  engine::Ref<engine::render::Material> _instantiatedGlassMaterial;
  // What each slot showed before the copies, put back before the copies go.
  struct Slot {
    engine::Ref<engine::render::Renderer> renderer;
    int index;
    engine::Ref<engine::render::Material> original;
  };
  std::vector<Slot> _replaced;
  std::shared_ptr<contracts::IGamePhaseSource> _coreService;
  std::shared_ptr<contracts::ILevelVehicleContext> _level;
  bool _materialsPrepared = false;
  engine::Subscription _qualityChanged;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleRendererBehaviour, "Vehicle.Behaviours.VehicleRendererBehaviour");

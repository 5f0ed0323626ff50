#pragma once
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/not_copied.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "foundation/rendering/material_picker_for_renderer.h"
#include "traffic/lights/lens_flare.h"

namespace traffic::lights {

// How a group's lens flares follow its state.
struct LensFlareData {
  enum class MethodType : int { EnableOrDisable = 0, ChangeIntensity = 1 };

  engine::Ref<LensFlare> lensFlare;
  MethodType methodType = MethodType::ChangeIntensity;
  float onIntensity = 1.0f;
  float offIntensity = 0.1f;

  template <class V>
  void VisitFields(V& v) {
    v("lensFlare", lensFlare);
    v("methodType", methodType);
    v("onIntensity", onIntensity);
    v("offIntensity", offIntensity);
  }
};

// One group of a car's lamps (head, tail or brake lights), switched on or off as a whole:
// meshes shown or hidden, lamp emission set through property blocks (materials stay shared),
// lens flares changed, and events for anything else that follows.
class VehicleLightDefinition {
 public:
  enum class Status : int { On = 0, Off = 1 };

  static int EmissionColorId();

  [[nodiscard]] Status GetStatus() const { return _status; }
  // Applies the state to every present part; without force a state equal to the current one
  // changes nothing.
  void SetStatus(Status status, bool force);
  // Whether the group has meshes or lamp materials (lens flares alone do not count); cached.
  [[nodiscard]] bool HasVisuals();

  Status _status = Status::Off;
  engine::Color _onColor{1, 1, 1, 1};
  engine::Color _offColor{0, 0, 0, 1};
  std::vector<engine::Ref<engine::render::Renderer>> lightsOnObjects;
  std::vector<foundation::rendering::MaterialPickerForRenderer> emissionMaterials;
  std::vector<LensFlareData> lensFlares;
  engine::Event<> onLightTurnedOn;
  engine::Event<> onLightTurnedOff;

  template <class V>
  void VisitFields(V& v) {
    v("_status", _status);
    v("_onColor", _onColor);
    v("_offColor", _offColor);
    v("lightsOnObjects", lightsOnObjects);
    v("emissionMaterials", emissionMaterials);
    v("lensFlares", lensFlares);
  }
  // After a copied tree, points at the copy's parts.
  void RemapReferences(const engine::ObjectMap& map);

 private:
  engine::NotCopied<std::optional<bool>> _hasVisuals;
};

}  // namespace traffic::lights

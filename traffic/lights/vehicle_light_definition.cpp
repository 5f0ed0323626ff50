/*
 * Switches a lamp group by carrying one on/off value through its renderers, emission colours and
 * flares, then storing the state and raising the matching event. Parts that are not there are
 * passed over, so a partly filled group still switches.
 */
#include "traffic/lights/vehicle_light_definition.h"

#include "engine/render/shader.h"

namespace traffic::lights {

int VehicleLightDefinition::EmissionColorId() {
  static const int id = engine::render::Shader::PropertyToID("_EmissionColor");
  return id;
}

void VehicleLightDefinition::SetStatus(Status status, bool force) {
  if (!force && status == _status) return;
  const bool on = status == Status::On;
  for (auto& renderer : lightsOnObjects)
    if (auto* r = renderer.Get()) r->SetEnabled(on);
  for (auto& picker : emissionMaterials)
    if (picker.IsValid()) picker.SetMaterialColorWithMPB(EmissionColorId(), on ? _onColor : _offColor);
  for (auto& flare : lensFlares) {
    LensFlare* lens = flare.lensFlare.Get();
    if (!lens) continue;
    if (flare.methodType == LensFlareData::MethodType::EnableOrDisable) lens->SetEnabled(on);
    else lens->intensity = on ? flare.onIntensity : flare.offIntensity;
  }
  // Stored before the event, so a handler reading GetStatus sees the new state and an unforced
  // repeat from it returns early.
  _status = status;
  if (on) onLightTurnedOn.Invoke();
  else onLightTurnedOff.Invoke();
}

bool VehicleLightDefinition::HasVisuals() {
  std::optional<bool>& hasVisuals = *_hasVisuals;
  // Counts entries, even null ones, and only once: later list changes do not alter the answer.
  if (!hasVisuals) hasVisuals = !lightsOnObjects.empty() || !emissionMaterials.empty();
  return *hasVisuals;
}

void VehicleLightDefinition::RemapReferences(const engine::ObjectMap& map) {
  for (auto& r : lightsOnObjects) map.Remap(r);
  for (auto& p : emissionMaterials) p.RemapReferences(map);
  for (auto& f : lensFlares) map.Remap(f.lensFlare);
}

}  // namespace traffic::lights

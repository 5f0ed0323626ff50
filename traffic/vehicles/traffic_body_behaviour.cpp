/*
 * Replaces the chosen material slots of a car's body parts with one private copy and colours that
 * copy from the model's weighted table. Initialisation makes the copy and applies a first colour;
 * later calls to ApplyColor only recolour it, and removal destroys it.
 */
#include "traffic/vehicles/traffic_body_behaviour.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/render/shader.h"

namespace traffic::vehicles {

// The name is resolved on the first call and the id kept for later ones.
int TrafficBodyBehaviour::ColorPropertyId() {
  static const int id = engine::render::Shader::PropertyToID("_BaseColor");
  return id;
}

void TrafficBodyBehaviour::OnInitialized() {
  if (body.empty()) return;
  engine::render::Material* shared = nullptr;
  if (!body[0].IsValid(shared)) throw engine::InvalidOperationError(fmt::format("body[{0}] is invalid", 0));
  // One copy serves every part, so a single SetColor recolours the whole body without touching the
  // shared asset.
  engine::render::Material* copy = engine::render::Material::Instantiate(*shared);
  for (auto& picker : body) {
    engine::render::Renderer* renderer = picker.Renderer();
    if (!renderer || picker.MaterialIndex() < 0) continue;
    auto materials = renderer->SharedMaterials();
    if (picker.MaterialIndex() >= static_cast<int>(materials.size())) continue;
    // Only this slot changes; the full list is written back so the renderer's other materials
    // stay.
    materials[static_cast<std::size_t>(picker.MaterialIndex())] = copy;
    renderer->SetSharedMaterials(materials);
  }
  // Must be set before the colour is applied: ApplyColor returns early without a material.
  bodyMaterial = copy;
  ApplyVehicleColor();
}

void TrafficBodyBehaviour::OnRemoved() {
  if (auto* m = bodyMaterial.Get()) engine::Object::Destroy(m);
  bodyMaterial.Reset();
}

void TrafficBodyBehaviour::ApplyVehicleColor() {
  if (TrafficVehicle* car = Vehicle()) ApplyColor(car->VehicleData());
}

void TrafficBodyBehaviour::ApplyColor(const roads::TrafficVehicleData* data) {
  engine::render::Material* material = bodyMaterial.Get();
  if (!data || data->Colors().empty() || !material) return;
  float total = 0;
  // Negative chances count as zero: 3, -1 and 1 add up to 4.
  for (const auto& c : data->Colors()) total += c.chance > 0 ? c.chance : 0;
  if (!(total > 0)) {
    engine::Debug::LogError(engine::LogTag{"TrafficBodyBehaviour"},
                            "no colour of " + data->Name() + " has a positive chance", this);
    return;
  }
  int index = 0;
  const auto& picked = foundation::utilities::WeightedRandomPicker::PickWithIndex(data->Colors(), index);
  material->SetColor(ColorPropertyId(), picked.color);
}

}  // namespace traffic::vehicles

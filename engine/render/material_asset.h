#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/data_asset.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/render/material.h"

namespace engine::render {

// A material as content: a data asset file that renderers name by address.
class MaterialAsset : public assets::DataAsset {
 public:
  Color color{1, 1, 1, 1};          // "_Color"
  Color emissionColor{0, 0, 0, 1};  // "_EmissionColor"
  float smoothness = 0.5f;          // "_Smoothness"
  float metallic = 0.0f;            // "_Metallic"

  template <class V>
  void VisitFields(V& v) {
    v("color", color);
    v("emissionColor", emissionColor);
    v("smoothness", smoothness);
    v("metallic", metallic);
  }
  // Writes the values into a material.
  void ApplyTo(Material& material) const;
};

// The shared materials that content made in one world: one per material address and one per
// inline colour, so every renderer (and every copy of a template) that names the same one
// shares it. Reached through World::GetExtension.
class MaterialLibrary {
 public:
  // The material of a content address; a fallback white material (logged once per address)
  // when the catalog has no such file or it is not a material.
  Material* ByAddress(const std::string& address);
  // The material of an inline colour.
  Material* ByColor(const Color& color);
  [[nodiscard]] std::size_t Count() const { return _byAddress.size() + _byColor.size(); }

 private:
  std::unordered_map<std::string, std::unique_ptr<Material>> _byAddress;
  std::unordered_map<std::string, std::unique_ptr<Material>> _byColor;
};

}  // namespace engine::render

ENGINE_TYPE_NAME(engine::render::MaterialAsset, "Engine.Render.MaterialAsset");

/*
 * Turns material files and inline colours into shared Material objects. Each lookup tries its own
 * map first, then fills a new material through MaterialAsset::ApplyTo and stores it, so the
 * library owns it and callers get a plain pointer.
 */
#include "engine/render/material_asset.h"

#include <cstdio>

#include "engine/assets/addressables.h"
#include "engine/core/log.h"

namespace engine::render {

// The render queue is not written, so a new material filled here stays in the opaque queue.
void MaterialAsset::ApplyTo(Material& material) const {
  material.SetColor("_Color", color);
  material.SetColor("_EmissionColor", emissionColor);
  material.SetFloat("_Smoothness", smoothness);
  material.SetFloat("_Metallic", metallic);
}

Material* MaterialLibrary::ByAddress(const std::string& address) {
  if (auto it = _byAddress.find(address); it != _byAddress.end()) return it->second.get();
  auto material = std::make_unique<Material>(address);
  const std::string path = assets::Addressables::LocateFile(address);
  std::string error;
  std::unique_ptr<assets::DataAsset> asset = path.empty() ? nullptr : assets::LoadDataAssetFile(path, &error);
  // The cast of a null asset is null too, so an unknown address or a failed load also takes the
  // fallback.
  if (auto* typed = dynamic_cast<const MaterialAsset*>(asset.get())) {
    typed->ApplyTo(*material);
  } else {
    if (path.empty()) error = "the catalog has no such content";
    else if (asset) error = "the content is not a material";
    Debug::LogError(engine::LogTag{"MaterialLibrary"},
                    "Material \"" + address + "\": " + error + ". Drawing it white.");
    MaterialAsset{}.ApplyTo(*material);
  }
  // Taken before the move empties the unique_ptr; map growth does not move the material itself.
  Material* raw = material.get();
  _byAddress.emplace(address, std::move(material));
  return raw;
}

Material* MaterialLibrary::ByColor(const Color& color) {
  char key[64];
  // Nine significant digits tell any two different floats apart.
  std::snprintf(key, sizeof(key), "%.9g,%.9g,%.9g,%.9g", color.r, color.g, color.b, color.a);
  if (auto it = _byColor.find(key); it != _byColor.end()) return it->second.get();
  auto material = std::make_unique<Material>(std::string("Color ") + key);
  MaterialAsset inline_;
  inline_.color = color;
  inline_.ApplyTo(*material);
  Material* raw = material.get();
  _byColor.emplace(key, std::move(material));
  return raw;
}

}  // namespace engine::render

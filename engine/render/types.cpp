#include "engine/render/types.h"

#include "engine/render/material_asset.h"
#include "engine/render/renderer.h"
#include "engine/serialization/type_registry.h"

namespace engine::render {

void RegisterRenderTypes() {
  auto& registry = serialization::TypeRegistry::Instance();
  registry.Register<Renderer>();
  registry.Register<MaterialAsset>();
}

}  // namespace engine::render

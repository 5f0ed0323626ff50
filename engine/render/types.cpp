#include "engine/render/types.h"

#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/serialization/type_registry.h"

namespace engine::render {

void RegisterRenderTypes() {
  auto& registry = serialization::TypeRegistry::Instance();
  if (!registry.FindOf<Renderer>()) registry.Register<Renderer>();
  if (!registry.FindOf<Light>()) registry.Register<Light>();
}

}  // namespace engine::render

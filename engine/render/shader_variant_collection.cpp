/*
 * Forwards each question to the current world's render backend and stores no counts itself, so
 * answers follow whichever world is current.
 */
#include "engine/render/shader_variant_collection.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine::render {

int ShaderVariantCollection::VariantCount() const {
  return World::Current().GetExtension<RenderSystem>().Backend().ShaderVariantCount();
}

bool ShaderVariantCollection::IsWarmedUp() const {
  const RenderBackend& backend = World::Current().GetExtension<RenderSystem>().Backend();
  // With no variants at all, 0 >= 0 counts as warmed up.
  return backend.WarmedUpVariantCount() >= backend.ShaderVariantCount();
}

bool ShaderVariantCollection::WarmUpProgressively(int count) {
  return World::Current().GetExtension<RenderSystem>().Backend().WarmUpVariants(count);
}

}  // namespace engine::render

/*
 * Registers a light with the render system while it is enabled.
 */
#include "engine/render/light.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine::render {

void Light::OnEnable() { World::Current().GetExtension<RenderSystem>().Add(this); }

void Light::OnDisable() {
  // With no render system there is nothing to leave.
  if (auto* system = World::Current().FindExtension<RenderSystem>()) system->Remove(this);
}

}  // namespace engine::render

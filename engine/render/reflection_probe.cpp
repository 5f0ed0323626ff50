/*
 * Registers a probe with the current world's RenderSystem on enable and removes it on disable, if
 * that system is found.
 */
#include "engine/render/reflection_probe.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine::render {

void ReflectionProbe::OnEnable() { World::Current().GetExtension<RenderSystem>().Add(this); }

void ReflectionProbe::OnDisable() {
  if (auto* system = World::Current().FindExtension<RenderSystem>()) system->Remove(this);
}

}  // namespace engine::render

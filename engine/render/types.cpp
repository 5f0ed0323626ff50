/*
 * Hands the render components and the material asset to the shared type registry in one call; a
 * type missing from the template list is not registered by it.
 */
#include "engine/render/types.h"

#include "engine/render/light.h"
#include "engine/render/lod_group.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/material_asset.h"
#include "engine/render/renderer.h"
#include "engine/serialization/type_registry.h"

namespace engine::render {

void RegisterRenderTypes() {
  serialization::TypeRegistry::Instance()
      .RegisterAll<Renderer, Light, MaterialAsset, LODGroup, ParticleSystem, PostProcessVolume, ReflectionProbe>();
}

}  // namespace engine::render

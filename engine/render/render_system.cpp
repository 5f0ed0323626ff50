#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"

namespace engine::render {

RenderSystem::RenderSystem(World& world) : _backend(std::make_unique<NullRenderBackend>()) {
  // The hooks live as long as the world, and so does this system.
  world.AddHook(LoopHook::Render, HookOrder::Render, [this] { RenderFrame(); });
  world.AddHook(LoopHook::EndOfFrame, HookOrder::Render, [this] { FreeDestroyedMaterials(); });
}

RenderSystem::~RenderSystem() = default;


void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  _backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::Add(Renderer* renderer) {
  if (std::find(_renderers.begin(), _renderers.end(), renderer) == _renderers.end()) _renderers.push_back(renderer);
}

void RenderSystem::Remove(Renderer* renderer) { std::erase(_renderers, renderer); }

Material* RenderSystem::Adopt(std::unique_ptr<Material> material) {
  Material* raw = material.get();
  _materials.push_back(std::move(material));
  return raw;
}

void RenderSystem::RenderFrame() {
  _backend->BeginFrame(Time::FrameCount());
  for (const Renderer* renderer : _renderers) {
    for (int slot = 0; slot < renderer->MaterialCount(); ++slot) {
      const Material* material = renderer->SharedMaterialAt(slot);
      if (!material) continue;
      const MaterialPropertyValues values = renderer->ResolvedProperties(slot);
      _backend->Draw(DrawCall{renderer, slot, material, &values});
    }
  }
  _backend->EndFrame();
}

void RenderSystem::FreeDestroyedMaterials() {
  std::erase_if(_materials, [](const std::unique_ptr<Material>& m) { return !m->IsAlive(); });
}

Material* Material::Create(std::string name) {
  return World::Current().GetExtension<RenderSystem>().Adopt(std::make_unique<Material>(std::move(name)));
}

Material* Material::Instantiate(const Material& source) {
  return World::Current().GetExtension<RenderSystem>().Adopt(std::make_unique<Material>(source));
}

}  // namespace engine::render

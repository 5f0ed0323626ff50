#pragma once
#include <memory>
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {
class World;
}

namespace engine::render {

class Material;
class Renderer;

// The world's rendering: the chosen backend, the renderers that are switched on, and the
// materials the world owns. Each frame's render step hands every enabled renderer's slots to
// the backend. A world extension (world.GetExtension<RenderSystem>()): start-up picks its
// backend; made on first use otherwise, with the null backend.
class RenderSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Chosen once at start-up (a window's backend, or the null one).
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  [[nodiscard]] RenderBackend& Backend() { return *_backend; }
  // The backend as its own class, or none when another kind is in use.
  template <class T>
  [[nodiscard]] T* BackendAs() {
    return dynamic_cast<T*>(_backend.get());
  }

  // Renderers report themselves while enabled.
  void Add(Renderer* renderer);
  void Remove(Renderer* renderer);
  [[nodiscard]] const std::vector<Renderer*>& Renderers() const { return _renderers; }

  // Keeps a material until it is destroyed (it is freed at the end of that frame).
  Material* Adopt(std::unique_ptr<Material> material);
  [[nodiscard]] std::size_t OwnedMaterialCount() const { return _materials.size(); }

  // The render step of one frame; the world's loop calls it.
  void RenderFrame();

 private:
  void FreeDestroyedMaterials();

  std::unique_ptr<RenderBackend> _backend;
  std::vector<Renderer*> _renderers;
  std::vector<std::unique_ptr<Material>> _materials;
};

}  // namespace engine::render

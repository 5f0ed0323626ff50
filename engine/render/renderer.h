#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/render/texture.h"
#include "engine/serialization/json.h"

namespace engine::render {

class RenderSystem;

// One material slot as content names it: a material asset by address ("Materials/CarPaint"),
// or an inline colour when there is no address.
struct MaterialSlotContent {
  std::string address;
  std::optional<Color> color;
  template <class V>
  void VisitFields(V& v) {
    v("address", address);
    v("color", color);
  }
};

// Draws its object with one material per slot. The slots hold shared materials: changing a
// material changes every renderer that uses it; property blocks change only this renderer
// (the whole-renderer block) or one of its slots (a slot block, which takes the place of the
// whole-renderer block for that slot).
class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other) = default;
  ENGINE_CLONEABLE(Renderer)

  // A copy of the slot array; a destroyed material reads as none.
  [[nodiscard]] std::vector<Material*> SharedMaterials() const;
  // Replaces every slot; the array's length is the new slot count.
  void SetSharedMaterials(const std::vector<Material*>& materials);
  // The material of slot 0, or none without slots.
  [[nodiscard]] Material* SharedMaterial() const;
  // Sets slot 0, making it when the renderer has no slots.
  void SetSharedMaterial(Material* material);
  [[nodiscard]] int MaterialCount() const { return static_cast<int>(_sharedMaterials.size()); }
  // The material of one slot; none outside the slots or when it has been destroyed.
  [[nodiscard]] Material* SharedMaterialAt(int materialIndex) const;

  // Copies the block's values into the renderer; an empty block clears the renderer's block.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  // The same for one slot only. A negative slot is a programming error.
  void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
  // Replaces out's values with the renderer's (or the slot's) block; empty when none is set.
  void GetPropertyBlock(MaterialPropertyBlock& out) const;
  void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
  // True when the renderer or any slot has a block.
  [[nodiscard]] bool HasPropertyBlock() const;

  // What the renderer draws; none draws nothing. Meshes are shared (many cars, one body).
  [[nodiscard]] const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
  // A mesh of its own, without a model's texture.
  void SetMesh(std::shared_ptr<Mesh> mesh);
  // A model's mesh and the texture its parts are painted with.
  void SetModel(const LoadedModel& model);
  // Names a simple shape ("box 1.8x1.2x4.2") or a model file and builds its mesh.
  void SetMeshShape(const MeshShape& shape);
  // The texture of the model the renderer shows: every slot samples it as "_MainTex" unless its
  // material or block names a "_MainTex" of its own. It lives beside the slots rather than in
  // the materials, which are shared between models (or copied per car over all its levels) and
  // would otherwise paint one model with another's image. None for shapes and untextured models.
  [[nodiscard]] Texture* ModelTexture() const { return _modelTexture.get(); }
  [[nodiscard]] const MeshShape& GetMeshShape() const { return _shape; }

  // Hidden by its level-of-detail group (another level is shown); the group sets it. A hidden
  // renderer leaves the render system's drawn list, so the frame's walk never visits it.
  [[nodiscard]] bool IsLodHidden() const { return _lodHidden; }
  void SetLodHidden(bool hidden);

  // The values the slot is drawn with: the material's, then the slot block, or the
  // whole-renderer block when the slot has none. Empty when the slot has no live material.
  [[nodiscard]] MaterialPropertyValues ResolvedProperties(int materialIndex) const;
  // The same into out, drawn with `material` in place of the slot's; reuses out's storage,
  // so the frame's draw list does not allocate once it has grown.
  void ResolveProperties(const Material& material, int materialIndex, MaterialPropertyValues& out) const;

  // Content form (templates and scenes): the mesh by shape text and a base colour, which
  // goes into the renderer's block as "_Color". A renderer with a mesh and no material slot
  // draws with the built-in plain material. "_materials" fills the slots with shared
  // materials: a material asset by address, or one per inline colour (the world's
  // MaterialLibrary keeps them).
  template <class V>
  void VisitFields(V& v) {
    v("_mesh", _shape);
    v("_color", _contentColor);
    v("_materials", _materialSlots);
  }
  void OnAfterDeserialize();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  // The mesh (and a model's texture) the shape names.
  void BuildMesh();

  std::vector<MaterialSlotContent> _materialSlots;
  std::vector<Ref<Material>> _sharedMaterials;
  MaterialPropertyBlock _block;
  std::map<int, MaterialPropertyBlock> _slotBlocks;
  std::shared_ptr<Mesh> _mesh;
  std::shared_ptr<Texture> _modelTexture;
  MeshShape _shape;
  std::optional<Color> _contentColor;
  bool _lodHidden = false;

  // The render system's bookkeeping while the renderer is enabled; a copy starts outside it.
  struct Registration {
    RenderSystem* system = nullptr;
    std::uint64_t sequence = 0;  // when it was added: draws of equal distance keep this order
    int listed = -1;             // index in the system's renderers
    int drawn = -1;              // index in the system's drawn renderers, -1 while hidden
    Registration() = default;
    Registration(const Registration&) {}
    Registration& operator=(const Registration&) { return *this; }
    void Reset() { system = nullptr, sequence = 0, listed = -1, drawn = -1; }
  };
  Registration _registration;
  friend class RenderSystem;
};

}  // namespace engine::render

ENGINE_TYPE_NAME(engine::render::Renderer, "Engine.Render.Renderer");

namespace engine::serialization {
// A shape is written as its text ("box 1.8x1.2x4.2"); text that names no shape loads as none.
template <>
struct JsonTraits<engine::render::MeshShape> {
  static void Write(Json& j, const engine::render::MeshShape& v) { j = v.ToString(); }
  static void Read(const Json& j, engine::render::MeshShape& v) {
    if (!j.is_string()) ThrowKind("a shape text", j);
    v = engine::render::MeshShape::Parse(j.get<std::string>());
  }
};
}  // namespace engine::serialization

#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"

namespace engine::render {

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

  // Content form: the slots' materials, shared through the world's MaterialLibrary.
  template <class V>
  void VisitFields(V& v) {
    v("_materials", _materialSlots);
  }
  // Fills the slots from the content form.
  void OnAfterDeserialize();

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

  // The values the slot is drawn with: the material's, then the slot block, or the
  // whole-renderer block when the slot has none. Empty when the slot has no live material.
  [[nodiscard]] MaterialPropertyValues ResolvedProperties(int materialIndex) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  std::vector<MaterialSlotContent> _materialSlots;
  std::vector<Ref<Material>> _sharedMaterials;
  MaterialPropertyBlock _block;
  std::map<int, MaterialPropertyBlock> _slotBlocks;
};

}  // namespace engine::render

ENGINE_TYPE_NAME(engine::render::Renderer, "Engine.Render.Renderer");

#pragma once
#include <memory>

#include "engine/assets/object_ref_json.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/not_copied.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"

namespace foundation::rendering {

// One material slot of one renderer: hands out the slot's shared material and colours the
// slot through a property block, so no material copy is ever made.
class MaterialPickerForRenderer {
 public:
  // Unconfigured: slot -1, so invalid.
  MaterialPickerForRenderer() = default;
  MaterialPickerForRenderer(engine::render::Renderer* renderer, int materialIndex)
      : _renderer(renderer), _materialIndex(materialIndex) {}

  [[nodiscard]] engine::render::Renderer* Renderer() const { return _renderer.Get(); }
  [[nodiscard]] int MaterialIndex() const { return _materialIndex; }

  // The renderer is live, the slot is inside its shared-material array and holds a live material.
  [[nodiscard]] bool IsValid() const;
  [[nodiscard]] bool IsValid(engine::render::Material*& material) const;
  // The slot's shared material (never a copy), or none when invalid.
  [[nodiscard]] engine::render::Material* GetMaterialAsShared() const;
  // Sets the colour in the picker's block and applies the block to this slot only; nothing
  // when invalid.
  void SetMaterialColorWithMPB(int propertyId, const engine::Color& color);
  // The remembered block; made on first use from the renderer's whole-renderer block. None
  // (and nothing made) when invalid.
  engine::render::MaterialPropertyBlock* PropertyBlock();

  // Stored with the component that holds it: the renderer as a reference into the same
  // template ({"$ref": path}) and the slot. The block is run-time only.
  template <class V>
  void VisitFields(V& v) {
    v("renderer", _renderer);
    v("materialIndex", _materialIndex);
  }

  // After a copied tree, points at the copy's renderer.
  void RemapReferences(const engine::ObjectMap& map) { map.Remap(_renderer); }

 private:
  engine::Ref<engine::render::Renderer> _renderer;
  int _materialIndex = -1;
  // A copy (or a picker given another slot) makes its own block on first use.
  engine::NotCopied<std::unique_ptr<engine::render::MaterialPropertyBlock>> _propertyBlock;
};

}  // namespace foundation::rendering

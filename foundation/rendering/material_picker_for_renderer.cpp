#include "foundation/rendering/material_picker_for_renderer.h"

namespace foundation::rendering {

bool MaterialPickerForRenderer::IsValid(engine::render::Material*& material) const {
  material = nullptr;
  const engine::render::Renderer* renderer = _renderer.Get();
  if (!renderer) return false;
  if (_materialIndex < 0 || _materialIndex >= renderer->MaterialCount()) return false;
  material = renderer->SharedMaterialAt(_materialIndex);
  return material != nullptr;
}

bool MaterialPickerForRenderer::IsValid() const {
  engine::render::Material* material;
  return IsValid(material);
}

engine::render::Material* MaterialPickerForRenderer::GetMaterialAsShared() const {
  engine::render::Material* material;
  return IsValid(material) ? material : nullptr;
}

engine::render::MaterialPropertyBlock* MaterialPickerForRenderer::PropertyBlock() {
  std::unique_ptr<engine::render::MaterialPropertyBlock>& block = *_propertyBlock;
  if (block) return block.get();
  if (!IsValid()) return nullptr;
  block = std::make_unique<engine::render::MaterialPropertyBlock>();
  _renderer->GetPropertyBlock(*block);
  return block.get();
}

void MaterialPickerForRenderer::SetMaterialColorWithMPB(int propertyId, const engine::Color& color) {
  if (!IsValid()) return;
  engine::render::MaterialPropertyBlock* block = PropertyBlock();
  block->SetColor(propertyId, color);
  _renderer->SetPropertyBlock(*block, _materialIndex);
}

}  // namespace foundation::rendering

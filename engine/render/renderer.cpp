/*
 * Holds a renderer's mesh, material slots and property blocks and merges them into the values each
 * slot is drawn with. The render system calls ResolveProperties as it builds a frame, so most
 * setters just store state for it to pick up. Enabling and disabling enter the renderer in that
 * system and take it out, and SetLodHidden reports changes that affect its drawn list. Loaded
 * content comes in through OnAfterDeserialize, which builds the mesh, colour and slots from the
 * serialized fields.
 */
#include "engine/render/renderer.h"

#include "engine/core/errors.h"
#include "engine/core/world.h"
#include "engine/render/material_asset.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"

namespace engine::render {
namespace {
const int kModelMainTexId = Shader::PropertyToID("_MainTex");
}  // namespace

std::vector<Material*> Renderer::SharedMaterials() const {
  std::vector<Material*> out;
  out.reserve(_sharedMaterials.size());
  // Empty slots stay in the result as null, so its indexes match the slot indexes.
  for (const auto& m : _sharedMaterials) out.push_back(m.Get());
  return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  _sharedMaterials.assign(materials.begin(), materials.end());
}

Material* Renderer::SharedMaterial() const { return _sharedMaterials.empty() ? nullptr : _sharedMaterials[0].Get(); }

Material* Renderer::SharedMaterialAt(int materialIndex) const {
  if (materialIndex < 0 || materialIndex >= MaterialCount()) return nullptr;
  return _sharedMaterials[static_cast<std::size_t>(materialIndex)].Get();
}

void Renderer::SetSharedMaterial(Material* material) {
  if (_sharedMaterials.empty()) _sharedMaterials.emplace_back(material);
  else _sharedMaterials[0] = material;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }

// An index past the last slot is accepted; the block waits in the map until such a slot exists.
void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
  if (materialIndex < 0) throw ArgumentError("SetPropertyBlock: material index must not be negative");
  // An empty block must not stay in the map: ResolveProperties would find it and no longer fall
  // back to the whole-renderer block.
  if (block.IsEmpty()) _slotBlocks.erase(materialIndex);
  else _slotBlocks[materialIndex] = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const {
  if (materialIndex < 0) throw ArgumentError("GetPropertyBlock: material index must not be negative");
  auto it = _slotBlocks.find(materialIndex);
  if (it == _slotBlocks.end()) out.Clear();
  else out = it->second;
}

bool Renderer::HasPropertyBlock() const { return !_block.IsEmpty() || !_slotBlocks.empty(); }

MaterialPropertyValues Renderer::ResolvedProperties(int materialIndex) const {
  MaterialPropertyValues out;
  if (const Material* material = SharedMaterialAt(materialIndex)) ResolveProperties(*material, materialIndex, out);
  return out;
}

void Renderer::ResolveProperties(const Material& material, int materialIndex, MaterialPropertyValues& out) const {
  // The assignment replaces whatever out held from its last use; the block then goes on top.
  out = material;
  auto it = _slotBlocks.find(materialIndex);
  // One block or the other, never both. With a red material, a blue whole-renderer block and a
  // slot block that sets only a texture, the slot is drawn red.
  out.Overlay(it != _slotBlocks.end() ? it->second : _block);
  if (_modelTexture && !out.HasTexture(kModelMainTexId)) out.SetTexture(kModelMainTexId, _modelTexture.get());
}

void Renderer::SetLodHidden(bool hidden) {
  if (hidden == _lodHidden) return;
  // Stored before the call because LodHiddenChanged reads the flag back. Outside a system the flag
  // just waits for RenderSystem::Add.
  _lodHidden = hidden;
  if (_registration.system) _registration.system->LodHiddenChanged(this);
}

void Renderer::SetMesh(std::shared_ptr<Mesh> mesh) {
  _mesh = std::move(mesh);
  // Otherwise the old model's texture would go on painting the new mesh.
  _modelTexture.reset();
}

void Renderer::SetModel(const LoadedModel& model) {
  _mesh = model.mesh;
  _modelTexture = model.texture;
}

void Renderer::SetMeshShape(const MeshShape& shape) {
  _shape = shape;
  BuildMesh();
}

void Renderer::BuildMesh() {
  if (_shape.kind == MeshShape::Kind::Model) {
    SetModel(ModelLibrary::GetModel(_shape.model));
    return;
  }
  SetMesh(_shape.Build());
}

void Renderer::OnAfterDeserialize() {
  BuildMesh();
  if (_contentColor) _block.SetColor("_Color", *_contentColor);
  // Content without slots leaves materials set in code alone.
  if (_materialSlots.empty()) return;
  auto& library = World::Current().GetExtension<MaterialLibrary>();
  _sharedMaterials.clear();
  for (const MaterialSlotContent& slot : _materialSlots) {
    // An address wins over a colour, and a slot with neither gets the white material.
    if (!slot.address.empty()) _sharedMaterials.emplace_back(library.ByAddress(slot.address));
    else _sharedMaterials.emplace_back(library.ByColor(slot.color.value_or(Color::White())));
  }
}

void Renderer::OnEnable() { World::Current().GetExtension<RenderSystem>().Add(this); }

void Renderer::OnDisable() {
  // During a world's teardown the system may be gone already, so never make one here.
  if (auto* system = World::Current().FindExtension<RenderSystem>()) system->Remove(this);
}

}  // namespace engine::render

/*
 * Keeps one process-wide table of 32 layer names and converts between names, layer numbers and bit
 * masks.
 */
#include "engine/core/layers.h"

#include <array>
#include <mutex>

namespace engine {
namespace {
// The built-in layers' names; the others are unnamed.
void PutDefaultNames(std::array<std::string, 32>& n) {
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

std::array<std::string, 32>& Names() {
  // Built on the first call, so the names are ready even for callers that run during static
  // initialisation.
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    PutDefaultNames(n);
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  auto& n = Names();
  // If two layers share a name, the lower number wins.
  for (int i = 0; i < 32; ++i)
    if (n[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return;
  Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void Layers::ResetToDefaults() {
  auto& n = Names();
  for (auto& s : n) s.clear();
  PutDefaultNames(n);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t v = 0;
  for (auto name : names) {
    int l = Layers::NameToLayer(name);
    // Unknown names add no bit; "Default" and "Water" give 1 | 16 = 17.
    if (l >= 0) v |= 1u << l;
  }
  return LayerMask(v);
}

}  // namespace engine

#pragma once
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine::render {

// The values of each kind a per-draw copy has room for from the start (more than any of the
// game's materials and blocks set): the draws of a frame take other slots' values as cars come,
// go and change places, and a copy with room enough never grows.
inline constexpr std::size_t kDrawPropertyRoom = 16;

// Float, colour and texture values by shader property id, shared by materials and property
// blocks. Each kind has its own table, as shaders keep them apart. Values keep the order in
// which they were first set, so what a backend records reads back predictably.
class MaterialPropertyValues {
 public:
  void SetFloat(int id, float value) { Put(_floats, id, value); }
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  // 0 when the property was never set.
  [[nodiscard]] float GetFloat(int id) const { return Read(_floats, id, 0.0f); }
  [[nodiscard]] float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  [[nodiscard]] bool HasFloat(int id) const { return Find(_floats, id) != nullptr; }
  [[nodiscard]] bool HasFloat(std::string_view name) const { return HasFloat(Shader::PropertyToID(name)); }

  void SetColor(int id, const Color& value) { Put(_colors, id, value); }
  void SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
  // All zero (transparent black) when the property was never set.
  [[nodiscard]] Color GetColor(int id) const { return Read(_colors, id, Color(0, 0, 0, 0)); }
  [[nodiscard]] Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  [[nodiscard]] bool HasColor(int id) const { return Find(_colors, id) != nullptr; }
  [[nodiscard]] bool HasColor(std::string_view name) const { return HasColor(Shader::PropertyToID(name)); }

  void SetTexture(int id, Texture* value) { Put(_textures, id, Ref<Texture>(value)); }
  void SetTexture(std::string_view name, Texture* value) { SetTexture(Shader::PropertyToID(name), value); }
  // None when never set or when the texture has been destroyed.
  [[nodiscard]] Texture* GetTexture(int id) const {
    const Ref<Texture>* t = Find(_textures, id);
    return t ? t->Get() : nullptr;
  }
  [[nodiscard]] Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
  [[nodiscard]] bool HasTexture(int id) const { return Find(_textures, id) != nullptr; }
  [[nodiscard]] bool HasTexture(std::string_view name) const { return HasTexture(Shader::PropertyToID(name)); }

  // True when any kind holds the property.
  [[nodiscard]] bool HasProperty(int id) const { return HasFloat(id) || HasColor(id) || HasTexture(id); }
  [[nodiscard]] bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

  [[nodiscard]] bool IsEmpty() const { return _floats.empty() && _colors.empty() && _textures.empty(); }
  void Clear() {
    _floats.clear();
    _colors.clear();
    _textures.clear();
  }
  // Room for this many values of each kind, so copies of sets up to that size allocate nothing.
  void Reserve(std::size_t perKind) {
    _floats.reserve(perKind);
    _colors.reserve(perKind);
    _textures.reserve(perKind);
  }
  // Every value of other replaces or joins the values here.
  void Overlay(const MaterialPropertyValues& other) {
    for (const auto& [id, v] : other._floats) Put(_floats, id, v);
    for (const auto& [id, v] : other._colors) Put(_colors, id, v);
    for (const auto& [id, v] : other._textures) Put(_textures, id, v);
  }

  [[nodiscard]] const std::vector<std::pair<int, float>>& Floats() const { return _floats; }
  [[nodiscard]] const std::vector<std::pair<int, Color>>& Colors() const { return _colors; }
  [[nodiscard]] const std::vector<std::pair<int, Ref<Texture>>>& Textures() const { return _textures; }

 private:
  template <class T>
  static const T* Find(const std::vector<std::pair<int, T>>& table, int id) {
    for (const auto& [key, value] : table)
      if (key == id) return &value;
    return nullptr;
  }
  template <class T>
  static T Read(const std::vector<std::pair<int, T>>& table, int id, T fallback) {
    const T* v = Find(table, id);
    return v ? *v : fallback;
  }
  template <class T>
  static void Put(std::vector<std::pair<int, T>>& table, int id, T value) {
    for (auto& [key, stored] : table)
      if (key == id) {
        stored = std::move(value);
        return;
      }
    table.emplace_back(id, std::move(value));
  }

  std::vector<std::pair<int, float>> _floats;
  std::vector<std::pair<int, Color>> _colors;
  std::vector<std::pair<int, Ref<Texture>>> _textures;
};

}  // namespace engine::render

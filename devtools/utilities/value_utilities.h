#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/assets/asset_reference.h"
#include "engine/core/math.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace devtools::utilities {

// A captured pose of a transform: the parts named by the flags, in local or world space.
class TransformDataHolder {
 public:
  enum class FlagsEnum : std::int32_t {
    None = 0,
    Position = 1,
    Rotation = 2,
    LocalScale = 4,
    PositionAndRotation = 3,
    All = 7
  };
  enum class Space : std::int32_t { Local = 0, World = 1 };

  // Captures from a transform; a missing one throws "source is null".
  TransformDataHolder(const engine::Transform* source, Space space, FlagsEnum flags);
  // Position and rotation only; local scale zero.
  TransformDataHolder(const engine::Vector3& position, const engine::Quaternion& rotation);
  TransformDataHolder(FlagsEnum flags, const engine::Vector3& position, const engine::Quaternion& rotation,
                      const engine::Vector3& localScale);

  // Writes the captured parts; the space says where, the holder does not convert. A missing
  // target logs "target is null".
  void ApplyTo(engine::Transform* target, Space space) const;

  [[nodiscard]] const engine::Vector3& Position() const { return _position; }
  [[nodiscard]] const engine::Quaternion& Rotation() const { return _rotation; }
  [[nodiscard]] const engine::Vector3& LocalScale() const { return _localScale; }
  [[nodiscard]] FlagsEnum Flags() const { return _flags; }

 private:
  [[nodiscard]] bool Has(FlagsEnum flag) const {
    return (static_cast<std::int32_t>(_flags) & static_cast<std::int32_t>(flag)) != 0;
  }
  engine::Vector3 _position{0.0f};
  engine::Quaternion _rotation{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector3 _localScale{0.0f};
  FlagsEnum _flags = FlagsEnum::None;
};

// Conversions between float and double vectors.
class CommonExtensions {
 public:
  CommonExtensions() = delete;
  [[nodiscard]] static engine::Vector3 ToVector3(const glm::dvec3& v) { return engine::Vector3(v); }
  [[nodiscard]] static glm::dvec3 ToDoubleVector(const engine::Vector3& v) { return glm::dvec3(v); }
  // The projection on the ground plane: (x, z).
  [[nodiscard]] static engine::Vector2 ToVector2XZ(const engine::Vector3& v) { return {v.x, v.z}; }
};

// Sixteen translucent colours for debug drawing.
class DebugColorPalette {
 public:
  DebugColorPalette() = delete;
  static constexpr float Alpha = 0.3f;
  static constexpr engine::Color DefaultColor{0.0f, 0.0f, 0.0f, 1.0f};
  static const std::array<engine::Color, 16>& Colors();
  // The colour at 3a + b, wrapped to the palette (a and b are meant to be non-negative).
  [[nodiscard]] static engine::Color GetColor(int a, int b);
};

// A content reference that accepts only scenes (the level's and the map's scene fields).
class AssetReferenceScene : public engine::assets::AssetReference {
 public:
  AssetReferenceScene() = default;
  explicit AssetReferenceScene(std::string assetId) : AssetReference(std::move(assetId)) {}
  // No loaded object is a scene.
  [[nodiscard]] static bool ValidateAsset(const engine::Object* asset) {
    (void)asset;
    return false;
  }
  // True for a scene file: a JSON file under the content folder whose text is a scene
  // ({"name": ..., "objects": [...]}).
  [[nodiscard]] static bool ValidateAsset(std::string_view path);
};

}  // namespace devtools::utilities

/*
 * Holds the parts of the value helpers that need more than a line. A pose is read from a transform
 * and written to another under one set of flags, which decides both what is captured and what is
 * applied. Palette lookups turn two numbers into an index that wraps, and the scene check reads a
 * content file and looks at its structure. Apart from the fixed colour table, nothing is shared
 * between calls.
 */
#include "devtools/utilities/value_utilities.h"

#include <fstream>
#include <sstream>

#include "engine/assets/addressables.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/serialization/json.h"

namespace devtools::utilities {

// Parts not named by the flags keep their defaults, zero vectors and an all-zero quaternion, which
// is not a usable rotation. Check the flags before using a getter's value.
TransformDataHolder::TransformDataHolder(const engine::Transform* source, Space space, FlagsEnum flags)
    : _flags(flags) {
  if (!source) throw engine::ArgumentError("source is null");
  const bool world = space == Space::World;
  if (Has(FlagsEnum::Position)) _position = world ? source->Position() : source->LocalPosition();
  if (Has(FlagsEnum::Rotation)) _rotation = world ? source->Rotation() : source->LocalRotation();
  // Scale is taken locally in either space: a child scaled 2 under a parent scaled 3 is stored as
  // 2.
  if (Has(FlagsEnum::LocalScale)) _localScale = source->LocalScale();
}

TransformDataHolder::TransformDataHolder(const engine::Vector3& position, const engine::Quaternion& rotation)
    : _position(position), _rotation(rotation), _flags(FlagsEnum::PositionAndRotation) {}

// Stores what it is given, even for parts the flags leave out; those can be read back but are not
// applied.
TransformDataHolder::TransformDataHolder(FlagsEnum flags, const engine::Vector3& position,
                                         const engine::Quaternion& rotation, const engine::Vector3& localScale)
    : _position(position), _rotation(rotation), _localScale(localScale), _flags(flags) {}

// The space of the capture is not remembered, so the caller has to pass the matching one to get
// the same pose back.
void TransformDataHolder::ApplyTo(engine::Transform* target, Space space) const {
  if (!target) {
    engine::Debug::LogError("target is null");
    return;
  }
  const bool world = space == Space::World;
  if (Has(FlagsEnum::Position)) world ? target->SetPosition(_position) : target->SetLocalPosition(_position);
  if (Has(FlagsEnum::Rotation)) world ? target->SetRotation(_rotation) : target->SetLocalRotation(_rotation);
  if (Has(FlagsEnum::LocalScale)) target->SetLocalScale(_localScale);
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::array<engine::Color, 16>& DebugColorPalette::Colors() {
  static const std::array<engine::Color, 16> colors = {{
      {1, 0, 0, Alpha},
      {0, 1, 0, Alpha},
      {0, 0, 1, Alpha},
      {1, 1, 0, Alpha},
      {0, 1, 1, Alpha},
      {1, 0, 1, Alpha},
      {1, 0.5f, 0, Alpha},
      {0.5f, 0, 1, Alpha},
      {0, 0.5f, 1, Alpha},
      {0, 1, 0.5f, Alpha},
      {1, 0.75f, 0.8f, Alpha},
      {0.9f, 0.6f, 0.3f, Alpha},
      {0.3f, 0.7f, 1, Alpha},
      {0.4f, 1, 0.4f, Alpha},
      {1, 0.4f, 0.4f, Alpha},
      {0.6f, 0.4f, 0.2f, Alpha},
  }};
  return colors;
}

engine::Color DebugColorPalette::GetColor(int a, int b) {
  const int n = static_cast<int>(Colors().size());
  // The remainder of a negative number is negative in C++, so the size is added and the remainder
  // taken again: -1 becomes 15, and 16 becomes 0. As 3 and 16 share no factor, sixteen successive
  // values of a give sixteen different entries for a fixed b.
  const int index = ((3 * a + b) % n + n) % n;
  return Colors()[static_cast<std::size_t>(index)];
}

bool AssetReferenceScene::ValidateAsset(std::string_view path) {
  // The length test comes first, since size() - 5 would wrap around on a shorter path. The match
  // is case-sensitive.
  if (path.size() < 5 || path.substr(path.size() - 5) != ".json") return false;
  std::ifstream in(engine::assets::Addressables::ContentRoot() + "/" + std::string(path), std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // line reports as false.
  const engine::serialization::Json json = engine::serialization::Json::parse(ss.str(), nullptr, false);
  // The order matters: the key is looked up only once the value is known to be an object that
  // contains it. An empty array passes.
  return !json.is_discarded() && json.is_object() && json.contains("objects") && json["objects"].is_array();
}

}  // namespace devtools::utilities

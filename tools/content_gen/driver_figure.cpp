#include "tools/content_gen/driver_figure.h"

#include <set>
#include <string_view>

namespace tools::content_gen {

using engine::Color;
using engine::Vector3;

namespace {

const Color kShirt(0.16f, 0.3f, 0.62f);
const Color kSkin(0.86f, 0.66f, 0.52f);
const Color kTrousers(0.14f, 0.14f, 0.17f);
const Color kShoe(0.07f, 0.07f, 0.08f);

const DriverBone* Find(std::string_view name) {
  for (const DriverBone& b : DriverBones())
    if (name == b.name) return &b;
  return nullptr;
}

}  // namespace

const std::vector<DriverBone>& DriverBones() {
  static const std::vector<DriverBone> bones = {
      {"Hips", -1, Vector3(0), "Torso", Vector3(0, 0.5f, 0), 0.34f, 0.2f, kShirt},
      {"Head", 0, Vector3(0, 0.55f, 0), "Head", Vector3(0, 0.22f, 0), 0.17f, 0.2f, kSkin},
      {"ShoulderLeft", 0, Vector3(-0.19f, 0.47f, 0), "UpperArmLeft", Vector3(-0.05f, -0.22f, 0.2f), 0.08f, 0.08f,
       kShirt},
      {"ElbowLeft", 2, Vector3(-0.05f, -0.22f, 0.2f), "ForeArm", Vector3(0, 0.1f, 0.26f), 0.07f, 0.07f, kShirt},
      {"HandLeft", 3, Vector3(0, 0.1f, 0.26f), "Hand", Vector3(0, 0, 0.09f), 0.05f, 0.08f, kSkin},
      {"ShoulderRight", 0, Vector3(0.19f, 0.47f, 0), "UpperArmRight", Vector3(0.05f, -0.22f, 0.2f), 0.08f, 0.08f,
       kShirt},
      {"ElbowRight", 5, Vector3(0.05f, -0.22f, 0.2f), "ForeArm", Vector3(0, 0.1f, 0.26f), 0.07f, 0.07f, kShirt},
      {"HandRight", 6, Vector3(0, 0.1f, 0.26f), "Hand", Vector3(0, 0, 0.09f), 0.05f, 0.08f, kSkin},
      {"ThighLeft", 0, Vector3(-0.1f, 0, 0.05f), "Thigh", Vector3(0, 0.2f, 0.4f), 0.14f, 0.14f, kTrousers},
      {"KneeLeft", 8, Vector3(0, 0.2f, 0.4f), "Shin", Vector3(0, -0.42f, 0.05f), 0.1f, 0.1f, kTrousers},
      {"FootLeft", 9, Vector3(0, -0.42f, 0.05f), "Foot", Vector3(0, 0, 0.2f), 0.09f, 0.07f, kShoe},
      {"ThighRight", 0, Vector3(0.1f, 0, 0.05f), "Thigh", Vector3(0, 0.2f, 0.4f), 0.14f, 0.14f, kTrousers},
      {"KneeRight", 11, Vector3(0, 0.2f, 0.4f), "Shin", Vector3(0, -0.42f, 0.05f), 0.1f, 0.1f, kTrousers},
      {"FootRight", 12, Vector3(0, -0.42f, 0.05f), "Foot", Vector3(0, 0, 0.2f), 0.09f, 0.07f, kShoe},
  };
  return bones;
}

std::string DriverBonePath(const std::string& bone) {
  const DriverBone* b = Find(bone);
  if (b == nullptr) return bone;
  return b->parent < 0 ? std::string(b->name)
                       : DriverBonePath(DriverBones()[static_cast<std::size_t>(b->parent)].name) + "/" + b->name;
}

Vector3 DriverBonePosition(const std::string& bone) {
  const DriverBone* b = Find(bone);
  if (b == nullptr) return Vector3(0);
  return b->parent < 0 ? b->localPosition
                       : DriverBonePosition(DriverBones()[static_cast<std::size_t>(b->parent)].name) + b->localPosition;
}

std::string DriverModelPath(const std::string& model) { return "characters/Driver/Driver_" + model + ".glb"; }

std::vector<ModelFile> DriverModels() {
  std::vector<ModelFile> files;
  std::set<std::string> written;
  for (const DriverBone& b : DriverBones()) {
    if (!written.insert(b.model).second) continue;
    files.push_back({DriverModelPath(b.model), {SegmentPart(b.model, b.extent, b.width, b.depth, b.color)}});
  }
  return files;
}

}  // namespace tools::content_gen

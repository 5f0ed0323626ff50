#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "tools/content_gen/model_generator.h"

namespace tools::content_gen {

// One bone of the driver figure: where it sits in its parent bone (all bones start unturned)
// and the model drawn on it, a block reaching out along `extent`.
struct DriverBone {
  const char* name;
  int parent;  // index into the figure's bones; -1 for the hips, the figure's root bone
  engine::Vector3 localPosition;
  const char* model;  // model name, shared by the figures of every car
  engine::Vector3 extent;
  float width, depth;
  engine::Color color;
};

// The figure, seated: hips at the driver's origin, facing +z, arms towards the wheel, feet
// towards the pedals. The limbs' IK chains are the named bones.
[[nodiscard]] const std::vector<DriverBone>& DriverBones();
// The bone's path under the driver object ("Hips/ShoulderLeft/ElbowLeft").
[[nodiscard]] std::string DriverBonePath(const std::string& bone);
// The bone's position in the driver's space.
[[nodiscard]] engine::Vector3 DriverBonePosition(const std::string& bone);
[[nodiscard]] std::string DriverModelPath(const std::string& model);
// The figure's models, one file per model name.
[[nodiscard]] std::vector<ModelFile> DriverModels();

}  // namespace tools::content_gen

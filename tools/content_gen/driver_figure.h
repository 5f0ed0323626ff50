#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "tools/content_gen/model_generator.h"

namespace tools::content_gen {

// One bone of the driver figure: where it sits in its parent bone (all bones start unturned)
// and the model drawn on it, a block reaching out along `extent`.
struct DriverBone {
  std::string name;
  int parent;  // index into the figure's bones; -1 for the hips, the figure's root bone
  engine::Vector3 localPosition;
  std::string model;  // model name, shared by the figures of every car
  engine::Vector3 extent;
  float width, depth;
  engine::Color color;
};

// A place and a turn relative to some transform.
struct DriverPoseTarget {
  engine::Vector3 position;
  engine::Quaternion rotation;
};

// The rim the hands hold: the radius of the tube's centre line and the tube's thickness, as the
// steering wheel model has them.
constexpr float kSteeringRimRadius = 0.18f;
constexpr float kSteeringRimTube = 0.028f;

// The figure, seated: hips at the driver's origin, facing +z, arms towards the wheel, feet
// towards the pedals. The limbs' IK chains are the named bones. Each hand has five digits of
// three bones, thumb first; at rest the hands lie palm down with the digits pointing ahead.
[[nodiscard]] const std::vector<DriverBone>& DriverBones();
// The digits of a hand, thumb first: the order of a car's finger targets.
[[nodiscard]] const std::array<const char*, 5>& DriverDigits();
// A digit's bone: side "Left" or "Right", segment 1 (at the knuckle) to 3 (at the tip).
[[nodiscard]] std::string DriverDigitBone(const std::string& digit, const std::string& side, int segment);
// The bone's path under the driver object ("Hips/ShoulderLeft/ElbowLeft").
[[nodiscard]] std::string DriverBonePath(const std::string& bone);
// The bone's position in the driver's space.
[[nodiscard]] engine::Vector3 DriverBonePosition(const std::string& bone);
[[nodiscard]] std::string DriverModelPath(const std::string& model);
// The figure's models, one file per model name.
[[nodiscard]] std::vector<ModelFile> DriverModels();

// Where the hand of a side sits on the steering wheel, in the wheel's space: at the rim's
// side, palm on the tube's outer face, the hand reaching along the wheel's axis.
[[nodiscard]] DriverPoseTarget DriverHandOnRim(const std::string& side);
// Where each digit's last bone goes in its hand when that hand holds the rim as above, thumb
// first: the digits wrap round the tube's front and inner side.
[[nodiscard]] std::array<DriverPoseTarget, 5> DriverFingerGrip(const std::string& side);

}  // namespace tools::content_gen

#include "tools/content_gen/driver_figure.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

namespace tools::content_gen {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

const Color kShirt(0.16f, 0.3f, 0.62f);
const Color kSkin(0.86f, 0.66f, 0.52f);
const Color kTrousers(0.14f, 0.14f, 0.17f);
const Color kShoe(0.07f, 0.07f, 0.08f);

// The hand in its own space: x along the knuckles, y up the back of the hand (the palm faces
// -y), z from the wrist to the knuckles.
constexpr float kHandLength = 0.09f, kHandWidth = 0.08f, kHandThickness = 0.03f;

// A digit: its knuckle in the hand (`across` towards the thumb's side), its three bones'
// lengths and its thickness. The four fingers share one shape, so they share their models.
struct DigitShape {
  const char* name;
  const char* model;
  float across, up, along;
  std::array<float, 3> lengths;
  float thickness;
};
constexpr std::array<DigitShape, 5> kDigits = {{
    {"Thumb", "Thumb", 0.046f, -0.01f, 0.07f, {0.03f, 0.022f, 0.018f}, 0.018f},
    {"Index", "Finger", 0.027f, -0.006f, 0.088f, {0.028f, 0.022f, 0.02f}, 0.016f},
    {"Middle", "Finger", 0.009f, -0.006f, 0.088f, {0.028f, 0.022f, 0.02f}, 0.016f},
    {"Ring", "Finger", -0.009f, -0.006f, 0.088f, {0.028f, 0.022f, 0.02f}, 0.016f},
    {"Little", "Finger", -0.027f, -0.006f, 0.088f, {0.028f, 0.022f, 0.02f}, 0.016f},
}};

// At rest each bone of a digit points a little further towards the palm (degrees below the
// hand's length). The finger solvers read the side a digit bends to from this rest curl.
constexpr std::array<float, 3> kRestCurl = {10.0f, 25.0f, 40.0f};

Vector3 RestDirection(int segment) {
  const float a = glm::radians(kRestCurl[static_cast<std::size_t>(segment)]);
  return {0.0f, -std::sin(a), std::cos(a)};
}

// The thumb lies on the hand's +x side on the left hand and on its -x side on the right.
float ThumbSide(std::string_view side) { return side == "Left" ? 1.0f : -1.0f; }

void AddDigits(std::vector<DriverBone>& bones, const char* side) {
  const auto hand =
      static_cast<int>(std::find_if(bones.begin(), bones.end(),
                                    [&](const DriverBone& b) { return b.name == std::string("Hand") + side; }) -
                       bones.begin());
  for (const DigitShape& d : kDigits) {
    int parent = hand;
    for (int s = 0; s < 3; ++s) {
      const Vector3 at = s == 0 ? Vector3(ThumbSide(side) * d.across, d.up, d.along)
                                : RestDirection(s - 1) * d.lengths[static_cast<std::size_t>(s - 1)];
      bones.push_back({DriverDigitBone(d.name, side, s + 1), parent, at, std::string(d.model) + std::to_string(s + 1),
                       RestDirection(s) * d.lengths[static_cast<std::size_t>(s)], d.thickness, d.thickness, kSkin});
      parent = static_cast<int>(bones.size()) - 1;
    }
  }
}

const DriverBone* Find(std::string_view name) {
  for (const DriverBone& b : DriverBones())
    if (name == b.name) return &b;
  return nullptr;
}

// Where the rim's tube runs under a gripping hand, in the hand's space: the palm rests on the
// tube's outer face, a little before the middle of the palm.
constexpr float kRimBelowHand = kHandThickness * 0.5f + kSteeringRimTube * 0.5f + 0.001f;
constexpr float kRimAlongHand = 0.062f;

// Points in a digit's bending plane: (z, y) of the hand's space.
Vector2 PointAt(const Vector2& centre, float radius, float angle) {
  return centre + radius * Vector2(std::cos(angle), std::sin(angle));
}
float AngleOf(const Vector2& v) { return std::atan2(v.y, v.x); }

}  // namespace

const std::vector<DriverBone>& DriverBones() {
  static const std::vector<DriverBone> bones = [] {
    std::vector<DriverBone> b = {
        {"Hips", -1, Vector3(0), "Torso", Vector3(0, 0.5f, 0), 0.34f, 0.2f, kShirt},
        {"Head", 0, Vector3(0, 0.55f, 0), "Head", Vector3(0, 0.22f, 0), 0.17f, 0.2f, kSkin},
        {"ShoulderLeft", 0, Vector3(-0.19f, 0.47f, 0), "UpperArmLeft", Vector3(-0.05f, -0.22f, 0.2f), 0.08f, 0.08f,
         kShirt},
        {"ElbowLeft", 2, Vector3(-0.05f, -0.22f, 0.2f), "ForeArm", Vector3(0, 0.1f, 0.26f), 0.07f, 0.07f, kShirt},
        {"HandLeft", 3, Vector3(0, 0.1f, 0.26f), "Hand", Vector3(0, 0, kHandLength), kHandWidth, kHandThickness, kSkin},
        {"ShoulderRight", 0, Vector3(0.19f, 0.47f, 0), "UpperArmRight", Vector3(0.05f, -0.22f, 0.2f), 0.08f, 0.08f,
         kShirt},
        {"ElbowRight", 5, Vector3(0.05f, -0.22f, 0.2f), "ForeArm", Vector3(0, 0.1f, 0.26f), 0.07f, 0.07f, kShirt},
        {"HandRight", 6, Vector3(0, 0.1f, 0.26f), "Hand", Vector3(0, 0, kHandLength), kHandWidth, kHandThickness,
         kSkin},
        {"ThighLeft", 0, Vector3(-0.1f, 0, 0.05f), "Thigh", Vector3(0, 0.2f, 0.4f), 0.14f, 0.14f, kTrousers},
        {"KneeLeft", 8, Vector3(0, 0.2f, 0.4f), "Shin", Vector3(0, -0.42f, 0.05f), 0.1f, 0.1f, kTrousers},
        {"FootLeft", 9, Vector3(0, -0.42f, 0.05f), "Foot", Vector3(0, 0, 0.2f), 0.09f, 0.07f, kShoe},
        {"ThighRight", 0, Vector3(0.1f, 0, 0.05f), "Thigh", Vector3(0, 0.2f, 0.4f), 0.14f, 0.14f, kTrousers},
        {"KneeRight", 11, Vector3(0, 0.2f, 0.4f), "Shin", Vector3(0, -0.42f, 0.05f), 0.1f, 0.1f, kTrousers},
        {"FootRight", 12, Vector3(0, -0.42f, 0.05f), "Foot", Vector3(0, 0, 0.2f), 0.09f, 0.07f, kShoe},
    };
    AddDigits(b, "Left");
    AddDigits(b, "Right");
    return b;
  }();
  return bones;
}

const std::array<const char*, 5>& DriverDigits() {
  static const std::array<const char*, 5> names = {kDigits[0].name, kDigits[1].name, kDigits[2].name, kDigits[3].name,
                                                   kDigits[4].name};
  return names;
}

std::string DriverDigitBone(const std::string& digit, const std::string& side, int segment) {
  return digit + side + std::to_string(segment);
}

std::string DriverBonePath(const std::string& bone) {
  const DriverBone* b = Find(bone);
  if (b == nullptr) return bone;
  return b->parent < 0 ? b->name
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
    files.push_back({DriverModelPath(b.model), {SegmentPart(b.model.c_str(), b.extent, b.width, b.depth, b.color)}});
  }
  return files;
}

DriverPoseTarget DriverHandOnRim(const std::string& side) {
  const bool left = side == "Left";
  // The back of the hand faces away from the wheel's centre, the knuckles run along the rim.
  const Quaternion turn = engine::Quat::AngleAxis(left ? 90.0f : -90.0f, Vector3(0, 0, 1));
  const Vector3 rim((left ? -1.0f : 1.0f) * kSteeringRimRadius, 0.0f, 0.0f);
  return {rim - turn * Vector3(0.0f, -kRimBelowHand, kRimAlongHand), turn};
}

std::array<DriverPoseTarget, 5> DriverFingerGrip(const std::string& side) {
  std::array<DriverPoseTarget, 5> grip;
  for (std::size_t i = 0; i < kDigits.size(); ++i) {
    const DigitShape& d = kDigits[i];
    const float across = ThumbSide(side) * d.across;
    // The rim curves away from the hand towards its ends.
    const float bow = kSteeringRimRadius - std::sqrt(kSteeringRimRadius * kSteeringRimRadius - across * across);
    const Vector2 centre(kRimAlongHand, -kRimBelowHand - bow);
    const float radius = kSteeringRimTube * 0.5f + d.thickness * 0.5f + 0.001f;
    // Worked in the digit's bending plane, as (z, y) of the hand's space. The first bone reaches
    // from the knuckle to the tube's surface in front of the palm; the other two lie along the
    // surface, each further round the tube towards the wheel's centre.
    const Vector2 knuckle(d.along, d.up);
    const Vector2 toKnuckle = knuckle - centre;
    const float distance = glm::length(toKnuckle);
    const float l1 = d.lengths[0];
    const float a = (distance * distance + radius * radius - l1 * l1) / (2.0f * distance);
    const float h = std::sqrt(std::max(radius * radius - a * a, 0.0f));
    const Vector2 sideways(-toKnuckle.y / distance, toKnuckle.x / distance);
    const Vector2 middle = centre + toKnuckle * (a / distance) - sideways * h;
    const float toEnd = 2.0f * std::asin(std::min(d.lengths[1] / (2.0f * radius), 1.0f));
    const float toTip = 2.0f * std::asin(std::min(d.lengths[2] / (2.0f * radius), 1.0f));
    const float endAngle = AngleOf(middle - centre) - toEnd;
    const Vector2 end = PointAt(centre, radius, endAngle);
    const Vector2 tip = PointAt(centre, radius, endAngle - toTip);
    const Vector2 last = glm::normalize(tip - end);
    grip[i].position = Vector3(across, end.y, end.x);
    grip[i].rotation = engine::Quat::FromToRotation(RestDirection(2), Vector3(0.0f, last.y, last.x));
  }
  return grip;
}

}  // namespace tools::content_gen

/*
 * Poses the block character from an animation name and a time. SetAnimation, SetTrackTime and
 * Update all end in Apply, which turns the track time into a share of the animation's length, asks
 * PoseOf for the angles, and writes positions and sizes to the rectangles. A pose depends only on
 * the name and the share, so jumping to a time gives the same picture as playing up to it. An
 * empty _animation means that no track is running.
 */
#include "ui/tutorial_popups/tutorial_character.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace ui::tutorial_popups {

namespace {

// A full turn in radians: sin(kTau * p) runs one whole cycle over the animation and is back at 0
// at its end, so these swings loop without a jump.
constexpr float kTau = 6.2831853f;

// The pose of the blocks at a share p (0 … 1) of an animation: rotations in degrees, the
// body's rise in reference pixels.
struct Pose {
  // All zero is the pose at rest, so an animation sets only the parts it moves.
  float bodyRise = 0, bodyLean = 0, headTilt = 0, leftArm = 0, rightArm = 0;
};

// Starts and stops gently: 0 gives 0, 0.5 gives 0.5 and 1 gives 1. Callers cap p at 1 because the
// curve falls again beyond it; 1.5 would give 0.
float Ease(float p) { return p * p * (3 - 2 * p); }

Pose PoseOf(std::string_view name, float p) {
  Pose pose;
  if (name == "Idle") {
    pose.bodyRise = 3 * std::sin(kTau * p);
  } else if (name == "Wave") {
    const float up = Ease(std::min(1.0f, p * 4));
    // The arm goes up in the first quarter, then swings 25 degrees either way around 130. Scaling
    // the swing by the rise keeps it from jerking at the start: at p = 0.125 the rise is 0.5 and
    // the angle 65 + 12.5 = 77.5.
    pose.rightArm = 130 * up + 25 * std::sin(kTau * 2 * p) * up;
    pose.headTilt = 6 * std::sin(kTau * p);
  } else if (name == "Point") {
    pose.rightArm = 95 * Ease(std::min(1.0f, p * 2));
    pose.bodyLean = -6 * Ease(std::min(1.0f, p * 2));
  } else if (name == "Cheer") {
    const float up = Ease(std::min(1.0f, p * 3));
    pose.leftArm = -150 * up;
    pose.rightArm = 150 * up;
    // The absolute value turns one sine cycle into two hops of 12 pixels, both landing at 0.
    pose.bodyRise = 12 * std::fabs(std::sin(kTau * p));
  } else if (name == "Explain") {
    pose.leftArm = -35 * Ease(std::min(1.0f, p * 3)) - 10 * std::sin(kTau * 2 * p);
    pose.headTilt = 4 * std::sin(kTau * 2 * p);
  }
  return pose;
}

// Gives null for an unwired transform or one without a RectTransform; the helpers below then skip
// that part.
engine::ui::RectTransform* RectOf(engine::Transform* t) {
  return t ? t->GetGameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
}

// The interface draws rectangles upright, so a bone's turn is shown as a frame: an arm hangs
// (under 45 degrees), points sideways (under 115) or is raised, its hand swaying with what is
// left of the angle; the head and body shift instead of tilting.
void PlaceHand(engine::Transform* arm, engine::Vector2 end) {
  if (!arm || arm->ChildCount() == 0) return;
  if (engine::ui::RectTransform* hand = RectOf(arm->GetChild(0))) {
    // The hand is the arm's first child. With anchors and pivot on the same point, its edge sits
    // flush with that end of the arm.
    hand->SetAnchorMin(end);
    hand->SetAnchorMax(end);
    hand->SetPivot(end);
  }
}

void PoseArm(engine::Transform* arm, float degrees, float side) {
  engine::ui::RectTransform* rect = RectOf(arm);
  if (!rect) return;
  // Only the size of the angle picks the frame; left or right comes from side (-1 or 1). That is
  // why the left arm's -150 is raised just like the right arm's 150.
  const float a = std::fabs(degrees);
  // The hand at the far end of the arm.
  PlaceHand(arm, a < 45    ? engine::Vector2(0.5f, 0)
                 : a < 115 ? engine::Vector2(side > 0 ? 1.0f : 0.0f, 0.5f)
                           : engine::Vector2(0.5f, 1));
  if (a < 45) {
    rect->SetPivot(engine::Vector2(0.5f, 1));
    rect->SetSizeDelta(engine::Vector2(30, 120));
    // The hanging arm drifts outward as it turns: the right arm at 30 degrees stands at 16 + 9 =
    // 25.
    rect->SetAnchoredPosition(engine::Vector2(side * 16 + side * a * 0.3f, -6));
  } else if (a < 115) {
    // The pivot is on the body's side, so the 90 pixel arm reaches outward.
    rect->SetPivot(engine::Vector2(side > 0 ? 0.0f : 1.0f, 0.5f));
    rect->SetSizeDelta(engine::Vector2(90, 30));
    rect->SetAnchoredPosition(engine::Vector2(0, -20 + (a - 90) * 0.4f));
  } else {
    rect->SetPivot(engine::Vector2(0.5f, 0));
    rect->SetSizeDelta(engine::Vector2(30, 120));
    rect->SetAnchoredPosition(engine::Vector2(side * 16 + (a - 130) * 0.8f, -6));
  }
}

// Sets the position outright and adds nothing to the old one, so callers pass the full offset,
// such as the head's resting height of 8.
void Shift(engine::Transform* t, float x, float y) {
  if (engine::ui::RectTransform* rect = RectOf(t)) rect->SetAnchoredPosition(engine::Vector2(x, y));
}

}  // namespace

const std::vector<TutorialCharacter::Animation>& TutorialCharacter::Animations() {
  static const std::vector<Animation> all = {
      {"Idle", 2.0f}, {"Wave", 1.2f}, {"Point", 1.0f}, {"Cheer", 1.4f}, {"Explain", 1.6f}};
  return all;
}

std::optional<float> TutorialCharacter::AnimationLength(std::string_view name) {
  for (const auto& a : Animations())
    if (name == a.name) return a.length;
  return std::nullopt;
}

bool TutorialCharacter::SetAnimation(std::string_view name, bool loop) {
  const std::optional<float> length = AnimationLength(name);
  if (!length) {
    engine::Debug::LogError(engine::LogTag{"TutorialCharacter"}, "no animation named " + std::string(name));
    // Without this the previous animation would go on playing after the failed call.
    ClearTracks();
    return false;
  }
  _animation = std::string(name);
  _length = *length;
  _loop = loop;
  _time = 0;
  Apply();
  return true;
}

void TutorialCharacter::SetTrackTime(float seconds) {
  if (_animation.empty()) return;
  // A loop wraps, so 1.5 s of a 1.2 s animation is 0.3 s. Otherwise the time is held at exactly
  // _length, which is the value IsComplete waits for. _length is above 0 here, because a name is
  // set only together with a length from the table.
  _time = _loop ? std::fmod(std::max(0.0f, seconds), _length) : std::clamp(seconds, 0.0f, _length);
  Apply();
}

void TutorialCharacter::ClearTracks() {
  _animation.clear();
  _length = 0;
  _time = 0;
  SetToSetupPose();
}

// Leaves the track alone: if an animation is still running, the next Update poses over this.
void TutorialCharacter::SetToSetupPose() {
  Shift(body.Get(), 0, 0);
  Shift(head.Get(), 0, 8);
  PoseArm(leftArm.Get(), 0, -1);
  PoseArm(rightArm.Get(), 0, 1);
  _rightArmAngle = 0;
}

bool TutorialCharacter::IsComplete() const { return !_animation.empty() && !_loop && _time >= _length; }

void TutorialCharacter::Update() {
  // A finished animation keeps its last pose until another is set.
  if (_animation.empty() || IsComplete()) return;
  SetTrackTime(_time + engine::Time::UnscaledDeltaTime());
}

void TutorialCharacter::Apply() {
  const Pose pose = _animation.empty() ? Pose{} : PoseOf(_animation, _length > 0 ? _time / _length : 1.0f);
  // Lean and tilt are shown as sideways shifts: a lean of -6 moves the body 12 pixels to the left.
  Shift(body.Get(), pose.bodyLean * 2, pose.bodyRise);
  Shift(head.Get(), pose.headTilt * 1.5f, 8);
  PoseArm(leftArm.Get(), pose.leftArm, -1);
  PoseArm(rightArm.Get(), pose.rightArm, 1);
  _rightArmAngle = pose.rightArm;
}

}  // namespace ui::tutorial_popups

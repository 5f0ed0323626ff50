#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_name.h"

namespace ui::tutorial_popups {

// A stand-in for the tutorial character: four blocks (body, head, two arms) posed by named
// animations of fixed lengths on one track, on unscaled time, so it moves while the race is
// frozen at time scale 0.
class TutorialCharacter final : public engine::Component {
 public:
  ENGINE_CLONEABLE(TutorialCharacter)

  struct Animation {
    const char* name;
    float length;  // seconds
  };
  // Every animation the character knows.
  static const std::vector<Animation>& Animations();
  // The animation's length, or none for a name it does not know.
  static std::optional<float> AnimationLength(std::string_view name);

  // Plays the animation from its start; false (logged) for an unknown name, which leaves the
  // character in its setup pose.
  bool SetAnimation(std::string_view name, bool loop);
  // Moves the track to a time of its animation (to its end at most, unless it loops).
  void SetTrackTime(float seconds);
  // No animation: the setup pose.
  void ClearTracks();
  void SetToSetupPose();

  [[nodiscard]] const std::string& CurrentAnimation() const { return _animation; }
  [[nodiscard]] float TrackTime() const { return _time; }
  // True once an animation that does not loop has reached its end.
  [[nodiscard]] bool IsComplete() const;
  // The arm's rotation (degrees about the screen's normal) now, for tests.
  [[nodiscard]] float RightArmAngle() const { return _rightArmAngle; }

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("body", body);
    v("head", head);
    v("leftArm", leftArm);
    v("rightArm", rightArm);
  }

  engine::Ref<engine::Transform> body;
  engine::Ref<engine::Transform> head;
  engine::Ref<engine::Transform> leftArm;
  engine::Ref<engine::Transform> rightArm;

 protected:
  void Update() override;

 private:
  void Apply();

  std::string _animation;
  float _length = 0;
  float _time = 0;
  bool _loop = false;
  float _rightArmAngle = 0;
};

}  // namespace ui::tutorial_popups

ENGINE_TYPE_NAME(ui::tutorial_popups::TutorialCharacter, "UI.TutorialPopups.TutorialCharacter");

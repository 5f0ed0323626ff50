#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/object_ref_json.h"

#include "engine/camera/camera_state.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"

namespace engine {
class Transform;
}

namespace engine::camera {

class VirtualCamera;

// The steps of a virtual camera's update, in order. Extensions hear after each one.
enum class PipelineStage : std::uint8_t { Body, Aim, Noise, Finalize };

// How the body places the camera.
enum class BodyMode : std::uint8_t {
  None,    // stays where its transform is (timelines, forced positions)
  Follow,  // the follow target's position plus the offset turned by the target's rotation
};

// How the aim turns the camera.
enum class AimMode : std::uint8_t {
  None,    // keeps its transform's rotation
  LookAt,  // looks at the look-at target's position plus the offset, with world up
};

// A component beside a virtual camera that adjusts the state being built after each stage.
class VirtualCameraExtension : public Component {
 public:
  // The virtual camera on the same object, or none.
  [[nodiscard]] VirtualCamera* GetVirtualCamera() const;

  // Called after each stage of the owning camera's update, with the frame's delta of the brain.
  virtual void PostPipelineStageCallback(VirtualCamera& vcam, PipelineStage stage, CameraState& state,
                                         float deltaTime) {
    (void)vcam, (void)stage, (void)state, (void)deltaTime;
  }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// A camera the brain can show: a pose and a lens made by its pipeline each frame. Among the
// enabled ones, the highest priority is shown (a disabled priority counts as 0; ties go to the
// most recently enabled). Its transform holds the raw pose of the last update.
class VirtualCamera : public Component {
 public:
  VirtualCamera() = default;
  // A copy (Instantiate) keeps the settings and starts with no history of its own.
  VirtualCamera(const VirtualCamera& other);
  [[nodiscard]] std::unique_ptr<Component> Clone() const override { return std::make_unique<VirtualCamera>(*this); }
  void RemapReferences(const ObjectMap& map) override {
    map.Remap(_follow);
    map.Remap(_lookAt);
  }

  // Content form (scenes and prefabs); targets are paths inside the same file.
  template <class V>
  void VisitFields(V& v) {
    v("_priority", _priority);
    v("_priorityEnabled", _priorityEnabled);
    v("_follow", _follow);
    v("_lookAt", _lookAt);
    v("_body", _body);
    v("_followOffset", _followOffset);
    v("_aim", _aim);
    v("_lookAtOffset", _lookAtOffset);
    v("_lens", _lens);
    v("_cutIn", _cutIn);
  }

  [[nodiscard]] int Priority() const { return _priorityEnabled ? _priority : 0; }
  // The stored value, whether or not the priority is enabled.
  [[nodiscard]] int PriorityValue() const { return _priority; }
  // Setting a value enables the priority.
  void SetPriority(int priority) {
    _priority = priority;
    _priorityEnabled = true;
  }
  [[nodiscard]] bool IsPriorityEnabled() const { return _priorityEnabled; }
  void SetPriorityEnabled(bool enabled) { _priorityEnabled = enabled; }

  // The target the body follows (none: the body does nothing).
  [[nodiscard]] Transform* Follow() const { return _follow.Get(); }
  void SetFollow(Transform* target) { _follow = Ref<Transform>(target); }
  // The target the aim looks at: its own when set, else the follow target.
  [[nodiscard]] Transform* LookAt() const;
  void SetLookAt(Transform* target) { _lookAt = Ref<Transform>(target); }

  [[nodiscard]] BodyMode Body() const { return _body; }
  void SetBody(BodyMode mode) { _body = mode; }
  // In the follow target's local space.
  [[nodiscard]] const Vector3& FollowOffset() const { return _followOffset; }
  void SetFollowOffset(const Vector3& offset) { _followOffset = offset; }
  [[nodiscard]] AimMode Aim() const { return _aim; }
  void SetAim(AimMode mode) { _aim = mode; }
  // In world space, added to the look-at target's position.
  [[nodiscard]] const Vector3& LookAtOffset() const { return _lookAtOffset; }
  void SetLookAtOffset(const Vector3& offset) { _lookAtOffset = offset; }

  // The brain cuts to this camera instead of blending in (a shot that must not open with the
  // last camera's picture).
  [[nodiscard]] bool CutsIn() const { return _cutIn; }
  void SetCutIn(bool cut) { _cutIn = cut; }
  [[nodiscard]] LensSettings& Lens() { return _lens; }
  [[nodiscard]] const LensSettings& Lens() const { return _lens; }
  void SetLens(const LensSettings& lens) { _lens = lens; }

  // Puts the camera at a pose now; the next update starts from it.
  void ForceCameraPosition(const Vector3& position, const Quaternion& rotation);

  // The state of the last update (or of the forced pose).
  [[nodiscard]] const CameraState& State() const { return _state; }
  // Runs the pipeline once: body, aim, noise, finalize, extensions after each stage.
  void UpdateCameraState(const Vector3& worldUp, float deltaTime);

  // Order of the last enable, for ties in priority.
  [[nodiscard]] std::uint64_t ActivationSequence() const { return _activationSequence; }
  // Frame of the last update (several brains share one update per frame).
  [[nodiscard]] std::int64_t LastUpdateFrame() const { return _lastUpdateFrame; }
  void MarkUpdated(std::int64_t frame) { _lastUpdateFrame = frame; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  void RunExtensions(PipelineStage stage, float deltaTime);

  // Gathered once per update; kept to spare the allocation each frame.
  std::vector<VirtualCameraExtension*> _extensions;

  int _priority = 0;
  bool _priorityEnabled = false;
  Ref<Transform> _follow;
  Ref<Transform> _lookAt;
  BodyMode _body = BodyMode::None;
  AimMode _aim = AimMode::None;
  Vector3 _followOffset{0, 0, 0};
  Vector3 _lookAtOffset{0, 0, 0};
  LensSettings _lens;
  bool _cutIn = false;
  CameraState _state;
  std::uint64_t _activationSequence = 0;
  std::int64_t _lastUpdateFrame = -1;
};

}  // namespace engine::camera

ENGINE_TYPE_NAME(engine::camera::VirtualCamera, "Engine.Camera.VirtualCamera");
ENGINE_TYPE_NAME(engine::camera::VirtualCameraExtension, "Engine.Camera.VirtualCameraExtension");

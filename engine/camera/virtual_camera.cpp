/*
 * Computes a virtual camera's pose and keeps it in _state. An update starts from the object's own
 * transform and lens, then runs Body, Aim, Noise and Finalize in that order, calling the
 * extensions at each stage so they can alter what the next one reads. Enabling enters the camera
 * in the world's CameraRig and disabling takes it out.
 */
#include "engine/camera/virtual_camera.h"

#include <vector>

#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_rig.h"
#include "engine/camera/orbital_follow.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::camera {

VirtualCamera* VirtualCameraExtension::GetVirtualCamera() const { return GetComponent<VirtualCamera>(); }

// Copies the settings and leaves the running state out, so a copy gets its own place in the rig
// when enabled. A new setting must be added here by hand.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Component(other),
      _priority(other._priority),
      _priorityEnabled(other._priorityEnabled),
      _follow(other._follow),
      _lookAt(other._lookAt),
      _body(other._body),
      _aim(other._aim),
      _followOffset(other._followOffset),
      _lookAtOffset(other._lookAtOffset),
      _lens(other._lens),
      _cutIn(other._cutIn) {}

Transform* VirtualCamera::LookAt() const {
  if (Transform* t = _lookAt.Get()) return t;
  return _follow.Get();
}

void VirtualCamera::ForceCameraPosition(const Vector3& position, const Quaternion& rotation) {
  GetTransform()->SetPositionAndRotation(position, rotation);
  // The next update reads the transform; the state is set too, for readers before then.
  _state.rawPosition = position;
  _state.rawOrientation = rotation;
  _state.positionCorrection = Vector3(0);
  _state.orientationCorrection = Quat::Identity();
}

void VirtualCamera::UpdateCameraState(const Vector3& worldUp, float deltaTime) {
  Transform* self = GetTransform();
  CameraState state;
  state.lens = _lens;
  state.referenceUp = worldUp;
  state.rawPosition = self->Position();
  state.rawOrientation = self->Rotation();
  _state = state;
  _extensions.clear();
  GetComponents(_extensions);

  // Body.
  if (Transform* follow = _follow.Get()) {
    auto* orbit = GetComponent<OrbitalFollow>();
    if (orbit && orbit->IsEnabled()) {
      const Quaternion around = Quat::Euler(orbit->VerticalAxisValue(), orbit->HorizontalAxisValue(), 0.0f);
      // Turns about the world's axes, whatever way the target faces: pitch 0, yaw -180 and radius
      // 4 put the camera 4 m along +Z.
      _state.rawPosition = follow->Position() + around * Vector3(0, 0, -orbit->Radius());
    } else if (_body == BodyMode::Follow) {
      _state.rawPosition = follow->Position() + follow->Rotation() * _followOffset;
    }
  }
  RunExtensions(PipelineStage::Body, deltaTime);

  // Aim.
  if (_aim == AimMode::LookAt) {
    if (Transform* target = LookAt()) {
      // Measured from the position the Body stage and its extensions left, so this cannot run
      // earlier.
      const Vector3 dir = target->Position() + _lookAtOffset - _state.rawPosition;
      // Closer than about 0.01 mm there is no usable direction to look in, so the rotation stays.
      if (Vec3::SqrMagnitude(dir) > 1e-10f) _state.rawOrientation = Quat::LookRotation(dir, _state.referenceUp);
    }
  }
  RunExtensions(PipelineStage::Aim, deltaTime);

  // Noise.
  if (auto* noise = GetComponent<CameraNoise>(); noise && noise->IsEnabled()) noise->Apply(_state, deltaTime);
  RunExtensions(PipelineStage::Noise, deltaTime);

  RunExtensions(PipelineStage::Finalize, deltaTime);
  // Corrections stay out of the transform: written back, they would be read as the raw pose next
  // frame and build up.
  self->SetPositionAndRotation(_state.rawPosition, _state.rawOrientation);
}

void VirtualCamera::RunExtensions(PipelineStage stage, float deltaTime) {
  // An extension may destroy another mid-update; a destroyed one stays alive to the frame's end.
  for (VirtualCameraExtension* e : _extensions)
    if (e->IsActiveAndEnabled() && !e->IsDestroyPending())
      e->PostPipelineStageCallback(*this, stage, _state, deltaTime);
}

void VirtualCamera::OnEnable() {
  CameraRig& rig = World::Current().GetExtension<CameraRig>();
  _activationSequence = rig.NextActivationSequence();
  rig.Add(this);
  // A camera shown before its first update starts from where its object stands.
  if (_lastUpdateFrame < 0) {
    _state.lens = _lens;
    _state.rawPosition = GetTransform()->Position();
    _state.rawOrientation = GetTransform()->Rotation();
  }
}

void VirtualCamera::OnDisable() {
  // With no current world or no rig there is no list to leave.
  if (!World::HasCurrent()) return;
  if (CameraRig* rig = World::Current().FindExtension<CameraRig>()) rig->Remove(this);
}

}  // namespace engine::camera

// The orbital body has no code of its own to pull its object file in, so it registers here.

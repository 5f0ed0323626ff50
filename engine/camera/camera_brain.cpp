/*
 * Picks the virtual camera to show each frame and writes its picture to the engine camera on the
 * same object. ManualUpdate compares the rig's choice with the camera shown before, starts,
 * advances or drops a blend, then updates the cameras involved and mixes their states. The mixed
 * picture is kept in _output, which is also the starting point when a blend is interrupted.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_rig.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::camera {

float BlendDefinition::Weight(float fraction) const {
  if (IsCut()) return 1.0f;
  const float t = Mathf::Clamp01(fraction);
  if (style == BlendStyle::Linear) return t;
  // Smoothstep: slow at both ends and exact at 0, 0.5 and 1. A quarter of the time gives 0.0625 *
  // 2.5, about 0.16 of the new camera.
  return t * t * (3.0f - 2.0f * t);
}

float CameraBrain::BlendWeight() const {
  if (!_blend) return 1.0f;
  // The division relies on time being above zero, which holds because ManualUpdate never stores a
  // blend whose definition is a cut.
  return _blend->definition.Weight(_blend->elapsed / _blend->definition.time);
}

void CameraBrain::OnEnable() { World::Current().GetExtension<CameraRig>().Add(this); }

void CameraBrain::OnDisable() {
  if (!World::HasCurrent()) return;
  if (CameraRig* rig = World::Current().FindExtension<CameraRig>()) rig->Remove(this);
}

void CameraBrain::UpdateCamera(VirtualCamera& vcam, float deltaTime) const {
  const std::int64_t frame = World::Current().GetTime().frameCount;
  // Several brains may show the same virtual camera; it advances once per frame, with the delta
  // time of whichever brain comes first.
  if (vcam.LastUpdateFrame() == frame) return;
  vcam.MarkUpdated(frame);
  vcam.UpdateCameraState(_worldUp, deltaTime);
}

void CameraBrain::ManualUpdate() {
  World& world = World::Current();
  const TimeState& time = world.GetTime();
  const float dt = _ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
  CameraRig& rig = world.GetExtension<CameraRig>();

  VirtualCamera* next = rig.HighestPriorityCamera();
  VirtualCamera* previous = _live.Get();
  // The second condition catches a shown camera that was destroyed with none to replace it: both
  // pointers are null, yet a running blend must still be dropped.
  if (next != previous || (!next && _hadLive)) {
    // Without a camera shown on the last update there is no picture to blend from, so the new one
    // cuts in.
    if (next && _hadLive && !_defaultBlend.IsCut() && !next->CutsIn()) {
      Blend blend;
      if (_blend || !previous) {
        // From the picture on screen now: a blend in progress, or a camera that is gone.
        blend.fromState = _output;
      } else {
        blend.from = Ref<VirtualCamera>(previous);
        blend.fromState = previous->State();
      }
      // The definition is copied, so changing the default later leaves a running blend alone.
      // Elapsed starts at 0, so the first frame still shows the old picture in full.
      blend.definition = _defaultBlend;
      _blend = blend;
    } else {
      _blend.reset();
    }
    _live = Ref<VirtualCamera>(next);
  } else if (_blend) {
    _blend->elapsed += dt;
    // Summed frame times fall a hair short of the whole; a blend still ends on its last frame.
    if (_blend->elapsed >= _blend->definition.time - 1e-5f) _blend.reset();
  }
  _hadLive = next != nullptr;
  if (!next) return;  // nothing to show: the engine camera stays where it is

  UpdateCamera(*next, dt);
  if (_blend) {
    VirtualCamera* from = _blend->from.Get();
    // The outgoing camera keeps moving during the blend while it is enabled. Once it is not, the
    // reference is dropped for good and its last state stands in, even if it is enabled again.
    if (from && from->IsActiveAndEnabled() && !from->IsDestroyPending()) {
      UpdateCamera(*from, dt);
      _blend->fromState = from->State();
    } else {
      _blend->from.Reset();
    }
    _output = CameraState::Lerp(_blend->fromState, next->State(), BlendWeight());
  } else {
    _output = next->State();
  }
  WriteOutput();
}

void CameraBrain::WriteOutput() {
  Camera* camera = GetComponent<Camera>();
  // Without an engine camera on the object the result can still be read through OutputState.
  if (!camera) return;
  camera->GetTransform()->SetPositionAndRotation(_output.FinalPosition(), _output.FinalOrientation());
  camera->SetLens(_output.lens);
}

}  // namespace engine::camera

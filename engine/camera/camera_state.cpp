/*
 * Mixes two camera pictures for a blend, lens and pose alike.
 */
#include "engine/camera/camera_state.h"

namespace engine::camera {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
  LensSettings r;
  r.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
  r.nearClipPlane = Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t);
  r.farClipPlane = Mathf::Lerp(a.farClipPlane, b.farClipPlane, t);
  return r;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  t = Mathf::Clamp01(t);
  CameraState r;
  r.lens = LensSettings::Lerp(a.lens, b.lens, t);
  r.referenceUp = Vec3::Normalized(Vec3::Lerp(a.referenceUp, b.referenceUp, t));
  // Opposite up vectors cancel out halfway: (0, 1, 0) and (0, -1, 0) average to zero, which has no
  // direction, so the target's up is used.
  if (r.referenceUp == Vector3(0)) r.referenceUp = b.referenceUp;
  // Final poses are mixed, so shake is already included. The result's own corrections stay at
  // their neutral defaults, or it would be counted twice.
  r.rawPosition = Vec3::Lerp(a.FinalPosition(), b.FinalPosition(), t);
  r.rawOrientation = Quat::Slerp(a.FinalOrientation(), b.FinalOrientation(), t);
  return r;
}

}  // namespace engine::camera

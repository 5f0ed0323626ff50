/*
 * Projects points between world, viewport and screen space for a perspective camera, and keeps the
 * camera listed in the world's rig while it is enabled. Screen conversions go through viewport
 * space, adding only the offset and size of the camera's rect. Both directions share the same half
 * height and aspect, so they undo each other for points in front of the camera.
 */
#include "engine/camera/camera.h"

#include <cmath>

#include "engine/camera/camera_rig.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::camera {

namespace {
// Keeps projections finite for a point in the camera's own plane.
float SafeDepth(float z) {
  constexpr float kMin = 1e-6f;
  if (std::fabs(z) >= kMin) return z;
  return z < 0 ? -kMin : kMin;
}
}  // namespace

// Searches the rig in the order cameras were enabled. It uses FindExtension, so asking for the
// main camera does not create a rig.
Camera* Camera::Main() {
  if (!World::HasCurrent()) return nullptr;
  CameraRig* rig = World::Current().FindExtension<CameraRig>();
  if (!rig) return nullptr;
  for (Camera* c : rig->Cameras())
    if (c->GetGameObject()->Tag() == MainCameraTag) return c;
  return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
  // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
  if (!(degrees > 0.0f && degrees < 180.0f)) throw ArgumentError("field of view must be between 0 and 180 degrees");
  _lens.fieldOfView = degrees;
}

int Camera::ScreenWidth() const { return Screen::Width(); }
int Camera::ScreenHeight() const { return Screen::Height(); }

float Camera::Aspect() const {
  const float h = PixelHeight();
  // A rect without height falls back to a square aspect, avoiding a division by zero.
  return h > 0.0f ? PixelWidth() / h : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform* t = GetTransform();
  // The inverse rotation brings the offset into camera axes; scale on the transform plays no part.
  const Vector3 local = glm::inverse(t->Rotation()) * (world - t->Position());
  const float z = SafeDepth(local.z);
  const float halfHeight = std::tan(_lens.fieldOfView * 0.5f * Mathf::Deg2Rad);
  // Dividing by depth times half extent maps the view edges to -1 and 1. With a 60 degree field of
  // view the half height is 0.577 per metre of depth, so a point 0.577 up at depth 1 gets ndcY 1
  // and viewport y 1.
  const float ndcX = local.x / (z * halfHeight * Aspect());
  const float ndcY = local.y / (z * halfHeight);
  // The depth is returned unadjusted, so a negative z still tells callers that the point lies
  // behind the camera.
  return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Transform* t = GetTransform();
  const float halfHeight = std::tan(_lens.fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float z = viewport.z;
  // The extents grow with depth, so at z = 0 every viewport point lands on the camera's own
  // position.
  const Vector3 local{(viewport.x * 2.0f - 1.0f) * z * halfHeight * Aspect(),
                      (viewport.y * 2.0f - 1.0f) * z * halfHeight, z};
  return t->Position() + t->Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {_rect.x * static_cast<float>(ScreenWidth()) + v.x * PixelWidth(),
          _rect.y * static_cast<float>(ScreenHeight()) + v.y * PixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const float w = PixelWidth(), h = PixelHeight();
  // An empty rect has no inverse mapping; its points are taken as the viewport's left or bottom
  // edge.
  const Vector3 v{w > 0 ? (screen.x - _rect.x * static_cast<float>(ScreenWidth())) / w : 0.0f,
                  h > 0 ? (screen.y - _rect.y * static_cast<float>(ScreenHeight())) / h : 0.0f, screen.z};
  return ViewportToWorldPoint(v);
}

void Camera::OnEnable() { World::Current().GetExtension<CameraRig>().Add(this); }

void Camera::OnDisable() {
  // The world may already be gone when a camera is disabled, and a missing rig is not created just
  // to remove something from it.
  if (!World::HasCurrent()) return;
  if (CameraRig* rig = World::Current().FindExtension<CameraRig>()) rig->Remove(this);
}

}  // namespace engine::camera

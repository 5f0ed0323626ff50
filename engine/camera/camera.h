#pragma once
#include "engine/core/screen.h"
#include "engine/camera/camera_state.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"

namespace engine::camera {

// A normalised rectangle of the screen: (0, 0, 1, 1) is the whole screen.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

// The size of the current world's screen in pixels: the window's, or a fixed headless one
// (1920 x 1080 until set).
using engine::Screen;  // the screen size lives in the core

// The engine camera that makes the picture: a perspective lens at its transform, looking
// along +Z. Screen points are pixels from the bottom-left of the screen with z the depth in
// metres in front of the camera; viewport points are the same in 0..1 of the camera's rect.
class Camera : public Component {
 public:
  ENGINE_CLONEABLE(Camera)
  // The tag that marks the main camera.
  static constexpr const char* MainCameraTag = "MainCamera";

  // The first enabled camera tagged "MainCamera" in the current world, or none.
  [[nodiscard]] static Camera* Main();

  [[nodiscard]] float FieldOfView() const { return _lens.fieldOfView; }
  void SetFieldOfView(float degrees);
  [[nodiscard]] float NearClipPlane() const { return _lens.nearClipPlane; }
  void SetNearClipPlane(float metres) { _lens.nearClipPlane = metres; }
  [[nodiscard]] float FarClipPlane() const { return _lens.farClipPlane; }
  void SetFarClipPlane(float metres) { _lens.farClipPlane = metres; }
  [[nodiscard]] const LensSettings& Lens() const { return _lens; }
  void SetLens(const LensSettings& lens) { _lens = lens; }

  // The screen this camera draws into, in pixels (the world's screen, see Screen).
  [[nodiscard]] int ScreenWidth() const;
  [[nodiscard]] int ScreenHeight() const;
  // The part of the screen this camera covers.
  void SetRect(const ViewportRect& rect) { _rect = rect; }
  [[nodiscard]] const ViewportRect& Rect() const { return _rect; }
  [[nodiscard]] float PixelWidth() const { return _rect.width * static_cast<float>(ScreenWidth()); }
  [[nodiscard]] float PixelHeight() const { return _rect.height * static_cast<float>(ScreenHeight()); }
  [[nodiscard]] float Aspect() const;

  [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
  [[nodiscard]] Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
  [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;

  // Content form (scenes and prefabs).
  template <class V>
  void VisitFields(V& v) {
    v("_lens", _lens);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  LensSettings _lens;
  ViewportRect _rect;
};

}  // namespace engine::camera

ENGINE_TYPE_NAME(engine::camera::Camera, "Engine.Camera.Camera");

#pragma once
#include "engine/core/math.h"

namespace engine::camera {

// What a lens shows: vertical field of view in degrees and the clip planes in metres.
struct LensSettings {
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  template <class V>
  void VisitFields(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
  }

  // Per field, for blends.
  static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

// The picture a virtual camera asks for, built stage by stage each frame. The raw pose is
// where the body and aim put the camera; the corrections (noise, shakes) ride on top of it
// so they never feed back into the next frame's raw pose.
struct CameraState {
  LensSettings lens;
  Vector3 referenceUp{0, 1, 0};
  Vector3 rawPosition{0, 0, 0};
  Quaternion rawOrientation{1, 0, 0, 0};
  Vector3 positionCorrection{0, 0, 0};
  Quaternion orientationCorrection{1, 0, 0, 0};

  [[nodiscard]] Vector3 CorrectedPosition() const { return rawPosition + positionCorrection; }
  [[nodiscard]] Quaternion CorrectedOrientation() const { return rawOrientation * orientationCorrection; }
  // The pose the screen shows.
  [[nodiscard]] Vector3 FinalPosition() const { return CorrectedPosition(); }
  [[nodiscard]] Quaternion FinalOrientation() const { return CorrectedOrientation(); }

  // A state between two (t = 0 is a, 1 is b) with its corrections folded into the raw pose.
  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine::camera

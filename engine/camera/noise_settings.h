#pragma once
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"

namespace engine::camera {

// One wave of one axis. A constant wave is a cosine; otherwise smooth value noise, so a
// profile can mix a steady sway with an irregular jitter.
struct NoiseParams {
  float frequency = 0.0f;  // cycles per second
  float amplitude = 0.0f;  // peak-to-peak, in metres or degrees
  bool constant = false;

  // Value at a time, shifted by the axis's time offset.
  [[nodiscard]] float GetValueAt(float time, float timeOffset) const;

  template <class V>
  void VisitFields(V& v) {
    v("frequency", frequency);
    v("amplitude", amplitude);
    v("constant", constant);
  }
};

// One layer of a profile: a wave per axis.
struct NoiseChannel {
  NoiseParams x, y, z;

  template <class V>
  void VisitFields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }
};

// A camera noise profile: layers of waves for position (metres, in camera space) and
// orientation (Euler degrees). Content files hold these as data assets.
class NoiseSettings : public assets::DataAsset {
 public:
  std::vector<NoiseChannel> positionNoise;
  std::vector<NoiseChannel> orientationNoise;

  // The sum of the position layers at a time, each axis shifted by its offset.
  [[nodiscard]] Vector3 GetCombinedPositionNoise(float time, const Vector3& timeOffsets = Vector3(0)) const;
  // The sum of the orientation layers, Euler angles in degrees.
  [[nodiscard]] Vector3 GetCombinedOrientationNoise(float time, const Vector3& timeOffsets = Vector3(0)) const;

  template <class V>
  void VisitFields(V& v) {
    v("positionNoise", positionNoise);
    v("orientationNoise", orientationNoise);
  }
};

}  // namespace engine::camera

ENGINE_TYPE_NAME(engine::camera::NoiseSettings, "Engine.Camera.NoiseSettings");

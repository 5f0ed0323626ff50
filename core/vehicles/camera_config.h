#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/not_copied.h"
#include "engine/core/type_name.h"
#include "foundation/scriptable/reference.h"
#include "foundation/scriptable/variable.h"
#include "core/vehicles/vehicle_camera_type.h"

namespace core::vehicles {

// How the vehicle gameplay camera frames one car from one angle (metres, metres per second,
// degrees).
struct CameraConfig {
  float distance = 5.0f;
  engine::Vector3 targetPositionOffset{0.0f, 0.8f, 0.0f};
  float verticalCrashMultiplier = 0.0f;
  float accelerationDistanceIncrease = 0.5f;
  engine::Vector2 baseRotationPitchYaw{14.0f, 0.0f};  // x pitch, y yaw
  engine::Vector2 brakeRotation{6.0f, 0.0f};
  engine::Vector2 accelerationRotation{1.2f, 1.0f};
  float baseFOV = 60.0f;
  float maxFOV = 80.0f;
  float maxFOVSpeedLimit = 70.0f;
  float brakeFOV = 55.0f;
  float shiftingFOVDecrease = 6.0f;
  // Noise profiles of the camera rig, by asset key; empty for none.
  std::string noiseAsset;
  float maxShakeAmplitude = 0.0f;
  float shakeFrequency = 0.0f;
  float maxShakeSpeedLimit = 0.0f;
  float minShakeSpeedLimit = 0.0f;
  std::string crashNoiseAsset;
  float crashShakeRate = 0.0f;
  float crashShakeAmp = 0.0f;
  float crashNoiseDuration = 0.0f;

  template <class V>
  void VisitFields(V& v) {
    v("distance", distance);
    v("targetPositionOffset", targetPositionOffset);
    v("verticalCrashMultiplier", verticalCrashMultiplier);
    v("accelerationDistanceIncrease", accelerationDistanceIncrease);
    v("baseRotationPitchYaw", baseRotationPitchYaw);
    v("brakeRotation", brakeRotation);
    v("accelerationRotation", accelerationRotation);
    v("baseFOV", baseFOV);
    v("maxFOV", maxFOV);
    v("maxFOVSpeedLimit", maxFOVSpeedLimit);
    v("brakeFOV", brakeFOV);
    v("shiftingFOVDecrease", shiftingFOVDecrease);
    v("noiseAsset", noiseAsset);
    v("maxShakeAmplitude", maxShakeAmplitude);
    v("shakeFrequency", shakeFrequency);
    v("maxShakeSpeedLimit", maxShakeSpeedLimit);
    v("minShakeSpeedLimit", minShakeSpeedLimit);
    v("crashNoiseAsset", crashNoiseAsset);
    v("crashShakeRate", crashShakeRate);
    v("crashShakeAmp", crashShakeAmp);
    v("crashNoiseDuration", crashNoiseDuration);
  }
  bool operator==(const CameraConfig&) const = default;
};

// One car's camera set: a config per vehicle camera angle.
class CameraConfigContainer {
 public:
  using ConfigsByType = std::unordered_map<VehicleCameraType, const CameraConfig*>;

  CameraConfig highFOVConfig;
  CameraConfig closeCameraConfig;
  CameraConfig cockpitConfig;
  CameraConfig hoodConfig;

  // The four configs by angle, built on first use.
  [[nodiscard]] const ConfigsByType& GetConfigsByType() const;

  template <class V>
  void VisitFields(V& v) {
    v("highFOVConfig", highFOVConfig);
    v("closeCameraConfig", closeCameraConfig);
    v("cockpitConfig", cockpitConfig);
    v("hoodConfig", hoodConfig);
  }
  void OnAfterDeserialize() { _configsByType->clear(); }
  bool operator==(const CameraConfigContainer& o) const {
    return highFOVConfig == o.highFOVConfig && closeCameraConfig == o.closeCameraConfig &&
           cockpitConfig == o.cockpitConfig && hoodConfig == o.hoodConfig;
  }

 private:
  // Points at this container's own configs, so a copy builds its own on first use.
  mutable engine::NotCopied<ConfigsByType> _configsByType;
};

// A camera set shared by several cars through a variable asset.
class CameraConfigVariable final : public foundation::scriptable::Variable<CameraConfigContainer> {
 public:
  ~CameraConfigVariable() override;
};

// A car's camera set: held in place (constant mode) or shared through a CameraConfigVariable.
class CameraConfigContainerReference : public foundation::scriptable::Reference<CameraConfigContainer> {
 public:
  using Reference::Reference;

  // The config of the angle, or null when the set has none. A reference with nothing to read
  // (variable mode without a variable) logs an error and gives null.
  [[nodiscard]] const CameraConfig* GetCameraConfig(const VehicleCameraType& cameraType) const;
  // Whether the reference has something to read.
  [[nodiscard]] bool HasValue() const { return useConstant || static_cast<bool>(variable); }

 private:
  // For the authoring tools: false in constant mode, else whether a variable is assigned.
  [[nodiscard]] bool HasVariable() const { return !useConstant && static_cast<bool>(variable); }
};

}  // namespace core::vehicles

ENGINE_TYPE_NAME(core::vehicles::CameraConfigVariable, "Core.Vehicles.CameraConfigVariable");

template <>
struct engine::serialization::JsonTraits<core::vehicles::CameraConfigContainerReference>
    : engine::serialization::JsonTraits<foundation::scriptable::Reference<core::vehicles::CameraConfigContainer>> {};

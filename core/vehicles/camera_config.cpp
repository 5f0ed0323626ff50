#include "core/vehicles/camera_config.h"

#include "engine/core/log.h"

namespace core::vehicles {

CameraConfigContainer::CameraConfigContainer(const CameraConfigContainer& other)
    : highFOVConfig(other.highFOVConfig),
      closeCameraConfig(other.closeCameraConfig),
      cockpitConfig(other.cockpitConfig),
      hoodConfig(other.hoodConfig) {}

CameraConfigContainer& CameraConfigContainer::operator=(const CameraConfigContainer& other) {
  highFOVConfig = other.highFOVConfig;
  closeCameraConfig = other.closeCameraConfig;
  cockpitConfig = other.cockpitConfig;
  hoodConfig = other.hoodConfig;
  _configsByType.reset();
  return *this;
}

const CameraConfigContainer::ConfigsByType& CameraConfigContainer::GetConfigsByType() const {
  if (!_configsByType) {
    auto table = std::make_unique<ConfigsByType>();
    (*table)[VehicleCameraType::HighFOVCamera] = &highFOVConfig;
    (*table)[VehicleCameraType::CloseCamera] = &closeCameraConfig;
    (*table)[VehicleCameraType::CockpitCamera] = &cockpitConfig;
    (*table)[VehicleCameraType::HoodCamera] = &hoodConfig;
    _configsByType = std::move(table);
  }
  return *_configsByType;
}

CameraConfigVariable::~CameraConfigVariable() = default;

const CameraConfig* CameraConfigContainerReference::GetCameraConfig(const VehicleCameraType& cameraType) const {
  if (!HasValue()) {
    engine::Debug::LogError("[CameraConfigContainerReference] the car has no camera set (no variable assigned)");
    return nullptr;
  }
  const auto& table = Value().GetConfigsByType();
  auto it = table.find(cameraType);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace core::vehicles

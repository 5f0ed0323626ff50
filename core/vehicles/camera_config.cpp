/*
 * Finds a car's camera config by angle, through a table each container fills on first use.
 */
#include "core/vehicles/camera_config.h"

#include "engine/core/log.h"

namespace core::vehicles {

// The table points at this container's own members, so its pointers must not be kept longer than
// the container.
const CameraConfigContainer::ConfigsByType& CameraConfigContainer::GetConfigsByType() const {
  if (_configsByType->empty()) {
    ConfigsByType& table = *_configsByType;
    table[VehicleCameraType::HighFOVCamera] = &highFOVConfig;
    table[VehicleCameraType::CloseCamera] = &closeCameraConfig;
    table[VehicleCameraType::CockpitCamera] = &cockpitConfig;
    table[VehicleCameraType::HoodCamera] = &hoodConfig;
  }
  return *_configsByType;
}

CameraConfigVariable::~CameraConfigVariable() = default;

const CameraConfig* CameraConfigContainerReference::GetCameraConfig(const VehicleCameraType& cameraType) const {
  if (!HasValue()) {
    engine::Debug::LogError(engine::LogTag{"CameraConfigContainerReference"},
                            "the car has no camera set (no variable assigned)");
    return nullptr;
  }
  const auto& table = Value().GetConfigsByType();
  auto it = table.find(cameraType);
  // An angle missing from the table gives null without a log entry, unlike a missing variable.
  return it == table.end() ? nullptr : it->second;
}

}  // namespace core::vehicles

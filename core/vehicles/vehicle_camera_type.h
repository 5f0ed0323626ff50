#pragma once
#include "foundation/utilities/enhanced_enum.h"

namespace core::vehicles {

// The kinds of game camera the camera service switches between. Declared beside the car
// catalogue because each car's camera set is keyed by the vehicle camera angles.
class GameCameraType : public foundation::utilities::EnhancedEnum {
 public:
  GameCameraType() = default;
  GameCameraType(const EnhancedEnum& other) : EnhancedEnum(other) {}  // NOLINT: a copy of any smart enum

  static const GameCameraType VehicleCameraType;
  static const GameCameraType RaceStartCameraType;
  static const GameCameraType RaceEndCameraType;
  static const GameCameraType GarageCamera;  // same number as RaceEndCameraType, another value

 protected:
  GameCameraType(std::int32_t value, const char* name, const char* category) : EnhancedEnum(value, name, category) {}
};

// The angles of the vehicle gameplay camera.
class VehicleCameraType : public GameCameraType {
 public:
  VehicleCameraType() = default;
  VehicleCameraType(const EnhancedEnum& other) : GameCameraType(other) {}  // NOLINT

  static const VehicleCameraType HighFOVCamera;
  static const VehicleCameraType CloseCamera;
  static const VehicleCameraType CockpitCamera;
  static const VehicleCameraType HoodCamera;

 private:
  VehicleCameraType(std::int32_t value, const char* name) : GameCameraType(value, name, "VehicleCameraType") {}
};

inline const GameCameraType GameCameraType::VehicleCameraType{1, "VehicleCameraType", "GameCameraType"};
inline const GameCameraType GameCameraType::RaceStartCameraType{2, "RaceStartCameraType", "GameCameraType"};
inline const GameCameraType GameCameraType::RaceEndCameraType{3, "RaceEndCameraType", "GameCameraType"};
inline const GameCameraType GameCameraType::GarageCamera{3, "GarageCamera", "GameCameraType"};

inline const VehicleCameraType VehicleCameraType::HighFOVCamera{1, "HighFOVCamera"};
inline const VehicleCameraType VehicleCameraType::CloseCamera{2, "CloseCamera"};
inline const VehicleCameraType VehicleCameraType::CockpitCamera{3, "CockpitCamera"};
inline const VehicleCameraType VehicleCameraType::HoodCamera{4, "HoodCamera"};

}  // namespace core::vehicles

#pragma once
#include "core/vehicles/vehicle_camera_type.h"

namespace vehicle::cameras {

using core::vehicles::GameCameraType;

// The sub types handed to race cameras; a race camera picks its shot by the sub type's name.
class RaceCameraType : public GameCameraType {
 public:
  RaceCameraType() = default;
  RaceCameraType(const EnhancedEnum& other) : GameCameraType(other) {}  // NOLINT: a copy of any smart enum

  static const RaceCameraType RaceStart1V1Mp;
  static const RaceCameraType RaceStart1V3Mp;
  static const RaceCameraType RaceStart;
  static const RaceCameraType RaceEnd;
  static const RaceCameraType RaceStartWithAI;

 private:
  RaceCameraType(std::int32_t value, const char* name, const char* category) : GameCameraType(value, name, category) {}
};

inline const RaceCameraType RaceCameraType::RaceStart1V1Mp{1, "RaceStart1V1Mp", "RaceStartCameraType"};
inline const RaceCameraType RaceCameraType::RaceStart1V3Mp{2, "RaceStart1V3Mp", "RaceStartCameraType"};
inline const RaceCameraType RaceCameraType::RaceStart{3, "RaceStart", "RaceCameraType"};
inline const RaceCameraType RaceCameraType::RaceEnd{4, "RaceEnd", "RaceCameraType"};
inline const RaceCameraType RaceCameraType::RaceStartWithAI{5, "RaceStartWithAI", "RaceCameraType"};

}  // namespace vehicle::cameras

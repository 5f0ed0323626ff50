/*
 * Enters the camera components in the engine's shared TypeRegistry so that content can name them
 * by type. A new component that content refers to has to be added to one of these lists.
 */
#include "vehicle/cameras/types.h"

#include "engine/serialization/type_registry.h"
#include "vehicle/cameras/injectable_game_camera.h"
#include "vehicle/cameras/race_cameras.h"
#include "vehicle/cameras/scene_camera_components.h"
#include "vehicle/cameras/vehicle_follow_camera.h"

namespace vehicle::cameras {

void RegisterCamerasTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<GarageCamera>();
  engine::serialization::TypeRegistry::Instance().RegisterAll<VehicleFollowCamera>();
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<RaceStartCamera, RaceEndCamera, VirtualCameraBehaviour, MainCameraBehaviour, PostProcessSelector>();
}

}  // namespace vehicle::cameras

#include "vehicle/cameras/types.h"

#include "engine/serialization/type_registry.h"
#include "vehicle/cameras/injectable_game_camera.h"

namespace vehicle::cameras {

void RegisterCamerasTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<GarageCamera>(); }

}  // namespace vehicle::cameras

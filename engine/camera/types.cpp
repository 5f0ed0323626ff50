/*
 * Enters the camera classes in the shared type registry, so that content can build them from their
 * names.
 */
#include "engine/camera/types.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/noise_settings.h"
#include "engine/camera/orbital_follow.h"
#include "engine/camera/playable_director.h"
#include "engine/camera/virtual_camera.h"
#include "engine/serialization/type_registry.h"

namespace engine::camera {

void RegisterCameraTypes() {
  // A new class that content names must be added here.
  serialization::TypeRegistry::Instance()
      .RegisterAll<Camera, CameraBrain, CameraNoise, NoiseSettings, VirtualCamera, OrbitalFollow, PlayableDirector>();
}

}  // namespace engine::camera

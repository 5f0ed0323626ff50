/*
 * Runs the registration function of each engine library in turn; where classes share a short name,
 * TypeRegistry leaves it with the one added first, so call order can matter.
 */
#include "engine/startup/types.h"

#include "engine/animation/animator.h"
#include "engine/audio/types.h"
#include "engine/camera/types.h"
#include "engine/physics/types.h"
#include "engine/render/types.h"
#include "engine/ui/types.h"
#include "engine/vehiclekit/types.h"

namespace engine {

void RegisterEngineTypes() {
  camera::RegisterCameraTypes();
  physics::RegisterPhysicsTypes();
  render::RegisterRenderTypes();
  ui::RegisterUiTypes();
  audio::RegisterAudioTypes();
  vehiclekit::RegisterVehicleKitTypes();
  animation::RegisterAnimationTypes();
}

}  // namespace engine

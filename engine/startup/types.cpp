#include "engine/startup/types.h"

#include "engine/camera/types.h"
#include "engine/physics/types.h"
#include "engine/ui/types.h"

namespace engine {

void RegisterEngineTypes() {
  camera::RegisterCameraTypes();
  physics::RegisterPhysicsTypes();
  ui::RegisterUiTypes();
}

}  // namespace engine

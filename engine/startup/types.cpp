#include "engine/startup/types.h"

#include "engine/camera/types.h"
#include "engine/physics/types.h"
#include "engine/render/types.h"
#include "engine/ui/types.h"

namespace engine {

void RegisterEngineTypes() {
  camera::RegisterCameraTypes();
  physics::RegisterPhysicsTypes();
  render::RegisterRenderTypes();
  ui::RegisterUiTypes();
}

}  // namespace engine

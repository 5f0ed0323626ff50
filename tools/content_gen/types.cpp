#include "tools/content_gen/types.h"

#include "core/level/types.h"
#include "devtools/economy/types.h"
#include "engine/audio/types.h"
#include "engine/physics/types.h"
#include "engine/render/types.h"
#include "engine/vehiclekit/types.h"
#include "tutorial/data/types.h"

namespace tools::content_gen {

void RegisterContentTypes() {
  engine::physics::RegisterPhysicsTypes();
  engine::render::RegisterRenderTypes();
  engine::audio::RegisterAudioTypes();
  engine::vehiclekit::RegisterVehicleKitTypes();
  core::level::RegisterLevelTypes();
  devtools::economy::RegisterEconomyTypes();
  tutorial::data::RegisterTutorialDataTypes();
}

}  // namespace tools::content_gen

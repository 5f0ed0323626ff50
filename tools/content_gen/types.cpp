/*
 * Calls the registration function of each module in turn, then puts three remaining types into the
 * shared registry directly.
 */
#include "tools/content_gen/types.h"

#include "core/level/types.h"
#include "devtools/economy/types.h"
#include "engine/audio/types.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/physics/types.h"
#include "engine/render/types.h"
#include "engine/serialization/type_registry.h"
#include "engine/ui/event_system.h"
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
  // Still registered by their own files; named here so that their object files are linked.
  auto& registry = engine::serialization::TypeRegistry::Instance();
  // Register is instantiated here for each class, so the headers above must give the full types;
  // another class without a module function needs both an include and a line here.
  registry.Register<engine::camera::Camera>();
  registry.Register<engine::camera::CameraBrain>();
  registry.Register<engine::ui::EventSystem>();
}

}  // namespace tools::content_gen

/*
 * Registers the start-up types with the type registry, together with the additive scene holder
 * from the scenes part. It has to run before content that names these types, such as the start
 * scene, is loaded.
 */
#include "core/startup/types.h"

#include "core/scenes/types.h"
#include "core/startup/core_holders.h"
#include "core/startup/game_scopes.h"
#include "core/startup/game_starter_behaviour.h"
#include "engine/serialization/type_registry.h"

namespace core::startup {

void RegisterStartupTypes() {
  core::scenes::RegisterScenesTypes();
  auto& registry = engine::serialization::TypeRegistry::Instance();
  registry.Register<MainLifetimeScope>();
  registry.Register<MainMenuLifetimeScope>();
  registry.Register<LevelLifetimeScope>();
  registry.Register<GameStarterBehaviour>();
  registry.Register<ApplicationPauseStatusChecker>();
  registry.Register<RenderPipelineSettingsHolder>();
}

}  // namespace core::startup

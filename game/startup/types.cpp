/*
 * Puts the start-up scopes and components into the process-wide type registry, after the core
 * scene types have been added by their own function.
 */
#include "game/startup/types.h"

#include "core/scenes/types.h"
#include "game/startup/core_holders.h"
#include "game/startup/game_scopes.h"
#include "game/startup/game_starter_behaviour.h"
#include "engine/serialization/type_registry.h"

namespace game::startup {

void RegisterStartupTypes() {
  core::scenes::RegisterScenesTypes();
  // Held by reference, so the registrations below land in the shared instance.
  auto& registry = engine::serialization::TypeRegistry::Instance();
  registry.Register<MainLifetimeScope>();
  registry.Register<MainMenuLifetimeScope>();
  registry.Register<LevelLifetimeScope>();
  registry.Register<GameStarterBehaviour>();
  registry.Register<ApplicationPauseStatusChecker>();
  registry.Register<RenderPipelineSettingsHolder>();
}

}  // namespace game::startup

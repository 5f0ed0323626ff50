/*
 * Registers the config asset and the two message receivers with the type registry, so content can
 * name them in a "$type" field.
 */
#include "services/native/types.h"

#include "engine/serialization/type_registry.h"
#include "services/native/google_play_games_config.h"
#include "services/native/google_play_games_manager_bridge.h"
#include "services/native/native_callbacks.h"

namespace services::native {

void RegisterNativeTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<GooglePlayGamesConfig, NativeCallbacks, GooglePlayGamesManagerBridge>();
}

}  // namespace services::native

/*
 * Adds PrototypeGameEconomyData to the shared TypeRegistry instance; repeated calls rely on
 * Register accepting the same type again.
 */
#include "core/economy/types.h"

#include "core/economy/prototype_game_economy_data.h"
#include "engine/serialization/type_registry.h"

namespace core::economy {

void RegisterEconomyTypes() { engine::serialization::TypeRegistry::Instance().Register<PrototypeGameEconomyData>(); }

}  // namespace core::economy

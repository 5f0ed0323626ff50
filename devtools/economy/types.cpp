/*
 * Hands PrototypeGameEconomyData to the shared type registry when called; nothing here registers
 * it during static initialisation.
 */
#include "devtools/economy/types.h"

#include "devtools/economy/prototype_game_economy_data.h"
#include "engine/serialization/type_registry.h"

namespace devtools::economy {

void RegisterEconomyTypes() { engine::serialization::TypeRegistry::Instance().Register<PrototypeGameEconomyData>(); }

}  // namespace devtools::economy

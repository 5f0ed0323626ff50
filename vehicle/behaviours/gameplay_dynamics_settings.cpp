/*
 * Gives readers the loaded asset's values, or one shared set of defaults when there is none.
 */
#include "vehicle/behaviours/gameplay_dynamics_settings.h"

namespace vehicle::behaviours {

const GameplayDynamicsValues& GameplayDynamicsSettings::Values() {
  if (const GameplayDynamicsSettings* asset = Instance()) return *asset;
  static const GameplayDynamicsValues defaults;
  return defaults;
}

}  // namespace vehicle::behaviours

/*
 * While switched on, copies the current race's speed and gear to two texts each frame, and leaves
 * them as they are when there is no race or player vehicle.
 */
#include "ui/hud/level_vehicle_speed_panel.h"

#include <cmath>

#include "ui/hud/race_hud.h"
#include "ui/text/no_alloc_text_setter.h"

namespace ui::hud {

void LevelVehicleSpeedPanel::UpdateReadout() {
  if (!_isUpdating) return;
  IRaceHud* race = IRaceHud::Current();
  if (!race || !race->HasPlayerVehicle()) return;
  const float speed = std::abs(race->PlayerSpeedKmh());
  // The cast drops the fraction: 99.9 shows as 99.
  ui::text::NoAllocTextSetter::WriteThreeDigits(speedCounterText.Get(), static_cast<int>(speed), _speedBuffer);
  ui::text::NoAllocTextSetter::SetGear(gearCounterText.Get(), race->PlayerGear(), _gearBuffer);
}

}  // namespace ui::hud

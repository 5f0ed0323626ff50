#pragma once

namespace engine {
class Transform;
}

namespace ui::garage {

class GarageVehicleSelectorScreen;

// Builds the garage's screen (arrows, the car's name and statistics, price or "owned", buy,
// select and play buttons; the coins are the main menu screen's, beside it) on a canvas of its own under `parent`
// (none: a root) and returns its selector, wired to every part.
GarageVehicleSelectorScreen* BuildGarageScreen(engine::Transform* parent = nullptr);

}  // namespace ui::garage

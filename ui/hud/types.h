#pragma once

namespace ui::hud {

// Registers the race screens with the type registry.
void RegisterHudTypes();

}  // namespace ui::hud

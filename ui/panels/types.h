#pragma once

namespace ui::panels {

// Registers the panels' component types by name.
void RegisterPanelsTypes();

}  // namespace ui::panels

#pragma once

namespace ui::popups {

// Registers the popup classes with the type registry.
void RegisterPopupsTypes();

}  // namespace ui::popups

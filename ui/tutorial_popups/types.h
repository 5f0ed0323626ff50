#pragma once

namespace ui::tutorial_popups {

// Registers the tutorial popups, their character and their step references with the type registry.
void RegisterTutorialPopupsTypes();

}  // namespace ui::tutorial_popups

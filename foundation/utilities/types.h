#pragma once

namespace foundation::utilities {

// Makes object trees built from content (prefabs, scenes) fill their declared child
// references before their first callback; safe to call more than once.
void RegisterUtilitiesTypes();

}  // namespace foundation::utilities

#pragma once

namespace traffic::movement {

// Registers the road movement component; safe to call more than once.
void RegisterMovementTypes();

}  // namespace traffic::movement

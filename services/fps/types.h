#pragma once

namespace services::fps {

// Registers the frame-rate tracker so a scene can name it (idempotent).
void RegisterFpsTypes();

}  // namespace services::fps

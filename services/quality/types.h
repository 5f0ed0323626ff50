#pragma once

namespace services::quality {

// Registers the quality package's data assets with the type registry (idempotent).
void RegisterQualityTypes();

}  // namespace services::quality

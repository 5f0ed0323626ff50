#pragma once

namespace engine::indicators {
// Registers the indicator components (idempotent).
void RegisterIndicatorsTypes();
}  // namespace engine::indicators

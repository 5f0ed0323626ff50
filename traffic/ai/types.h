#pragma once

namespace traffic::ai {
// Registers the computer drivers' content types (idempotent).
void RegisterAITypes();
}  // namespace traffic::ai

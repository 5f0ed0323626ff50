#pragma once

namespace engine::ui {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterUiTypes();

}  // namespace engine::ui

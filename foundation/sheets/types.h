#pragma once

namespace foundation::sheets {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterSheetsTypes();

}  // namespace foundation::sheets

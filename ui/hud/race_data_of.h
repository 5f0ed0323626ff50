#pragma once

#include <any>

#include "core/level/level_data.h"
#include "ui/screens/screen_base.h"

namespace ui::hud {

// The race data a level screen is opened with, whether the caller passed it const or not.
inline const core::level::LevelRaceData* RaceDataOf(const screens::ScreenData& data) {
  if (const auto* p = std::any_cast<const core::level::LevelRaceData*>(&data)) return *p;
  if (const auto* p = std::any_cast<core::level::LevelRaceData*>(&data)) return *p;
  return nullptr;
}

}  // namespace ui::hud

#pragma once
#include <optional>

#include "engine/core/event.h"
#include "services/contracts/quality_level.h"

namespace services::contracts {

// What the car and camera code reads of the graphics quality without the quality service: the
// level and game settings of the preset applied last, and an event after each change. One per
// world (world.GetExtension<GraphicsQualityState>()); the quality service writes it.
struct GraphicsQualityState {
  std::optional<QualityLevel> level;  // none before the first change
  bool isCustomPreset = false;        // the preset carries the game settings below
  bool enableRealtimeReflections = true;
  float cameraRenderDistance = 500.0f;
  bool enableWeather = true;
  engine::Event<QualityLevel> changed;

  // Reflections are on unless the game's own preset switches them off.
  [[nodiscard]] bool ReflectionsOn() const { return !isCustomPreset || enableRealtimeReflections; }
};

}  // namespace services::contracts

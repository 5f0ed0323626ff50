#pragma once
#include "engine/core/math.h"
#include "engine/tasks/task.h"

namespace core::vehicles {
class VehicleConfig;
}

namespace ui::garage {

// What the garage asks of the game around it: the car on the turntable, the main menu's ready
// flag and the way into a race. The game's composition implements it; tests give a fake.
class IGarageHost {
 public:
  virtual ~IGarageHost() = default;
  // Puts the car on the garage's spot; false when it could not be loaded.
  virtual engine::Task<bool> ShowVehicle(const core::vehicles::VehicleConfig& config, engine::Vector3 position,
                                         engine::Quaternion rotation) = 0;
  // The main menu's ready flag: the menu's loading screen waits for it after a menu load.
  [[nodiscard]] virtual bool IsMenuReady() const = 0;
  virtual void SetMenuReady() = 0;
  // The details of the player's next race, whose play button starts it.
  virtual void OpenRaceDetail() = 0;
  // Starts the player's current progression level.
  virtual void PlayProgressionLevel() = 0;
};

}  // namespace ui::garage

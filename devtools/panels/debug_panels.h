#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {
class World;
}
namespace engine::vehiclekit {
class VehicleController;
}
namespace traffic::ai {
class VehicleAIFSMRegistry;
}
namespace engine::input {
class InputSystem;
}
namespace vehicle::input {
class MobileVehicleInputProviderForPrototype;
}

namespace devtools::panels {

// What the AI panel shows of one computer driver.
struct AIReading {
  float distance = 0;  // metres, straight line to the player's car
  int lane = 0;        // the lane it follows
  std::string state;   // its machine's state
  int speedCap = 0;    // km/h; VehicleAIFSM::UncappedSpeed when none
  float speed = 0;     // km/h
};

// The driver shown: the last listed machine whose car is there and is not the player's.
[[nodiscard]] std::optional<AIReading> ReadComputerDriver(const traffic::ai::VehicleAIFSMRegistry& drivers,
                                                          const engine::vehiclekit::VehicleController* player);
// "Distance: 12.3", "Lane: 1", "State: FollowLane", "Speed Cap: 120", "Speed: 97.5"; -1 (and "-")
// for each without a driver.
[[nodiscard]] std::vector<std::string> AIPanelLines(const std::optional<AIReading>& reading);
// One wheel's readings ("Is Grounded: True", "Load: ...", "Slip: ...", ...); "No car" without a
// car, "No wheel {0}" for an index the car does not have.
[[nodiscard]] std::vector<std::string> WheelPanelLines(const engine::vehiclekit::VehicleController* car, int wheel);
// The gyroscope panel's seven lines ("Device Supports Gyro: True", "Rotation Rate: (0.00, ...)",
// "Rotation Rate Unb: ...", "Gyro Attitude: ...", "Yaw: ...", "Tilt Sensitivity: ...", "Final
// Input: ..."), rewritten in place: without a gyroscope only the first, without a touch input
// provider the first three; the others keep their last texts.
void UpdateGyroPanelLines(std::vector<std::string>& lines, engine::input::InputSystem& input,
                          const vehicle::input::MobileVehicleInputProviderForPrototype* provider, float sensitivity);

// The race's debug panels over the picture, drawn with the debug console's ImGui: the AI panel
// (shown when the saved control record's aiDebugData is set, or by SetAIVisible), the wheel
// panel (the options page's "Wheel Debug") and the gyroscope panel ("Gyroscope Debug"). Both are read fresh every frame
// from the level's services (the player's car, the computer drivers). A world extension.
class DebugPanels {
 public:
  explicit DebugPanels(engine::World& world);
  ~DebugPanels();
  DebugPanels(const DebugPanels&) = delete;
  DebugPanels& operator=(const DebugPanels&) = delete;

  void SetAIVisible(bool visible);
  void SetWheelVisible(bool visible);
  void SetGyroVisible(bool visible);
  [[nodiscard]] bool AIVisible() const { return _ai; }
  [[nodiscard]] bool WheelVisible() const { return _wheel; }
  [[nodiscard]] bool GyroVisible() const { return _gyro; }
  void SelectWheel(int index) { _selectedWheel = index; }
  [[nodiscard]] int SelectedWheel() const { return _selectedWheel; }
  // Where the panels read the player's car and the computer drivers; by default the level's
  // services (IVehicleService, VehicleAIFSMRegistry), none without a level.
  std::function<const engine::vehiclekit::VehicleController*()> playerSource;
  std::function<const traffic::ai::VehicleAIFSMRegistry*()> driversSource;
  // The lines drawn this frame (empty for a hidden panel).
  [[nodiscard]] const std::vector<std::string>& AILines() const { return _aiLines; }
  [[nodiscard]] const std::vector<std::string>& WheelLines() const { return _wheelLines; }
  [[nodiscard]] const std::vector<std::string>& GyroLines() const { return _gyroLines; }

 private:
  void Draw();
  void Refresh();
  void UpdateShown();

  engine::World* _world;
  engine::Subscription _draw;
  engine::Subscription _wheelToggle;
  engine::Subscription _gyroToggle;
  bool _ai = false;
  bool _wheel = false;
  bool _gyro = false;
  int _selectedWheel = 0;
  std::vector<std::string> _aiLines;
  std::vector<std::string> _wheelLines;
  std::vector<std::string> _gyroLines;
  std::shared_ptr<traffic::ai::VehicleAIFSMRegistry> _drivers;  // the last one resolved, kept for the frame
};

}  // namespace devtools::panels

/*
 * Draws up to three debug windows at the right edge of the screen: a computer driver, one wheel
 * and the gyroscope. Each setter flips a flag, drops the lines of a hidden panel and tells the
 * debug UI whether it is still needed. On the UI's draw event, Draw first calls Refresh, which
 * asks the two sources for the player's car and the drivers and turns them into text lines through
 * the free functions, and then puts those lines into ImGui windows. The free functions hold no
 * state, so they can be used without a panel.
 */
#include "devtools/panels/debug_panels.h"

#include <fmt/format.h>
#include <imgui.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>

#include "core/records/vehicle_control_data.h"
#include "devtools/options/debug_options.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/debugui/debug_ui.h"
#include "engine/input/input_system.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "engine/vehiclekit/vehicle_modules.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "traffic/ai/vehicle_ai_fsm.h"
#include "vehicle/input/vehicle_input_provider.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace devtools::panels {

std::optional<AIReading> ReadComputerDriver(const traffic::ai::VehicleAIFSMRegistry& drivers,
                                            const engine::vehiclekit::VehicleController* player) {
  const traffic::ai::VehicleAIFSM* shown = nullptr;
  for (const auto& machine : drivers.Machines()) {
    // The registry may hold empty entries and machines without a car. The loop does not stop at a
    // match, so a later one replaces an earlier one.
    if (!machine || !machine->Vehicle() || machine->Vehicle() == player) continue;
    shown = machine.get();
  }
  if (!shown) return std::nullopt;
  AIReading r;
  auto* car = shown->Vehicle();
  // Without a player's car only the distance falls back to -1; the driver's other readings are
  // still shown.
  r.distance = player ? glm::distance(player->GetTransform()->Position(), car->GetTransform()->Position()) : -1.0f;
  r.lane = shown->targetLane;
  // The state's name is asked for only while the machine runs.
  r.state = shown->IsRunning() ? shown->CurrentStateName() : std::string("stopped");
  r.speedCap = shown->MaxTargetSpeed;
  r.speed = car->Speed();
  return r;
}

std::vector<std::string> AIPanelLines(const std::optional<AIReading>& r) {
  if (!r) return {"Distance: -1", "Lane: -1", "State: -", "Speed Cap: -1", "Speed: -1"};
  return {fmt::format("Distance: {:.1f}", r->distance), fmt::format("Lane: {}", r->lane), "State: " + r->state,
          fmt::format("Speed Cap: {}", r->speedCap), fmt::format("Speed: {:.1f}", r->speed)};
}

std::vector<std::string> WheelPanelLines(const engine::vehiclekit::VehicleController* car, int wheel) {
  if (!car) return {"No car"};
  // SelectWheel takes any index, so the range is checked here. Negative ones are caught first,
  // before the cast to an unsigned index below.
  if (wheel < 0 || wheel >= static_cast<int>(car->Wheels().size())) return {fmt::format("No wheel {}", wheel)};
  const auto& w = car->Wheels()[static_cast<std::size_t>(wheel)]->Readings();
  // The kit's grip reading runs from 1 (holding) towards 0 (sliding): slip is what is lost.
  return {fmt::format("Is Grounded: {}", w.grounded ? "True" : "False"),
          fmt::format("Load: {:.1f}", w.suspensionForce),
          fmt::format("Slip: {:.2f}", 1.0f - w.skid),
          fmt::format("Steer Angle: {:.1f}", w.steerAngle),
          fmt::format("Motor Torque: {:.1f}", w.motorTorque),
          fmt::format("Brake Torque: {:.1f}", w.brakeTorque),
          fmt::format("Ang. Vel: {:.1f}", w.angularVelocity),
          fmt::format("Spring Length: {:.3f}", w.suspensionLength),
          fmt::format("Spring Velocity: {:.2f}", w.compressionVelocity)};
}

namespace {

std::string Vector(const glm::vec3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

// An angle in degrees brought into 0 ... 360.
float Wrapped(float degrees) {
  // fmod keeps the sign of its input: 730 gives 10, but -30 stays -30 and needs the turn added to
  // become 330.
  const float w = std::fmod(degrees, 360.0f);
  // A negative full turn such as -720 leaves -0.0, which is not below 0; adding 0.0f makes it a
  // plain 0.
  return w < 0 ? w + 360.0f : w + 0.0f;  // and no "-0.00"
}

// The scene's active touch input provider, looked for again once the last one is gone.
const vehicle::input::MobileVehicleInputProviderForPrototype* GyroInputProvider() {
  static engine::Ref<vehicle::input::MobileVehicleInputProviderForPrototype> cached;
  // As long as none is found, each call searches again, so a provider added later is picked up.
  if (!cached)
    cached = engine::World::Current().FindObjectOfType<vehicle::input::MobileVehicleInputProviderForPrototype>();
  return cached.Get();
}

}  // namespace

void UpdateGyroPanelLines(std::vector<std::string>& lines, engine::input::InputSystem& input,
                          const vehicle::input::MobileVehicleInputProviderForPrototype* provider, float sensitivity) {
  // Makes the fixed indexes below valid. Lines already there keep their text and new ones start
  // empty.
  lines.resize(7);
  const bool supported = input.SupportsGyroscope();
  lines[0] = fmt::format("Device Supports Gyro: {}", supported ? "True" : "False");
  if (!supported) return;
  auto& gyro = input.Gyro();
  lines[1] = "Rotation Rate: " + Vector(gyro.RotationRate());
  lines[2] = "Rotation Rate Unb: " + Vector(gyro.RotationRateUnbiased());
  // The angles come in radians and may be negative, hence the conversion and the wrapping: a turn
  // of -30 degrees about z is shown as 330.
  const glm::vec3 e = glm::degrees(glm::eulerAngles(gyro.Attitude()));
  const glm::vec3 angles{Wrapped(e.x), Wrapped(e.y), Wrapped(e.z)};
  if (!provider) return;
  lines[3] = "Gyro Attitude: " + Vector(angles);
  // Yaw is the z angle, the third number of the attitude line, here without rounding.
  lines[4] = fmt::format("Yaw: {}", angles.z);
  lines[5] = fmt::format("Tilt Sensitivity: {}", sensitivity);
  lines[6] = fmt::format("Final Input: {}", provider->GyroSteering());
}

DebugPanels::DebugPanels(engine::World& world) : _world(&world) {
  using foundation::injection::ServiceLocator;
  // The service is released on return, so the car's pointer is only borrowed; Refresh asks anew
  // each time and does not keep it.
  playerSource = []() -> const engine::vehiclekit::VehicleController* {
    std::shared_ptr<vehicle::contracts::IVehicleService> vehicles;
    return ServiceLocator::TryResolve(vehicles) ? vehicles->GetActiveLocalVehicle() : nullptr;
  };
  // The registry is held in a member because the caller gets a bare pointer, which has to stay
  // valid while Refresh reads from it.
  driversSource = [this]() -> const traffic::ai::VehicleAIFSMRegistry* {
    return ServiceLocator::TryResolve(_drivers) ? _drivers.get() : nullptr;
  };
  auto& ui = world.GetExtension<engine::debugui::DebugUi>();
  _draw = ui.OnDraw.SubscribeScoped([this] { Draw(); });
  // The toggles are static events, so a switch on any options object arrives here. The callbacks
  // hold this, and the subscriptions are members so that they end with it.
  _wheelToggle = options::DebugOptions::WheelDebugToggled.SubscribeScoped([this](bool v) { SetWheelVisible(v); });
  _gyroToggle = options::DebugOptions::GyroscopeDebugToggled.SubscribeScoped([this](bool v) { SetGyroVisible(v); });
  // The saved flag is read only here; changing the record later does not move the panel.
  SetAIVisible(foundation::localdata::Storage::GetData<core::records::VehicleControlData>().aiDebugData);
}

DebugPanels::~DebugPanels() {
  // The debug UI may already be gone when the world is taken down, so it is looked up without
  // being required.
  if (auto* ui = _world->FindExtension<engine::debugui::DebugUi>()) ui->SetShown(this, false);
}

void DebugPanels::UpdateShown() {
  // One request stands for all three panels: hiding one keeps the UI up while another is still on.
  _world->GetExtension<engine::debugui::DebugUi>().SetShown(this, _ai || _wheel || _gyro);
}

void DebugPanels::SetAIVisible(bool visible) {
  _ai = visible;
  if (!visible) _aiLines.clear();
  UpdateShown();
}

void DebugPanels::SetWheelVisible(bool visible) {
  _wheel = visible;
  if (!visible) _wheelLines.clear();
  UpdateShown();
}

void DebugPanels::SetGyroVisible(bool visible) {
  _gyro = visible;
  // Also forgets the texts that would otherwise be kept from frame to frame, so a panel shown
  // again does not start with old readings.
  if (!visible) _gyroLines.clear();
  UpdateShown();
}

void DebugPanels::Refresh() {
  const engine::vehiclekit::VehicleController* player = playerSource ? playerSource() : nullptr;
  if (_ai) {
    const traffic::ai::VehicleAIFSMRegistry* drivers = driversSource ? driversSource() : nullptr;
    // No registry and no suitable driver end the same way, in the placeholder lines.
    _aiLines = AIPanelLines(drivers ? ReadComputerDriver(*drivers, player) : std::nullopt);
  }
  if (_wheel) _wheelLines = WheelPanelLines(player, _selectedWheel);
  if (_gyro)
    UpdateGyroPanelLines(
        _gyroLines, _world->GetExtension<engine::input::InputSystem>(), GyroInputProvider(),
        foundation::localdata::Storage::GetData<core::records::VehicleControlData>().gyroscopeSensitivity);
}

void DebugPanels::Draw() {
  // The draw event can arrive with all three panels off; nothing is then read or drawn.
  if (!_ai && !_wheel && !_gyro) return;
  Refresh();
  const float w = static_cast<float>(std::max(engine::Screen::Width(), 1));
  auto panel = [&](const char* title, float y, const std::vector<std::string>& lines, bool wheelButtons) {
    // 300 wide and 8 from the right edge: on a screen 640 wide the window starts at 332.
    ImGui::SetNextWindowPos(ImVec2(w - 308, y), ImGuiCond_Always);
    // A height of 0 lets ImGui fit the window to its lines.
    ImGui::SetNextWindowSize(ImVec2(300, 0), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin(title, nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_AlwaysAutoResize);
    if (wheelButtons) {
      // There are four buttons whatever the car has; choosing a missing wheel shows "No wheel 3"
      // or the like.
      for (int i = 0; i < 4; ++i) {
        if (i > 0) ImGui::SameLine();
        const bool selected = i == _selectedWheel;
        ImGui::PushStyleColor(ImGuiCol_Button, selected ? ImVec4(0, 1, 0, 1) : ImVec4(0.5f, 0.5f, 0.5f, 1));
        // The lines were gathered before the buttons are drawn, so a click shows the new wheel
        // from the next frame on.
        if (ImGui::Button(fmt::format("Wheel {}", i).c_str())) SelectWheel(i);
        ImGui::PopStyleColor();
      }
    }
    // Unformatted, so a percent sign in a text is not taken as a format.
    for (const auto& line : lines) ImGui::TextUnformatted(line.c_str());
    // ImGui wants End after each Begin, whatever Begin returned.
    ImGui::End();
  };
  float y = 8;
  if (_ai) {
    panel("AI Debug", y, _aiLines, false);
    // Only a visible panel takes up room. With all three on they start at 8, 158 and 388; without
    // the AI panel the other two start at 8 and 238.
    y += 150;
  }
  if (_wheel) {
    panel("Wheel Debug", y, _wheelLines, true);
    y += 230;
  }
  if (_gyro) panel("Gyroscope Debug", y, _gyroLines, false);
}

}  // namespace devtools::panels

#include "devtools/panels/debug_panels.h"

#include <fmt/format.h>
#include <imgui.h>

#include <memory>

#include "core/records/vehicle_control_data.h"
#include "devtools/options/debug_options.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/debugui/debug_ui.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "engine/vehiclekit/vehicle_modules.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "traffic/ai/vehicle_ai_fsm.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace devtools::panels {

std::optional<AIReading> ReadComputerDriver(const traffic::ai::VehicleAIFSMRegistry& drivers,
                                            const engine::vehiclekit::VehicleController* player) {
  const traffic::ai::VehicleAIFSM* shown = nullptr;
  for (const auto& machine : drivers.Machines()) {
    if (!machine || !machine->Vehicle() || machine->Vehicle() == player) continue;
    shown = machine.get();
  }
  if (!shown) return std::nullopt;
  AIReading r;
  auto* car = shown->Vehicle();
  r.distance = player ? glm::distance(player->GetTransform()->Position(), car->GetTransform()->Position()) : -1.0f;
  r.lane = shown->targetLane;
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

DebugPanels::DebugPanels(engine::World& world) : _world(&world) {
  using foundation::injection::ServiceLocator;
  playerSource = []() -> const engine::vehiclekit::VehicleController* {
    std::shared_ptr<vehicle::contracts::IVehicleService> vehicles;
    return ServiceLocator::TryResolve(vehicles) ? vehicles->GetActiveLocalVehicle() : nullptr;
  };
  driversSource = [this]() -> const traffic::ai::VehicleAIFSMRegistry* {
    return ServiceLocator::TryResolve(_drivers) ? _drivers.get() : nullptr;
  };
  auto& ui = world.GetExtension<engine::debugui::DebugUi>();
  _draw = ui.OnDraw.SubscribeScoped([this] { Draw(); });
  _wheelToggle = options::DebugOptions::WheelDebugToggled.SubscribeScoped([this](bool v) { SetWheelVisible(v); });
  SetAIVisible(foundation::localdata::Storage::GetData<core::records::VehicleControlData>().aiDebugData);
}

DebugPanels::~DebugPanels() {
  if (auto* ui = _world->FindExtension<engine::debugui::DebugUi>()) ui->SetShown(this, false);
}

void DebugPanels::SetAIVisible(bool visible) {
  _ai = visible;
  if (!visible) _aiLines.clear();
  _world->GetExtension<engine::debugui::DebugUi>().SetShown(this, _ai || _wheel);
}

void DebugPanels::SetWheelVisible(bool visible) {
  _wheel = visible;
  if (!visible) _wheelLines.clear();
  _world->GetExtension<engine::debugui::DebugUi>().SetShown(this, _ai || _wheel);
}

void DebugPanels::Refresh() {
  const engine::vehiclekit::VehicleController* player = playerSource ? playerSource() : nullptr;
  if (_ai) {
    const traffic::ai::VehicleAIFSMRegistry* drivers = driversSource ? driversSource() : nullptr;
    _aiLines = AIPanelLines(drivers ? ReadComputerDriver(*drivers, player) : std::nullopt);
  }
  if (_wheel) _wheelLines = WheelPanelLines(player, _selectedWheel);
}

void DebugPanels::Draw() {
  if (!_ai && !_wheel) return;
  Refresh();
  const float w = static_cast<float>(std::max(engine::Screen::Width(), 1));
  auto panel = [&](const char* title, float y, const std::vector<std::string>& lines, bool wheelButtons) {
    ImGui::SetNextWindowPos(ImVec2(w - 308, y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(300, 0), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin(title, nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_AlwaysAutoResize);
    if (wheelButtons) {
      for (int i = 0; i < 4; ++i) {
        if (i > 0) ImGui::SameLine();
        const bool selected = i == _selectedWheel;
        ImGui::PushStyleColor(ImGuiCol_Button, selected ? ImVec4(0, 1, 0, 1) : ImVec4(0.5f, 0.5f, 0.5f, 1));
        if (ImGui::Button(fmt::format("Wheel {}", i).c_str())) SelectWheel(i);
        ImGui::PopStyleColor();
      }
    }
    for (const auto& line : lines) ImGui::TextUnformatted(line.c_str());
    ImGui::End();
  };
  float y = 8;
  if (_ai) {
    panel("AI Debug", y, _aiLines, false);
    y += 150;
  }
  if (_wheel) panel("Wheel Debug", y, _wheelLines, true);
}

}  // namespace devtools::panels

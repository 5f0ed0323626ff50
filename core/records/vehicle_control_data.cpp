/*
 * Gives the control settings their defaults and repairs a stored controller that is not defined.
 * The feature service can decide just the controller and the assist; the tuning values come from
 * the constants in the class. ResetToDefault runs the same path on the live record, so a reset
 * follows the feature values current at that moment.
 */
#include "core/records/vehicle_control_data.h"

#include <exception>
#include <memory>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "foundation/injection/service_locator.h"
#include "services/contracts/flag_source.h"

namespace core::records {

using engine::serialization::Json;
using vehicle::inputtypes::ParseControllerType;

void VehicleControlData::SetDefaultData(VehicleControlData& data) {
  std::shared_ptr<services::contracts::IFlagSource> flags;
  foundation::injection::ServiceLocator::TryResolve(flags);
  if (!flags || !flags->IsInitialized()) {
    // No features (none set up, or not fetched) is how a desktop runs: the default is the design.
    engine::Debug::Log("Could not access feature flag service. Assigning default controller.");
    data.currentController = kDefaultController;
    data.enableAssist = kDefaultAssist;
  } else {
    try {
      // A missing feature becomes an empty object, so the name stays empty and takes the same
      // logged fallback as a name that does not parse.
      const Json settings = flags->GetFeatureJson("TQL_ControllerData").value_or(Json::object());
      std::string name;
      std::optional<bool> assist;
      // Each setting is taken only if it has the expected type, and each falls back alone. With
      // default_controller 3 and enable_assist false, the number is ignored: the result is
      // ManualArrows with the assist off.
      if (settings.is_object()) {
        if (auto it = settings.find("default_controller"); it != settings.end() && it->is_string())
          name = it->get<std::string>();
        if (auto it = settings.find("enable_assist"); it != settings.end() && it->is_boolean())
          assist = it->get<bool>();
      }
      const auto parsed = name.empty() ? std::nullopt : ParseControllerType(name);
      if (!parsed) {
        data.currentController = kDefaultController;
        engine::Debug::LogError("Could not parse received controller type. Assigning default controller.");
      } else {
        data.currentController = *parsed;
        engine::Debug::Log(fmt::format("Default controller set to {0}", vehicle::inputtypes::ToString(*parsed)));
      }
      data.enableAssist = assist.value_or(kDefaultAssist);
    } catch (const std::exception& e) {
      engine::Debug::LogError(
          std::string("Could not assign default controller from features. Assigning default controller. Error: \n") +
          e.what());
      // Both values are set again because the exception may come after the controller was already
      // assigned.
      data.currentController = kDefaultController;
      data.enableAssist = kDefaultAssist;
    }
  }
  // aiDebugData is not among the values set here, so a reset leaves it alone.
  data.accelerometerDeadZone = kDefaultDeadZone;
  data.autoGasInput = kDefaultGas;
  data.gyroscopeSensitivity = kDefaultGyroscope;
  data.windBackSliderForGas = kDefaultGasWindBack;
  data.windBackSliderForBrake = kDefaultBrakeWindBack;
  data.SaveData(true);
}

void VehicleControlData::ResetToDefault() {
  SetDefaultData(*this);
  SaveData(true);
}

void VehicleControlData::OnAfterDeserialize() {
  if (vehicle::inputtypes::IsDefined(currentController)) return;
  engine::Debug::LogError(engine::LogTag{"VehicleControlData"},
                          "Stored controller " + std::to_string(static_cast<int>(currentController)) +
                              " names no scheme; using ManualArrows");
  // Corrected in memory only; the stored number changes with the next save.
  currentController = kDefaultController;
}

}  // namespace core::records

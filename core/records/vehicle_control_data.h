#pragma once

#include "engine/core/type_name.h"
#include "foundation/localdata/local_data_base.h"
#include "vehicle/inputtypes/controller_type.h"

namespace core::records {

// The player's control scheme and its tuning.
class VehicleControlData : public foundation::localdata::LocalDataBase<VehicleControlData> {
 public:
  using ControllerType = vehicle::inputtypes::ControllerType;

  ControllerType currentController = ControllerType::ManualArrows;
  float autoGasInput = 1.0f;
  float gyroscopeSensitivity = 3.7f;
  bool windBackSliderForGas = false;   // stored only
  bool windBackSliderForBrake = true;  // stored only
  bool enableAssist = false;
  float accelerometerDeadZone = 0.1f;
  bool aiDebugData = false;

  [[nodiscard]] std::string PrefsKey() const override { return "VehicleControlData"; }
  // Reads the remote controller settings again and saves.
  void ResetToDefault();
  // First run: the controller and assist from the remote settings ("TQL_ControllerData"), else
  // ManualArrows with the assist on; the fixed tuning values. Saves with notification.
  void SetDefaultData(VehicleControlData& data) override;
  // A stored number that names no scheme reads as the default scheme (logged).
  void OnAfterDeserialize();

  template <class V>
  void VisitFields(V& v) {
    v("currentController", currentController);
    v("autoGasInput", autoGasInput);
    v("gyroscopeSensitivity", gyroscopeSensitivity);
    v("windBackSliderForGas", windBackSliderForGas);
    v("windBackSliderForBrake", windBackSliderForBrake);
    v("enableAssist", enableAssist);
    v("accelerometerDeadZone", accelerometerDeadZone);
    v("aiDebugData", aiDebugData);
  }

 private:
  static constexpr ControllerType kDefaultController = ControllerType::ManualArrows;
  static constexpr bool kDefaultAssist = true;
  static constexpr float kDefaultGas = 1.0f;
  static constexpr float kDefaultGyroscope = 3.7f;
  static constexpr float kDefaultDeadZone = 0.1f;
  static constexpr bool kDefaultGasWindBack = false;
  static constexpr bool kDefaultBrakeWindBack = true;
};

}  // namespace core::records

ENGINE_TYPE_NAME(core::records::VehicleControlData, "Core.Records.VehicleControlData");

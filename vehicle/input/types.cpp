/*
 * Hands the listed classes to the single type registry in one call, so content can name them. The
 * provider's settings classes are not listed, as they are built in code and assigned through
 * SetControlData or GetControlData.
 */
#include "vehicle/input/types.h"

#include "engine/serialization/type_registry.h"
#include "vehicle/input/accelerometer_settings_panel.h"
#include "vehicle/input/control_widgets.h"
#include "vehicle/input/gas_and_brake_slider.h"
#include "vehicle/input/race_touch_controls.h"
#include "vehicle/input/touch_control_button.h"
#include "vehicle/input/vehicle_input_provider.h"

namespace vehicle::input {

void RegisterInputTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<GasBrakeController, SwerveSlider, GyroCarController, MobileVehicleInputProviderForPrototype,
                   KeyboardVehicleControls, GasAndBrakeSlider, SliderHandlerCheck, AccelerometerSettingsPanel,
                   TouchControlButton, RaceTouchControls>();
}

}  // namespace vehicle::input

/*
 * Gathers the type registrations of the foundation, traffic, core, vehicle, services, tutorial,
 * UI, race and startup libraries behind one call. The function is a flat list: it enters one
 * library's registration function after another and returns once the last has run. It keeps no
 * state and hands no result back to the caller, so which types end up registered is decided inside
 * the libraries.
 */
#include "app/types/types.h"

#include "core/level/types.h"
#include "core/mapview/types.h"
#include "game/startup/types.h"
#include "core/level_audio/types.h"
#include "core/vehicles/types.h"
#include "core/economy/types.h"
#include "foundation/behaviours/types.h"
#include "foundation/loader/types.h"
#include "foundation/pooling/types.h"
#include "foundation/presets/types.h"
#include "foundation/scriptable/types.h"
#include "foundation/sheets/types.h"
#include "foundation/utilities/types.h"
#include "services/fps/types.h"
#include "services/quality/types.h"
#include "services/analytics/types.h"
#include "services/native/types.h"
#include "race/level/types.h"
#include "race/states/types.h"
#include "race/wiring/types.h"
#include "traffic/ai/types.h"
#include "traffic/movement/types.h"
#include "traffic/roads/types.h"
#include "traffic/spawner/types.h"
#include "traffic/vehicles/types.h"
#include "tutorial/data/types.h"
#include "ui/tutorial_popups/types.h"
#include "ui/common/types.h"
#include "ui/runtime/types.h"
#include "ui/hud/types.h"
#include "ui/popups/types.h"
#include "ui/screens/types.h"
#include "ui/widgets/types.h"
#include "ui/garage/types.h"
#include "vehicle/behaviours/types.h"
#include "vehicle/cameras/types.h"
#include "vehicle/gameplaycamera/types.h"
#include "vehicle/ik/types.h"
#include "services/effects/scene_movers.h"
#include "vehicle/dashboard/vehicle_dashboard_behaviour.h"
#include "vehicle/detection/types.h"
#include "vehicle/input/types.h"
#include "traffic/lights/types.h"

namespace app {

// There is no guard here against a second call: it runs the whole list again, so repeated calls
// rely on each library's function accepting them. Naming each function directly also makes the
// linker bring in the code that defines it, even from a static library nothing else refers to.
void RegisterGameTypes() {
  foundation::utilities::RegisterUtilitiesTypes();
  foundation::behaviours::RegisterBehavioursTypes();
  foundation::loader::RegisterLoaderTypes();
  foundation::pooling::RegisterPoolingTypes();
  foundation::presets::RegisterPresetsTypes();
  foundation::scriptable::RegisterScriptableTypes();
  foundation::sheets::RegisterSheetsTypes();
  traffic::roads::RegisterRoadsTypes();
  traffic::ai::RegisterAITypes();
  traffic::vehicles::RegisterTrafficVehiclesTypes();
  traffic::movement::RegisterMovementTypes();
  traffic::spawner::RegisterSpawnerTypes();
  traffic::lights::RegisterLightsTypes();
  core::vehicles::RegisterVehiclesTypes();
  core::level_audio::RegisterLevelAudioTypes();
  // foundation::behaviours has a function of the same name, called above; only the qualification
  // tells the two apart.
  vehicle::behaviours::RegisterBehavioursTypes();
  vehicle::dashboard::RegisterDashboardTypes();
  vehicle::input::RegisterInputTypes();
  vehicle::detection::RegisterDetectionTypes();
  vehicle::cameras::RegisterCamerasTypes();
  vehicle::gameplaycamera::RegisterGameplayCameraTypes();
  vehicle::ik::RegisterIKTypes();
  // The header included from services/effects is scene_movers.h, not a types.h, so that include
  // matters here even though its name does not suggest registration.
  services::effects::RegisterEffectsTypes();
  services::quality::RegisterQualityTypes();
  services::fps::RegisterFpsTypes();
  services::analytics::RegisterAnalyticsTypes();
  services::native::RegisterNativeTypes();
  core::level::RegisterLevelTypes();
  core::mapview::RegisterMapViewTypes();
  core::economy::RegisterEconomyTypes();
  tutorial::data::RegisterTutorialDataTypes();
  ui::common::RegisterCommonTypes();
  ui::screens::RegisterScreensTypes();
  ui::popups::RegisterPopupsTypes();
  ui::hud::RegisterHudTypes();
  ui::runtime::RegisterRuntimeTypes();
  ui::widgets::RegisterWidgetsTypes();
  ui::garage::RegisterGarageTypes();
  ui::tutorial_popups::RegisterTutorialPopupsTypes();
  race::states::RegisterStatesTypes();
  race::wiring::RegisterWiringTypes();
  race::level::RegisterLevelRaceTypes();
  game::startup::RegisterStartupTypes();
}

}  // namespace app

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "race/contracts/race_null_services.h"
#include "race/contracts/race_services.h"
#include "race/contracts/race_settings.h"
#include "race/modes/race_mode_base.h"

namespace services::ads {
class IAdService;
}
namespace services::analytics {
class IAnalyticsHub;
class IAttributionService;
}  // namespace services::analytics

namespace race::states {

// Everything the level scope gives one race. Only the vehicle service and the spawner are
// required; a missing race piece (traffic, screens, cameras, sound, records, level loader, props,
// scene hooks) is given a do-nothing one when the race is made. Ads and analytics may stay
// missing: the steps that need them say so.
struct RaceServices {
  contracts::IRaceVehicleService* vehicles = nullptr;
  contracts::IRaceVehicleSpawner* spawner = nullptr;
  contracts::IRaceTrafficSpawner* traffic = nullptr;
  contracts::IRaceScreens* screens = nullptr;
  contracts::IRaceCameraService* cameras = nullptr;
  contracts::IRaceAudio* audio = nullptr;
  contracts::IRaceRecords* records = nullptr;
  contracts::IRaceLevelLoader* levelLoader = nullptr;
  contracts::IRacePropSpawner* props = nullptr;
  contracts::IRaceSceneHooks* scene = nullptr;
  services::ads::IAdService* ads = nullptr;
  services::analytics::IAnalyticsHub* analytics = nullptr;
  services::analytics::IAttributionService* attribution = nullptr;
  contracts::RaceSettings settings;
  contracts::RaceEconomyData economy;
  // Makes the race id; a random version-4 GUID when unset.
  std::function<std::string()> newGuid;

  // Points every missing race piece at its do-nothing stand-in.
  void FillMissingWithNullObjects();
};

// What the states of one race share: the services, the level and the mode.
struct RaceStateContext {
  RaceServices services;
  contracts::RaceLevelContext level;
  std::unique_ptr<modes::RaceModeBase> mode;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  void ShowScreen(contracts::RaceScreen s) const { services.screens->Show(s); }
  void HideScreen(contracts::RaceScreen s) const { services.screens->Hide(s); }
  void Toast(const std::string& text) const { services.screens->ShowToast(text); }
  // Engine sounds of every car muted or back at the saved sound volume.
  void SetEngineSound(bool on) const;
  [[nodiscard]] contracts::IRaceVehicle* Player() const {
    return services.vehicles ? services.vehicles->ActiveLocalVehicle() : nullptr;
  }
  [[nodiscard]] contracts::IRaceGameplayDynamics* PlayerDynamics() const {
    contracts::IRaceVehicle* p = Player();
    return p ? p->Dynamics() : nullptr;
  }
  [[nodiscard]] float CurrentCameraDuration() const;
  void ReapplyControllerType() const { services.scene->ReapplyControllerType(); }
  // The race's finish, whichever state it ends from: the player's dynamics add up their last
  // values, the mode settles its result, the level screen goes, the dynamics reset and the
  // finish is announced.
  void FinishRace();
};

// A lower-case 8-4-4-4-12 version-4 GUID.
[[nodiscard]] std::string NewRaceGuid();

}  // namespace race::states

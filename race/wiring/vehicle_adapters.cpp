/*
 * Translates between the race's interfaces and the vehicle code. Camera requests have their enum
 * values mapped and go to the level's camera service; the camera coming back is wrapped so that
 * the race sees only its duration and a stop. The dynamics and crash adapters forward to the
 * behaviour they were given by reference, which must outlive them.
 */
#include "race/wiring/vehicle_adapters.h"

#include "core/vehicles/vehicle_camera_type.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"
#include "vehicle/behaviours/vehicle_gameplay_dynamics.h"
#include "vehicle/cameras/game_camera_service.h"
#include "vehicle/cameras/race_camera_type.h"

namespace race::wiring {

namespace {
core::vehicles::GameCameraType CameraTypeOf(contracts::GameCameraType type) {
  switch (type) {
    case contracts::GameCameraType::RaceStartCameraType: return core::vehicles::GameCameraType::RaceStartCameraType;
    case contracts::GameCameraType::RaceEndCameraType: return core::vehicles::GameCameraType::RaceEndCameraType;
    // The vehicle camera shares its return with the fallback after the switch, so a value outside
    // the enum also ends up there. Leaving out a default case lets compilers warn when a new value
    // is not mapped.
    case contracts::GameCameraType::VehicleCameraType: break;
  }
  return core::vehicles::GameCameraType::VehicleCameraType;
}

core::vehicles::GameCameraType SubTypeOf(contracts::RaceCameraType type) {
  using vehicle::cameras::RaceCameraType;
  switch (type) {
    case contracts::RaceCameraType::RaceStart1V1Mp: return RaceCameraType::RaceStart1V1Mp;
    case contracts::RaceCameraType::RaceStart1V3Mp: return RaceCameraType::RaceStart1V3Mp;
    case contracts::RaceCameraType::RaceEnd: return RaceCameraType::RaceEnd;
    case contracts::RaceCameraType::RaceStartWithAI: return RaceCameraType::RaceStartWithAI;
    // Handled like the vehicle camera above: the plain race start doubles as the fallback.
    case contracts::RaceCameraType::RaceStart: break;
  }
  return RaceCameraType::RaceStart;
}
}  // namespace

void CameraServiceForRace::SwitchCamera(contracts::GameCameraType type,
                                        std::optional<contracts::RaceCameraType> subType) {
  // Stays empty when the race names no sub type. Mapping it anyway would turn "none" into
  // RaceStart and ask for a particular shot.
  std::optional<core::vehicles::GameCameraType> sub;
  if (subType) sub = SubTypeOf(*subType);
  _service.SwitchCamera(CameraTypeOf(type), sub);
}

contracts::IRaceCamera* CameraServiceForRace::CurrentRaceCamera() const {
  // One wrapper is reused for every call and is mutable because this getter is const. Its target
  // is refreshed only here, so a pointer the caller keeps follows the camera found by the latest
  // call, not necessarily the service's present one.
  _current.target = _service.CurrentRaceCamera();
  return _current.target ? &_current : nullptr;
}

// A kept wrapper can lose its target when a later lookup finds no camera; it then reports a
// duration of 0 and ignores Stop().
float CameraServiceForRace::Camera::SequenceDuration() const { return target ? target->GetCameraTime() : 0.0f; }

void CameraServiceForRace::Camera::Stop() {
  if (target) target->Stop();
}

void GameplayDynamicsForRace::InitializeModules() { _dynamics.InitializeModules(); }
void GameplayDynamicsForRace::CollectDeltas() { _dynamics.CollectDeltas(); }
void GameplayDynamicsForRace::ResetModules() { _dynamics.ResetModules(); }
// The flag is a plain field of the behaviour, so it is written directly and takes no call.
void GameplayDynamicsForRace::SetPlayComboClips(bool play) { _dynamics.playComboClips = play; }
float GameplayDynamicsForRace::TotalScoreGained() const { return _dynamics.TotalScoreGained(); }
int GameplayDynamicsForRace::OvertakeCount() const { return _dynamics.OvertakeCount; }
int GameplayDynamicsForRace::ComboIndex() const { return _dynamics.ComboIndex(); }
float GameplayDynamicsForRace::HighSpeedDuration() const { return _dynamics.HighSpeedDuration; }

bool CrashForRace::HasNewDynamicCollision() const { return _crash.HasNewDynamicCollision(); }
bool CrashForRace::IsInStaticCollision() const { return _crash.IsInStaticCollision(); }

}  // namespace race::wiring

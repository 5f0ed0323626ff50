#include "race/states/race_services.h"

#include <cstdio>
#include <random>

#include "race/contracts/race_events.h"

namespace race::states {

void RaceStateContext::SetEngineSound(bool on) const {
  if (!services.vehicles) return;
  // The saved volume is read at each call, so a change made during a pause is heard on resuming.
  const float volume = on ? services.records->SoundVolume() : 0.0f;
  for (contracts::IRaceVehicle* car : services.vehicles->GetAllVehicles())
    if (car) car->SetEngineSoundVolume(volume);
}

float RaceStateContext::CurrentCameraDuration() const {
  contracts::IRaceCamera* camera = services.cameras->CurrentRaceCamera();
  return camera ? camera->SequenceDuration() : 0.0f;
}

void RaceServices::FillMissingWithNullObjects() {
  // These objects are static, so they outlive each race and are shared by the races that need
  // them. They fill null pointers and leave supplied services alone.
  static contracts::NullRaceTraffic nullTraffic;
  static contracts::NullRaceScreens nullScreens;
  static contracts::NullRaceCameras nullCameras;
  static contracts::NullRaceAudio nullAudio;
  static contracts::NullRaceRecords nullRecords;
  static contracts::NullRaceLevelLoader nullLoader;
  static contracts::NullRacePropSpawner nullProps;
  static contracts::NullRaceSceneHooks nullScene;
  if (!traffic) traffic = &nullTraffic;
  if (!screens) screens = &nullScreens;
  if (!cameras) cameras = &nullCameras;
  if (!audio) audio = &nullAudio;
  if (!records) records = &nullRecords;
  if (!levelLoader) levelLoader = &nullLoader;
  if (!props) props = &nullProps;
  if (!scene) scene = &nullScene;
}

void RaceStateContext::FinishRace() {
  auto* dynamics = PlayerDynamics();
  if (dynamics) dynamics->AccumulateModuleValues();
  mode->Finish(level);
  HideScreen(contracts::RaceScreen::LevelScreen);
  // The reset waits until the mode has settled its result, after the last values were added up
  // above.
  if (dynamics) dynamics->ResetModules();
  contracts::RaceEvents::OnRaceFinished.Invoke();
}

std::string NewRaceGuid() {
  std::random_device device;
  std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
  std::uint64_t high = random();
  std::uint64_t low = random();
  high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;    // variant 1
  // Room for 32 hex digits, 4 dashes and the closing zero. The masks above make the third group
  // start with 4 and the fourth with 8, 9, a or b.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

}  // namespace race::states

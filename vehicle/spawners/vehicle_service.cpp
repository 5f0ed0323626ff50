#include "vehicle/spawners/vehicle_service.h"

#include "engine/audio/audio_source.h"  // the listener the engine sound refers to
#include "engine/audio/engine_sound.h"
#include "engine/core/game_object.h"

namespace vehicle::spawners {

void VehicleService::SetAllVehicleSoundVolumes(float volume) {
  for (VehicleController* vehicle : GetAllVehicles()) {
    if (!engine::IsAlive(vehicle)) continue;
    vehicle->SoundManager().SetMasterVolume(volume);
    // The outside and the cockpit sound alike, the one switched off too.
    vehicle->GetComponentsInChildren(_engineSounds, true);
    for (engine::audio::EngineSound* engineSound : _engineSounds) engineSound->SetWindMasterVolume(volume);
  }
}

}  // namespace vehicle::spawners

#pragma once

namespace services::contracts {

// The spawned vehicles' own sounds, which follow the saved sound volume. The vehicle service
// implements it; the audio service calls it when the player saves a new volume.
class IVehicleSoundVolumes {
 public:
  virtual ~IVehicleSoundVolumes() = default;
  // Sets every spawned vehicle's physics sound and wind master volume (0..1).
  virtual void SetAllVehicleSoundVolumes(float volume) = 0;
};

}  // namespace services::contracts

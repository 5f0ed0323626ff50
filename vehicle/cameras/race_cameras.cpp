/*
 * Plays timeline shots relative to the player's car. Activation picks or prepares the shot and
 * sets the active flag; from then on each late update reads the director's current key and places
 * the virtual camera around the active local vehicle. Without a director the playback calls do
 * nothing and camera times are zero.
 */
#include "vehicle/cameras/race_cameras.h"

#include "engine/camera/virtual_camera.h"
#include "engine/core/transform.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace vehicle::cameras {

using engine::camera::PlayableDirector;

void RaceCameraBase::Inject(engine::di::IObjectResolver& resolver) {
  InjectableGameCamera::Inject(resolver);
  if (auto s = resolver.TryResolve<contracts::IVehicleService>()) _vehicleService = std::move(s);
}

PlayableDirector* RaceCameraBase::Director() const { return GetComponent<PlayableDirector>(); }

void RaceCameraBase::Stop() {
  if (PlayableDirector* d = Director()) d->Stop();
}

void RaceCameraBase::Pause() {
  if (PlayableDirector* d = Director()) d->Pause();
}

void RaceCameraBase::Restart() {
  if (PlayableDirector* d = Director()) {
    d->SetTime(0);
    d->Play();
  }
}

void RaceCameraBase::LateUpdate() {
  // The flag is set in OnActivated and cleared in Unregister, so registered cameras that were not
  // switched to leave their virtual camera alone.
  if (!_isActive || !_vehicleService) return;
  engine::vehiclekit::VehicleController* car = _vehicleService->GetActiveLocalVehicle();
  engine::camera::VirtualCamera* vcam = GetVirtualCamera();
  if (!car || !vcam) return;
  Film(*vcam, *car->GetTransform());
}

void RaceCameraBase::PlaceOnShot(engine::camera::VirtualCamera& vcam, engine::Transform& car) {
  PlayableDirector* d = Director();
  if (!d) return;
  const engine::camera::TimelineKey key = d->Evaluate();
  // Keys are in the car's local space. With the car unrotated and unscaled at (10, 0, 0), a key
  // position of (0, 2, -6) becomes (10, 2, -6) in the world.
  const engine::Vector3 position = car.TransformPoint(key.position);
  const engine::Vector3 target = car.TransformPoint(key.lookAt);
  // Body and aim are turned off so that the rig's own follow and look-at steps do not replace the
  // forced pose.
  vcam.SetBody(engine::camera::BodyMode::None);
  vcam.SetAim(engine::camera::AimMode::None);
  vcam.ForceCameraPosition(position, engine::Quat::LookRotation(target - position, engine::Vector3(0, 1, 0)));
  vcam.Lens().fieldOfView = key.fieldOfView;
}

void RaceStartCamera::OnActivated() {
  _isActive = true;
  // The first sequence is the fallback when no name matches; with an empty list the director keeps
  // the asset it has.
  const engine::camera::TimelineAsset* chosen = sequences.empty() ? nullptr : &sequences.front();
  for (const auto& s : sequences)
    if (s.name == _subType.EnumName()) {
      chosen = &s;
      break;
    }
  PlayableDirector* d = Director();
  // The asset has to be set before the duration is read below, or the camera time would be that of
  // the previous shot.
  if (chosen && d) d->SetAsset(*chosen);
  // The length of the shot about to be played (sequences of one level may differ in length).
  _cameraTime = d ? static_cast<float>(d->Duration()) : 0.0f;
  Restart();
}

void RaceStartCamera::Film(engine::camera::VirtualCamera& vcam, engine::Transform& car) { PlaceOnShot(vcam, car); }

void RaceEndCamera::OnActivated() {
  _isActive = true;
  if (PlayableDirector* d = Director()) {
    // Hold keeps the last pose once the timeline ends, so the view of the car stays framed as in
    // the final key.
    d->SetWrapMode(engine::camera::DirectorWrapMode::Hold);
    d->Play();
  }
}

float RaceEndCamera::GetCameraTime() const {
  const PlayableDirector* d = Director();
  return d ? static_cast<float>(d->Duration()) : 0.0f;
}

void RaceEndCamera::Film(engine::camera::VirtualCamera& vcam, engine::Transform& car) {
  vcam.SetFollow(&car);
  PlaceOnShot(vcam, car);
}

}  // namespace vehicle::cameras

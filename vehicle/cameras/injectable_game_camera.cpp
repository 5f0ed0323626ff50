/*
 * Ties a camera component to its scope's camera service for the length of a level. Creation asks
 * for injection and subscribes to the two level events; loading registers the camera, and
 * unloading stops and unregisters it. Destruction ends the subscriptions and clears what the
 * service still holds of it.
 */
#include "vehicle/cameras/injectable_game_camera.h"

#include "engine/camera/orbital_follow.h"
#include "engine/core/game_object.h"
#include "foundation/injection/scope_registry.h"
#include "foundation/injection/shared_lifetime_scope.h"

namespace vehicle::cameras {

std::optional<foundation::injection::ScopeTypeId> InjectableGameCamera::ScopeType() {
  if (!_scopeType) _scopeType = foundation::injection::ScopeTypeId::Of<foundation::injection::SharedLifetimeScope>();
  return _scopeType;
}

void InjectableGameCamera::Inject(engine::di::IObjectResolver& resolver) {
  // When nothing resolves, a service set earlier is kept.
  if (auto service = resolver.TryResolve<IGameCameraService>()) _cameraService = std::move(service);
}

void InjectableGameCamera::OnCreated() {
  VirtualCameraExtension::OnCreated();
  foundation::injection::ScopeRegistry::RegisterForInjection(*this);
  _levelLoadedSub = GameCameraLevelEvents::OnLevelLoaded.SubscribeScoped([this] { OnLevelLoaded(); });
  _raceUnloadedSub = GameCameraLevelEvents::OnRaceUnloaded.SubscribeScoped([this] { Unregister(); });
}

void InjectableGameCamera::OnDestroyed() {
  VirtualCameraExtension::OnDestroyed();
  _levelLoadedSub.Reset();
  _raceUnloadedSub.Reset();
  // ForgetCamera is not part of the interface, hence the cast; with another implementation, or
  // with no service, this step is skipped.
  if (auto* service = dynamic_cast<GameCameraService*>(_cameraService.get())) service->ForgetCamera(AsGameCamera());
  foundation::injection::ScopeRegistry::UnregisterFromInjection(*this);
}

void InjectableGameCamera::OnLevelLoaded() {
  if (_cameraService) _cameraService->RegisterCamera(AsGameCamera());
}

void InjectableGameCamera::Unregister() {
  if (auto* race = dynamic_cast<IRaceCamera*>(this)) race->Stop();
  // Race cameras film only while this is set, so clearing it ends their per-frame work.
  _isActive = false;
  if (_cameraService) _cameraService->UnregisterCamera(AsGameCamera());
}

void GarageCamera::OnActivated() {
  engine::camera::VirtualCamera* vcam = GetVirtualCamera();
  if (!vcam) return;
  // Activated directly, the camera keeps 150 and outranks the 11 that the service gives its chosen
  // camera.
  vcam->SetPriority(150);
  if (engine::GameObject* spawnPoint = engine::GameObject::Find("VehicleSpawnPoint"))
    vcam->SetFollow(spawnPoint->GetTransform());
  if (auto* orbit = GetComponent<engine::camera::OrbitalFollow>()) {
    orbit->SetHorizontalAxisValue(-180);
    orbit->SetVerticalAxisValue(13);
  }
}

}  // namespace vehicle::cameras

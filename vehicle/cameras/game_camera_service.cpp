/*
 * Keeps a list of cameras by type and moves the player's view between them through virtual camera
 * priorities. A switch looks the type up, records the camera as current, activates it, raises its
 * priority, lowers the others and then announces the change. The list holds plain pointers it does
 * not own, so a dying camera has to be taken out through ForgetCamera.
 */
#include "vehicle/cameras/game_camera_service.h"

#include "engine/camera/virtual_camera.h"
#include "engine/core/errors.h"

namespace vehicle::cameras {

IGameCamera* GameCameraService::Find(const GameCameraType& type) const {
  for (const auto& [key, camera] : _cameras)
    if (key == type) return camera;
  return nullptr;
}

void GameCameraService::RegisterCamera(IGameCamera* camera) {
  if (!camera) throw engine::ArgumentError("RegisterCamera needs a camera");
  const GameCameraType type = camera->GetCameraType();
  if (Find(type))
    throw engine::ArgumentError("An item with the same key has already been added. Key: " + type.ToString());
  _cameras.emplace_back(type, camera);
}

void GameCameraService::UnregisterCamera(IGameCamera* camera) {
  if (!camera) return;
  const GameCameraType type = camera->GetCameraType();
  // Another camera that registered under the type keeps its entry.
  std::erase_if(_cameras, [&](const auto& entry) { return entry.first == type && entry.second == camera; });
}

// Matches by pointer alone and does not ask the camera for its type, so entries under any type go.
void GameCameraService::ForgetCamera(IGameCamera* camera) {
  std::erase_if(_cameras, [&](const auto& entry) { return entry.second == camera; });
  if (_currentCamera == camera) _currentCamera = nullptr;
  if (camera && _currentRaceCamera == dynamic_cast<IRaceCamera*>(camera)) _currentRaceCamera = nullptr;
}

void GameCameraService::SwitchCamera(const GameCameraType& type, const std::optional<GameCameraType>& subType) {
  IGameCamera* camera = Find(type);
  // An unregistered type leaves the current camera, the priorities and the listeners untouched.
  if (!camera) return;
  _currentCamera = camera;
  if (auto* race = dynamic_cast<IRaceCamera*>(camera)) {
    _currentRaceCamera = race;
    // Set before OnActivated, since a race start camera chooses its sequence by the sub type
    // during activation.
    race->SetSubType(subType.value_or(GameCameraType{}));
  }
  camera->OnActivated();
  // Comes after OnActivated and so overrides a priority set there: a garage camera that asks for
  // 150 ends at 11 when switched to here.
  if (auto* vcam = camera->GetVirtualCamera()) vcam->SetPriority(_activePriority);
  for (const auto& [key, other] : _cameras) {
    if (key == type) continue;
    engine::camera::VirtualCamera* vcam = other->GetVirtualCamera();
    if (vcam && vcam->IsPriorityEnabled()) vcam->SetPriority(_inactivePriority);
  }
  if (!OnCameraSwitched.Empty()) OnCameraSwitched.Invoke(camera->GetCameraType());
}

void GameCameraService::SetVehicleCameraAngle(const std::optional<GameCameraType>& angle) {
  if (!angle) return;
  _currentAngle = angle;
  if (!OnVehicleCameraAngleChanged.Empty()) OnVehicleCameraAngleChanged.Invoke(*angle);
}

}  // namespace vehicle::cameras

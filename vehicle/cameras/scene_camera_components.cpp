#include "vehicle/cameras/scene_camera_components.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/contracts/graphics_quality.h"

namespace vehicle::cameras {
namespace {

services::contracts::GraphicsQualityState& Quality() {
  return engine::World::Current().GetExtension<services::contracts::GraphicsQualityState>();
}

}  // namespace

void VirtualCameraBehaviour::Start() {
  _qualityChanged =
      Quality().changed.SubscribeScoped([this](services::contracts::QualityLevel) { ApplyRenderDistance(); });
  ApplyRenderDistance();
}

void VirtualCameraBehaviour::OnDestroyed() {
  _qualityChanged.Reset();
  Component::OnDestroyed();
}

void VirtualCameraBehaviour::ApplyRenderDistance() {
  const auto& quality = Quality();
  if (!quality.level || !quality.isCustomPreset) return;
  engine::camera::VirtualCamera* vcam = _virtualCamera.Get();
  if (!vcam) {
    engine::Debug::LogError("_virtualCamera", this);
    return;
  }
  vcam->Lens().farClipPlane = quality.cameraRenderDistance;
}

void MainCameraBehaviour::Start() {
  _qualityChanged =
      Quality().changed.SubscribeScoped([this](services::contracts::QualityLevel) { ApplyRenderDistance(); });
  ApplyRenderDistance();
}

void MainCameraBehaviour::OnDestroyed() {
  _qualityChanged.Reset();
  Component::OnDestroyed();
}

void MainCameraBehaviour::ApplyRenderDistance() {
  const auto& quality = Quality();
  if (!quality.level || !quality.isCustomPreset) return;
  engine::camera::Camera* cam = _camera.Get();
  if (!cam) {
    engine::Debug::LogError("_camera", this);
    return;
  }
  cam->SetFarClipPlane(quality.cameraRenderDistance);
}

}  // namespace vehicle::cameras

/*
 * Applies the graphics quality settings to scene cameras and post-processing volumes. Each
 * component reads the shared quality state of the current world once at the beginning and again on
 * every change event. Render distance is written only for a custom preset, while volumes are
 * chosen by the level alone.
 */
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

void RenderDistanceFollower::Start() {
  _qualityChanged =
      Quality().changed.SubscribeScoped([this](services::contracts::QualityLevel) { ApplyRenderDistance(); });
  // The event reports later changes only, so the present setting is applied here by hand.
  ApplyRenderDistance();
}

void RenderDistanceFollower::OnDestroyed() {
  // The handler captures this component, so the subscription must end before the component goes.
  _qualityChanged.Reset();
  Component::OnDestroyed();
}

std::optional<float> RenderDistanceFollower::PresetRenderDistance() {
  const auto& quality = Quality();
  // Both are needed: a level must be chosen and the preset must be custom. Otherwise callers
  // return early and the far clip keeps its value.
  if (!quality.level || !quality.isCustomPreset) return std::nullopt;
  return quality.cameraRenderDistance;
}

void VirtualCameraBehaviour::ApplyRenderDistance() {
  const std::optional<float> distance = PresetRenderDistance();
  if (!distance) return;
  engine::camera::VirtualCamera* vcam = _virtualCamera.Get();
  // The missing reference is logged only when there is a distance to apply; under other presets it
  // passes silently.
  if (!vcam) {
    engine::Debug::LogError("_virtualCamera", this);
    return;
  }
  vcam->Lens().farClipPlane = *distance;
}

void MainCameraBehaviour::ApplyRenderDistance() {
  const std::optional<float> distance = PresetRenderDistance();
  if (!distance) return;
  engine::camera::Camera* cam = _camera.Get();
  if (!cam) {
    engine::Debug::LogError("_camera", this);
    return;
  }
  cam->SetFarClipPlane(*distance);
}

PostProcessSelector::PostProcessSelector() {
  using services::contracts::QualityLevel;
  // Gives each of the four levels an entry with an empty reference, so a level without a volume is
  // simply skipped in SelectVolume.
  for (QualityLevel level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High, QualityLevel::Ultra})
    _volumes.Set(level, {});
}

void PostProcessSelector::OnCreated() {
  Component::OnCreated();
  _qualityChanged = Quality().changed.SubscribeScoped([this](services::contracts::QualityLevel) { SelectVolume(); });
  SelectVolume();
}

void PostProcessSelector::OnDestroyed() {
  _qualityChanged.Reset();
  Component::OnDestroyed();
}

void PostProcessSelector::SelectVolume() {
  // All off first, so a volume filed under several levels ends on when the current one names it.
  for (auto& [level, volume] : _volumes)
    if (engine::render::PostProcessVolume* v = volume.Get()) v->SetEnabled(false);
  const auto& level = Quality().level;
  // With no level chosen, all the volumes held here stay disabled.
  if (!level) return;
  if (const auto* volume = _volumes.Find(*level))
    if (engine::render::PostProcessVolume* v = volume->Get()) v->SetEnabled(true);
}

}  // namespace vehicle::cameras

/*
 * Switches one shared renderer feature on or off just before each camera renders. Enabling
 * subscribes to the render system's camera event and disabling drops the subscription. The flag
 * belongs to the renderer, not to a camera, so each call's decision stands until the next camera's
 * call or some other writer changes it.
 */
#include "services/effects/motion_blur_activator.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer_features.h"

namespace services::effects {

void MotionBlurActivator::OnEnable() {
  // Each enabling allows the missing-feature error to be logged once more.
  _reportedMissingFeature = false;
  _beginCameraRendering =
      engine::World::Current().GetExtension<engine::render::RenderSystem>().BeginCameraRendering().SubscribeScoped(
          [this](engine::camera::Camera* camera) {
            if (camera) OnBeginCameraRendering(*camera);
          });
}

void MotionBlurActivator::OnDisable() { _beginCameraRendering.Reset(); }

void MotionBlurActivator::OnBeginCameraRendering(const engine::camera::Camera& camera) {
  engine::render::RendererFeature* feature =
      motionBlurFeature.empty() ? nullptr : engine::render::RendererData::Shared().Find(motionBlurFeature);
  if (!feature) {
    // One line while enabled, not one a frame: the scene lacks it until it is fixed.
    if (!_reportedMissingFeature)
      engine::Debug::LogError(
          "MotionBlurKeywordHandler's motionBlurFeature is not referenced! Please assign it in inspector.",
          GetGameObject());
    _reportedMissingFeature = true;
    return;
  }
  const std::string& name = camera.GetGameObject()->Name();
  // Names must match whole and by case: "scenecamera" is not on the default list.
  const bool listed = std::find(cameraBlacklist.begin(), cameraBlacklist.end(), name) != cameraBlacklist.end();
  const bool active = !listed && engine::Application::IsPlaying();
  if (feature->active != active) feature->active = active;
}

}  // namespace services::effects

#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/type_name.h"

namespace engine::camera {
class Camera;
}

namespace services::effects {

// Switches the renderer's motion-blur feature for each camera about to render: on for the
// game's cameras while the game plays, off for the editor's scene and preview cameras.
class MotionBlurActivator final : public engine::Component {
 public:
  ENGINE_CLONEABLE(MotionBlurActivator)
  std::vector<std::string> cameraBlacklist{"SceneCamera", "Preview Scene Camera"};
  // The renderer feature's name (the renderer's features are known by name); set in the scene.
  std::string motionBlurFeature;

  template <class V>
  void VisitFields(V& v) {
    v("cameraBlacklist", cameraBlacklist);
    v("motionBlurFeature", motionBlurFeature);
  }

  // What the component does for one camera about to render.
  void OnBeginCameraRendering(const engine::camera::Camera& camera);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  engine::Subscription _beginCameraRendering;
  bool _reportedMissingFeature = false;
};

}  // namespace services::effects

ENGINE_TYPE_NAME(services::effects::MotionBlurActivator, "Services.Effects.MotionBlurActivator");

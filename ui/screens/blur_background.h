#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace ui::screens {

// Switches the renderer's blur of the race picture under a screen, by the feature's name.
class BlurBackground final : public engine::Component {
 public:
  ENGINE_CLONEABLE(BlurBackground)
  void SetBlurActive(bool active);
  void Enable() { SetBlurActive(true); }
  void Disable() { SetBlurActive(false); }

  template <class V>
  void VisitFields(V& v) {
    v("blurFeatureName", blurFeatureName);
  }
  std::string blurFeatureName = "BlurBackground";

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
  // A blur left on must not outlive its screen into other scenes.
  void OnDestroyed() override { SetBlurActive(false); }
};

}  // namespace ui::screens

ENGINE_TYPE_NAME(ui::screens::BlurBackground, "UI.Screens.BlurBackground");

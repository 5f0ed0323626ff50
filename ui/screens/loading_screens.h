#pragma once
#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"
#include "ui/screens/loading_progress.h"
#include "ui/screens/screen_base.h"

namespace ui::screens {

// A fill bar that follows the reported load progress. Each frame it moves towards the last
// reported value by twice the frame's unscaled time (so it takes about a second to catch up).
class LoadingFill {
 public:
  void SetTarget(engine::ui::Image* image, float value);
  void Step(engine::ui::Image* image, float unscaledDeltaTime);
  [[nodiscard]] float Target() const { return _target; }

 private:
  float _target = 0.0f;
};

// Base of the two loading screens: installs itself as the loading steps' progress sink when
// opened and leaves it when destroyed.
class LoadingScreenBase : public ScreenBase, public IProgress<float> {
 public:
  LoadingScreenBase() = default;
  LoadingScreenBase(const LoadingScreenBase& other) : ScreenBase(other) {}
  void Report(float value) override { _fill.SetTarget(FillImage(), value); }

 protected:
  [[nodiscard]] virtual engine::ui::Image* FillImage() const = 0;
  // Resolves the progress host and points it at this screen.
  void InstallAsProgressSink();
  void Update() override;
  void OnDestroyed() override;

 private:
  LoadingFill _fill;
};

// The global loading screen shown at start-up and while the main menu loads.
class MenuLoadingScreen final : public LoadingScreenBase {
 public:
  ENGINE_CLONEABLE(MenuLoadingScreen)
  [[nodiscard]] const ScreenType& GetScreenType() const override { return GlobalScreenType::MenuLoadingScreen; }

  ENGINE_REMAP_VISITED_FIELDS(ScreenBase)
  template <class V>
  void VisitFields(V& v) {
    ScreenBase::VisitFields(v);
    v("progressImage", progressImage);
  }

  engine::Ref<engine::ui::Image> progressImage;

 protected:
  void OnOpen(const ScreenData& data) override;
  void OnClose() override {}
  [[nodiscard]] engine::ui::Image* FillImage() const override { return progressImage.Get(); }
};

}  // namespace ui::screens

ENGINE_TYPE_NAME(ui::screens::MenuLoadingScreen, "UI.Screens.MenuLoadingScreen");

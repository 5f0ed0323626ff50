/*
 * Moves a loading screen's fill bar towards the progress reported to it. A screen installs itself
 * at the host as the sink, Report sets the target, and Update eases the bar while the screen is
 * open.
 */
#include "ui/screens/loading_screens.h"

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "foundation/injection/service_locator.h"

namespace ui::screens {

void LoadingFill::SetTarget(engine::ui::Image* image, float value) {
  _target = value;
  Step(image, engine::Time::UnscaledDeltaTime());
}

void LoadingFill::Step(engine::ui::Image* image, float unscaledDeltaTime) {
  if (!image) return;
  const float f = image->FillAmount();
  if (f == _target) return;
  // At 0.1 seconds t is 0.2, so a bar at 0.5 aiming for 1.0 moves to 0.6; the clamp prevents
  // overshooting on long frames.
  const float t = engine::Mathf::Clamp01(2.0f * unscaledDeltaTime);
  image->SetFillAmount(f + (_target - f) * t);
}

void LoadingScreenBase::InstallAsProgressSink() {
  if (auto host = foundation::injection::ServiceLocator::Resolve<ILoadingProgressHost>())
    host->SetLoadingProgress(this);
}

void LoadingScreenBase::Update() {
  if (IsOpen()) _fill.Step(FillImage(), engine::Time::UnscaledDeltaTime());
}

void LoadingScreenBase::OnDestroyed() {
  ScreenBase::OnDestroyed();
  // The host must not keep a sink that is gone.
  std::shared_ptr<ILoadingProgressHost> host;
  // Another screen may have installed itself since, and its sink must stay.
  if (foundation::injection::ServiceLocator::TryResolve(host) && host && host->LoadingProgress() == this)
    host->SetLoadingProgress(nullptr);
}

void MenuLoadingScreen::OnOpen(const ScreenData& data) {
  (void)data;
  InstallAsProgressSink();
}

}  // namespace ui::screens

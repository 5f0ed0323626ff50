/*
 * Turns button clicks into analytics events. The button must be set before Start, which is where
 * the subscription is made, while the hub is read at click time and may arrive later.
 */
#include "services/analytics/analytics_reporter_for_button.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace services::analytics {

void AnalyticsReporterForButton::Inject(engine::di::IObjectResolver& resolver) {
  // A failed lookup keeps a hub that was set earlier.
  if (auto hub = resolver.TryResolve<IAnalyticsHub>()) _analyticsHub = std::move(hub);
}

void AnalyticsReporterForButton::Start() {
  if (engine::ui::Button* button = _button.Get()) {
    // The callback captures this, so OnDestroyed drops the subscription before the component goes
    // away.
    _clickSubscription = button->onClick.SubscribeScoped([this] { OnClick(); });
  }
}

void AnalyticsReporterForButton::OnDestroyed() {
  InjectableComponent::OnDestroyed();
  _clickSubscription.Reset();
}

void AnalyticsReporterForButton::OnClick() {
  if (!_button || !_analyticsHub) return;
  engine::GameObject* screen = _parentScreenObject.Get();
  _analyticsHub->ReportEvent(
      kEventName,
      EventParameters{{kButtonName, AnalyticsEventParameter::FromString(GetGameObject()->Name())},
                      {kTime, AnalyticsEventParameter::FromDouble(engine::Time::TimeAsDouble())},
                      {kScreenName, AnalyticsEventParameter::FromString(screen ? screen->Name() : "not_set")}});
}

}  // namespace services::analytics

/*
 * Takes a screen through opening and closing around the OnOpen and OnClose hooks that a concrete
 * screen supplies. Both directions switch the content object, try to report to analytics, update
 * _isOpen, run the hook and then notify listeners. The injectable variant adds registration with
 * the scope registry, made on creation and withdrawn on destruction.
 */
#include "ui/screens/screen_base.h"

#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "foundation/injection/scope_registry.h"
#include "foundation/injection/service_locator.h"

namespace ui::screens {

void ScreenBase::Open(const ScreenData& data) {
  if (engine::Transform* content = screenContent.Get()) content->GetGameObject()->SetActive(true);
  // Reporting failures derived from std::exception are logged and swallowed here, so they cannot
  // stop the screen from opening.
  try {
    if (auto analytics = GetAnalytics()) Report(kScreenOpenEvent);
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what(), this);
  }
  if (_isOpen) OnClose();
  const bool wasOpen = _isOpen;
  _isOpen = true;
  OnOpen(data);
  // Reopening an open screen reruns the hooks but raises no event, since it was already shown.
  if (!wasOpen) OnAnyScreenShown.Invoke(*this, true);
}

void ScreenBase::Close() {
  if (engine::Transform* content = screenContent.Get()) content->GetGameObject()->SetActive(false);
  try {
    auto analytics = GetAnalytics();
    if (analytics && analytics->IsReady()) Report(kScreenClosedEvent);
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what(), this);
  }
  const bool wasOpen = _isOpen;
  _isOpen = false;
  // Runs even if the screen was not open, so an OnClose override must cope without a preceding
  // OnOpen.
  OnClose();
  if (wasOpen) OnAnyScreenShown.Invoke(*this, false);
}

std::shared_ptr<services::analytics::IAnalyticsHub> ScreenBase::GetAnalytics() {
  if (!_analytics && !foundation::injection::ServiceLocator::TryResolve(_analytics))
    engine::Debug::LogError("Service not found for services::analytics::IAnalyticsHub");
  return _analytics;
}

// Uses _analytics directly, so GetAnalytics must have returned a hub beforehand, as Open and Close
// check.
void ScreenBase::Report(const char* eventName) {
  using services::analytics::AnalyticsEventParameter;
  services::analytics::EventParameters parameters;
  parameters.reserve(2);
  parameters.emplace_back(kScreenNameParameter, AnalyticsEventParameter::FromString(GetGameObject()->Name()));
  parameters.emplace_back(kTimeParameter, AnalyticsEventParameter::FromFloat(engine::Time::GetTime()));
  _analytics->ReportEvent(eventName, std::move(parameters));
}

std::optional<foundation::injection::ScopeTypeId> InjectableScreenBase::GetScopeType() {
  if (!_scopeType) _scopeType = foundation::injection::ScopeTypeId::Of<foundation::injection::SharedLifetimeScope>();
  return _scopeType;
}

void InjectableScreenBase::OnCreated() {
  ScreenBase::OnCreated();
  foundation::injection::ScopeRegistry::RegisterForInjection(*this);
}

void InjectableScreenBase::OnDestroyed() {
  ScreenBase::OnDestroyed();
  foundation::injection::ScopeRegistry::UnregisterFromInjection(*this);
}

}  // namespace ui::screens

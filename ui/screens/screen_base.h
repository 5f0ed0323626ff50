#pragma once
#include <any>
#include <memory>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "foundation/injection/injectable_component_base.h"
#include "foundation/injection/shared_lifetime_scope.h"
#include "services/analytics/i_analytics_hub.h"
#include "ui/screens/screen_type.h"

namespace ui::screens {

// What a caller of ScreenNavigator::Show hands the screen (often nothing).
using ScreenData = std::any;

// Common part of every screen: one content object that is active exactly while the screen is
// open, an analytics event for each opening and closing, and the screen's own work.
class ScreenBase : public engine::Component {
 public:
  static constexpr const char* kScreenOpenEvent = "screen_open";
  static constexpr const char* kScreenClosedEvent = "screen_closed";
  static constexpr const char* kScreenNameParameter = "screen_name";
  static constexpr const char* kTimeParameter = "time";

  ScreenBase() = default;
  ScreenBase(const ScreenBase& other) : engine::Component(other), screenContent(other.screenContent) {}

  // Shows the content, reports "screen_open" and runs OnOpen. Opening an open screen runs it
  // again, after the screen's own closing work, so listeners added in OnOpen are not doubled.
  void Open(const ScreenData& data = {});
  // Hides the content, reports "screen_closed" once analytics is ready, and runs OnClose.
  void Close();
  // The screen's type (the key its provider files it under).
  [[nodiscard]] virtual const ScreenType& GetScreenType() const = 0;
  // The analytics hub, resolved on first use and kept; tried again after a failed resolution.
  std::shared_ptr<services::analytics::IAnalyticsHub> GetAnalytics();
  // Raised as any screen opens (true) or closes (false); the headless run prints them.
  static inline engine::Event<const ScreenBase&, bool> OnAnyScreenShown;
  // Between Open and Close.
  [[nodiscard]] bool IsOpen() const { return _isOpen; }

  ENGINE_REMAP_VISITED_FIELDS()

  template <class V>
  void VisitFields(V& v) {
    v("screenContent", screenContent);
  }

  engine::Ref<engine::Transform> screenContent;

 protected:
  virtual void OnOpen(const ScreenData& data) = 0;
  virtual void OnClose() = 0;

 private:
  void Report(const char* eventName);
  std::shared_ptr<services::analytics::IAnalyticsHub> _analytics;
  bool _isOpen = false;
};

// A screen that receives its services from the shared scope, once that scope exists.
class InjectableScreenBase : public ScreenBase, public foundation::injection::IScopeInjectable {
 public:
  std::optional<foundation::injection::ScopeTypeId> ScopeType() override { return GetScopeType(); }
  void Inject(engine::di::IObjectResolver& resolver) override { (void)resolver; }
  // The shared scope's class, computed once.
  virtual std::optional<foundation::injection::ScopeTypeId> GetScopeType();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  std::optional<foundation::injection::ScopeTypeId> _scopeType;
};

}  // namespace ui::screens

/*
 * Declares a component that combines two serialized references, the button and its screen, with a
 * hub and a click subscription that exist only at run time. Injection or the setter supplies the
 * hub, Start connects the click, and OnDestroyed disconnects it.
 */
#pragma once
#include <memory>

#include "engine/assets/object_ref_json.h"
#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "engine/ui/selectable.h"
#include "foundation/injection/injectable_component.h"
#include "services/analytics/i_analytics_hub.h"

namespace services::analytics {

// Reports every click of its button as "any_button_clicked", with the screen it sits on.
class AnalyticsReporterForButton : public foundation::injection::InjectableComponent {
 public:
  static constexpr const char* kEventName = "any_button_clicked";
  static constexpr const char* kButtonName = "button_name";
  static constexpr const char* kTime = "time";
  static constexpr const char* kScreenName = "screen_name";

  void Inject(engine::di::IObjectResolver& resolver) override;
  // Changing the button after Start does not move the existing subscription to the new one.
  void SetButton(engine::Ref<engine::ui::Button> button) { _button = button; }
  void SetParentScreenObject(engine::Ref<engine::GameObject> screen) { _parentScreenObject = screen; }
  void SetAnalyticsHub(std::shared_ptr<IAnalyticsHub> hub) { _analyticsHub = std::move(hub); }

  template <class V>
  void VisitFields(V& v) {
    // These strings are the field names the visitor sees, so renaming one breaks data stored under
    // it.
    v("_button", _button);
    v("_parentScreenObject", _parentScreenObject);
  }

 protected:
  void Start() override;
  void OnDestroyed() override;

 private:
  void OnClick();

  engine::Ref<engine::ui::Button> _button;
  // May stay empty; the event then carries "not_set" as its screen name.
  engine::Ref<engine::GameObject> _parentScreenObject;
  std::shared_ptr<IAnalyticsHub> _analyticsHub;
  engine::Subscription _clickSubscription;
};

}  // namespace services::analytics

ENGINE_TYPE_NAME(services::analytics::AnalyticsReporterForButton, "Services.Analytics.AnalyticsReporterForButton");

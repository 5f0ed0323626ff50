#pragma once
#include <any>
#include <memory>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_sequence.h"
#include "foundation/injection/injectable_component.h"
#include "ui/popups/popup_type.h"

namespace ui::popups {

// What a caller hands a popup when showing it (often nothing).
using PopupData = std::any;

// Common part of the game's popups: a content object shown by Show and hidden when the hide
// sequence ends (at once when not animated), optional authored show and hide sequences, and a
// timed show-then-hide. A new show or hide completes the running sequence first, with its
// completion hook, so a hook always runs before the next sequence starts.
class BasePopup : public foundation::injection::InjectableComponent {
 public:
  BasePopup() = default;
  BasePopup(const BasePopup& other)
      : foundation::injection::InjectableComponent(other),
        popupContent(other.popupContent),
        canvasGroup(other.canvasGroup) {}

  // The key the provider files this popup under.
  [[nodiscard]] virtual PopupType GetPopupType() const = 0;

  virtual void Show(const PopupData& data);
  virtual void Hide(bool animated);
  // Waits the show delay (game time), shows, waits the hide delay and hides animated; returns
  // at once. A later call replaces a run still waiting, so only the newest run hides.
  void StartShowHideWithDelay(float showDelay, float hideDelay, const PopupData& data = {});
  // True between Show and the end of the hide.
  [[nodiscard]] bool IsShown() const;

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("popupContent", popupContent);
    v("canvasGroup", canvasGroup);
  }

  engine::Ref<engine::Transform> popupContent;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;

 protected:
  [[nodiscard]] virtual engine::ui::UiSequence* CreateShowSequence() { return nullptr; }
  [[nodiscard]] virtual engine::ui::UiSequence* CreateHideSequence() { return nullptr; }
  virtual void OnShow(const PopupData& data) = 0;
  virtual void OnHide() = 0;
  virtual void OnHideCompleted();
  virtual void OnShowCompleted() {}
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
  void OnDestroyed() override;

  void SetContentActive(bool active);

 private:
  enum class Pending : std::uint8_t { None, Show, Hide };
  void CompleteRunning();
  void Start(engine::ui::UiSequence* sequence, Pending kind);
  void Finish();
  engine::Task<> ShowHideWithDelay(float showDelay, float hideDelay, PopupData data, engine::CancellationToken token);

  engine::Ref<engine::ui::UiSequence> _sequence;
  engine::Subscription _sequenceDone;
  Pending _pending = Pending::None;
  std::unique_ptr<engine::CancellationTokenSource> _delayedRun;
};

}  // namespace ui::popups

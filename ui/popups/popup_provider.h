#pragma once
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "foundation/utilities/singleton_component.h"
#include "ui/popups/base_popup.h"
#include "ui/popups/popup_type.h"

namespace ui::popups {

// The one way to the game's popups: show, hide, show-then-hide, or the popup itself, by type.
// Popups are neither queued nor exclusive; several may be up at once.
class PopupProvider final : public foundation::utilities::SingletonComponent<PopupProvider> {
 public:
  PopupProvider() = default;
  PopupProvider(const PopupProvider& other)
      : foundation::utilities::SingletonComponent<PopupProvider>(other), gamePopups(other.gamePopups) {}
  ENGINE_CLONEABLE(PopupProvider)

  static constexpr const char* kMissingPopup = "PopupProvider Does Not Contain Popup";

  void ShowPopup(PopupType type, const PopupData& data = {});
  void HidePopup(PopupType type, bool animated);
  // Returns at once; the popup shows after the show delay and hides after the hide delay.
  void ShowPopupWithDelay(PopupType type, float showDelay, float hideDelay, const PopupData& data = {});
  // The popup of the type, or none (logged).
  [[nodiscard]] BasePopup* GetPopupOfType(PopupType type) const;
  // The popup as its own class, or none.
  template <class T>
  [[nodiscard]] T* Get(PopupType type) const {
    return dynamic_cast<T*>(GetPopupOfType(type));
  }

  void RemapReferences(const engine::ObjectMap& map) override {
    for (auto& popup : gamePopups) map.Remap(popup);
  }
  template <class V>
  void VisitFields(V& v) {
    SingletonComponent<PopupProvider>::VisitFields(v);
    v("gamePopups", gamePopups);
  }

  // Every popup files itself under its own type; a later one of a type replaces an earlier one.
  std::vector<engine::Ref<BasePopup>> gamePopups;

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// The provider's popup of a type, when a provider exists: callers that may run while the
// scene is torn down (screens closing) go through these and do nothing without one.
BasePopup* FindPopup(PopupType type);
void HidePopupIfAny(PopupType type, bool animated);
void ShowPopupIfAny(PopupType type, const PopupData& data = {});
void ShowPopupWithDelayIfAny(PopupType type, float showDelay, float hideDelay, const PopupData& data = {});

}  // namespace ui::popups

ENGINE_TYPE_NAME(ui::popups::PopupProvider, "UI.Popups.PopupProvider");

#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/pooling/pool_options.h"
#include "foundation/utilities/u_date_time.h"
#include "ui/runtime/ui_behaviour_base.h"

namespace ui::runtime {

class DynamicPopupBehaviour;

// How a generic popup was closed.
enum class PopupCloseType : std::int32_t {
  ClosedByUserClick = 0,
  ClosedByCode = 1,
  ForceClosedAll = 2,
  AutoClosed = 3
};

using OnPopupClosedDel = std::function<void(PopupCloseType)>;

// Describes a generic popup (a value: copied when shown).
struct PopupBuilder {
  std::string TitleText;
  std::string BodyText;
  bool AutoCloseOnAnyActionButtonPress = false;
  bool ActivateCloseButton = false;
  bool CloseWhenBackgroundPress = false;
  // One button per entry, in insertion order.
  std::vector<std::pair<std::string, std::function<void()>>> ActionButtons;
  OnPopupClosedDel OnPopupClosedCallback;

  [[nodiscard]] static PopupBuilder Build(std::string titleText, std::string bodyText,
                                          bool autoCloseOnAnyActionButtonPress, bool activateCloseButton,
                                          bool closeWhenBackgroundPress);
  // A second button with the same text replaces the first one's action.
  PopupBuilder& AddActionButton(const std::string& buttonText, std::function<void()> onClick);
  PopupBuilder& SetPopupClosedCallback(OnPopupClosedDel callback);
  // The action of a button text, or none.
  [[nodiscard]] const std::function<void()>* FindAction(const std::string& buttonText) const;
  // Shows a copy through the runtime UI; none (logged) without a title or a body.
  DynamicPopupBehaviour* Show() const;
};

// One action button of a generic popup.
class PopupButtonBehaviour final : public engine::Component {
 public:
  ENGINE_CLONEABLE(PopupButtonBehaviour)
  PopupButtonBehaviour() = default;
  PopupButtonBehaviour(const PopupButtonBehaviour& other)
      : engine::Component(other), _button(other._button), _text(other._text) {}

  [[nodiscard]] engine::ui::Button* Button() const { return _button.Get(); }
  [[nodiscard]] engine::ui::Text* Label() const { return _text.Get(); }
  void SetButton(const std::string& text, std::function<void()> action);

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("_button", _button);
    v("_text", _text);
  }

  engine::Ref<engine::ui::Button> _button;
  engine::Ref<engine::ui::Text> _text;
  std::function<void()> action;

 protected:
  void OnDisable() override { action = nullptr; }
  void OnDestroyed() override {
    engine::Component::OnDestroyed();
    action = nullptr;
  }
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// A generic popup with a title, a body, action buttons, an optional close button and closing by
// a background tap; pooled. Closed at most once per show.
class DynamicPopupBehaviour final : public UIBehaviourBase<DynamicPopupBehaviour>,
                                    public foundation::pooling::IPoolCallbacks {
 public:
  ENGINE_CLONEABLE(DynamicPopupBehaviour)
  DynamicPopupBehaviour() = default;
  DynamicPopupBehaviour(const DynamicPopupBehaviour& other)
      : UIBehaviourBase(other),
        _titleText(other._titleText),
        _bodyText(other._bodyText),
        _backgroundButton(other._backgroundButton),
        _closeButton(other._closeButton),
        _referenceButton(other._referenceButton) {}
  DynamicPopupBehaviour* GetBehaviour() override { return this; }

  void Show(const PopupBuilder& builder);
  void Close();
  void OnClickBackgroundButton();
  void OnClickCloseButton();
  // Closes every open popup with ForceClosedAll.
  static void CloseAllPopups();
  [[nodiscard]] static bool IsThereAnyPopupActive();

  [[nodiscard]] const PopupBuilder& Builder() const { return builder; }
  [[nodiscard]] const std::vector<engine::Ref<PopupButtonBehaviour>>& SpawnedButtons() const { return _spawnedButtons; }

  void OnGetFromPool() override;
  void OnReturnToPool() override {}

  ENGINE_REMAP_VISITED_FIELDS(UIBehaviourBase)
  template <class V>
  void VisitFields(V& v) {
    UIBehaviourBase::VisitFields(v);
    v("_titleText", _titleText);
    v("_bodyText", _bodyText);
    v("_backgroundButton", _backgroundButton);
    v("_closeButton", _closeButton);
    v("_referenceButton", _referenceButton);
  }

  engine::Ref<engine::ui::Text> _titleText;
  engine::Ref<engine::ui::Text> _bodyText;
  engine::Ref<engine::ui::Button> _backgroundButton;
  engine::Ref<engine::ui::Button> _closeButton;
  engine::Ref<PopupButtonBehaviour> _referenceButton;
  std::vector<engine::Ref<PopupButtonBehaviour>> _spawnedButtons;
  PopupBuilder builder;

 protected:
  void Start() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return true; }

 private:
  void SetButtons();
  bool InternalCommonClose();
  void Release();
  void TriggerPopupClosed(PopupCloseType cause);
  std::uint64_t _backgroundToken = 0;
  std::uint64_t _closeToken = 0;
  // Counts shows, so a close callback that shows the popup again keeps its new content.
  std::uint64_t _showGeneration = 0;
  std::vector<std::pair<engine::Ref<PopupButtonBehaviour>, std::uint64_t>> _buttonTokens;
};

// A captured call stack with a status text, for the developer's own tracing; the game makes none.
struct UICallStacktraceInfo {
  std::string status;
  foundation::utilities::UDateTime dateTime;
  std::vector<std::string> stacktrace;
  std::string stacktraceString;
  // Writes the stack to the log.
  void PrintToConsole() const;
};

}  // namespace ui::runtime

ENGINE_TYPE_NAME(ui::runtime::PopupButtonBehaviour, "UI.Runtime.PopupButtonBehaviour");
ENGINE_TYPE_NAME(ui::runtime::DynamicPopupBehaviour, "UI.Runtime.DynamicPopupBehaviour");

#pragma once
#include <string>
#include <utility>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_sequence.h"
#include "ui/screens/currency_display_panel.h"
#include "ui/screens/screen_base.h"

namespace ui::screens {

// The garage scene's screen: the coins, the game's version and the community chat button.
class MainMenuScreen final : public InjectableScreenBase {
 public:
  ENGINE_CLONEABLE(MainMenuScreen)
  // The community server's invite link, as the build was configured; empty when it has none.
  [[nodiscard]] static const std::string& BuildInviteLink();
  // Where the link goes: the platform opens it (the browser in a window, one line headless).
  static inline engine::Event<const std::string&> OnOpenLinkRequested;

  [[nodiscard]] const ScreenType& GetScreenType() const override { return GarageScreenType::MainMenuScreen; }

  ENGINE_REMAP_VISITED_FIELDS(ScreenBase)
  template <class V>
  void VisitFields(V& v) {
    ScreenBase::VisitFields(v);
    v("currencyDisplayPanel", currencyDisplayPanel);
    v("discordButton", discordButton);
    v("versionText", versionText);
  }

  engine::Ref<CurrencyDisplayPanel> currencyDisplayPanel;
  engine::Ref<engine::ui::Button> discordButton;
  engine::Ref<engine::ui::Text> versionText;

  // The link this screen opens: the build's unless set otherwise. Without one the community
  // button is hidden.
  void SetCommunityInviteLink(std::string link) { _inviteLink = std::move(link); }
  [[nodiscard]] const std::string& CommunityInviteLink() const { return _inviteLink; }

  void OnCommunityClicked();

 protected:
  void OnOpen(const ScreenData& data) override;
  void OnClose() override;

 private:
  engine::Subscription _communityClicked;
  std::string _inviteLink = BuildInviteLink();
};

// Shown when a race is about to be lost: give up, or continue after a rewarded ad. It only
// announces the presses; the race's pre-fail state listens while it is active.
class PreFailScreen final : public InjectableScreenBase {
 public:
  ENGINE_CLONEABLE(PreFailScreen)
  static inline engine::Event<> OnFailButtonClicked;
  static inline engine::Event<> OnRewardButtonClicked;

  [[nodiscard]] const ScreenType& GetScreenType() const override { return LevelScreenType::PreFailScreen; }

  ENGINE_REMAP_VISITED_FIELDS(ScreenBase)
  template <class V>
  void VisitFields(V& v) {
    ScreenBase::VisitFields(v);
    v("failButton", failButton);
    v("retryButton", retryButton);
    v("preFailPanel", preFailPanel);
    v("animationSequencer", animationSequencer);
  }

  engine::Ref<engine::ui::Button> failButton;
  engine::Ref<engine::ui::Button> retryButton;
  engine::Ref<engine::Transform> preFailPanel;
  engine::Ref<engine::ui::UiSequence> animationSequencer;

  static void RaiseFailClicked() {
    if (!OnFailButtonClicked.Empty()) OnFailButtonClicked.Invoke();
  }
  static void RaiseRewardClicked() {
    if (!OnRewardButtonClicked.Empty()) OnRewardButtonClicked.Invoke();
  }

 protected:
  void OnOpen(const ScreenData& data) override;
  void OnClose() override;

 private:
  engine::Subscription _failClicked;
  engine::Subscription _retryClicked;
};

}  // namespace ui::screens

ENGINE_TYPE_NAME(ui::screens::MainMenuScreen, "UI.Screens.MainMenuScreen");
ENGINE_TYPE_NAME(ui::screens::PreFailScreen, "UI.Screens.PreFailScreen");

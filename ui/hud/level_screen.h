#pragma once
#include "core/level/level_data.h"
#include "engine/core/event.h"
#include "engine/core/remap_fields.h"
#include "engine/core/type_name.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "ui/hud/level_vehicle_speed_panel.h"
#include "ui/screens/screen_base.h"

namespace ui::hud {

// The race's base HUD under the race-mode screen: the settings (pause) and camera buttons,
// locked until the race really runs, and the high-speed popup when a streak starts.
class LevelScreen final : public screens::InjectableScreenBase {
 public:
  LevelScreen() = default;
  LevelScreen(const LevelScreen& other)
      : screens::InjectableScreenBase(other),
        gameplayContent(other.gameplayContent),
        settingsButton(other.settingsButton),
        cameraButton(other.cameraButton),
        speedPanel(other.speedPanel) {}
  ENGINE_CLONEABLE(LevelScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    return screens::LevelScreenType::LevelScreen;
  }

  // Seconds before the gameplay content fades in when the race's progress begins: long for a
  // brand-new player, so the first tutorial starts before the buttons are usable.
  static inline float ButtonTutorialDelay = 1.75f;
  static constexpr float kFadeSeconds = 0.4f;

  // Raised when the settings button is pressed.
  engine::Event<> OnBackButtonClicked;

  void FadeInGameplayContent(bool useTutorialDelay);
  void EnableButtons();
  void OnCountdownTick(int count);
  void OnHighSpeedStatusChanged(bool inHighSpeed, float seconds);
  void OnSettingsClicked();

  ENGINE_REMAP_VISITED_FIELDS(ScreenBase)
  template <class V>
  void VisitFields(V& v) {
    ScreenBase::VisitFields(v);
    v("gameplayContent", gameplayContent);
    v("settingsButton", settingsButton);
    v("cameraButton", cameraButton);
    v("speedPanel", speedPanel);
  }

  engine::Ref<engine::ui::CanvasGroup> gameplayContent;
  engine::Ref<engine::ui::Button> settingsButton;
  engine::Ref<engine::ui::Button> cameraButton;
  // The speed and gear read-out (none: the screen shows the buttons alone).
  engine::Ref<LevelVehicleSpeedPanel> speedPanel;

 protected:
  // Data: the level's race data (a pointer), for the race type.
  void OnOpen(const screens::ScreenData& data) override;
  void OnClose() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  void SetButtonsInteractable(bool value);

  bool _isOpen = false;
  bool _highSpeedPopupShown = false;
  core::level::RaceType _raceType = core::level::RaceType::None;
  engine::tween::Tween _fade;
  engine::Subscription _highSpeed;
  engine::Subscription _progress;
  engine::Subscription _countdown;
  engine::Subscription _settings;
  engine::Subscription _camera;
};

}  // namespace ui::hud

ENGINE_TYPE_NAME(ui::hud::LevelScreen, "UI.Hud.LevelScreen");

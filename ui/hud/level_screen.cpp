/*
 * Runs the base race HUD from open to close. Opening hides the gameplay content, locks both
 * buttons and subscribes to race, popup and button events. The race's progress event then starts
 * the fade, and the buttons unlock when it completes or when the countdown reaches zero, whichever
 * comes first. Closing undoes all of this, so the screen can be opened again.
 */
#include "ui/hud/level_screen.h"

#include "engine/vehiclekit/vehicle_input.h"
#include "race/contracts/race_events.h"
#include "ui/hud/race_data_of.h"
#include "ui/hud/race_hud.h"
#include "ui/popups/popup_provider.h"
#include "ui/popups/race_popups.h"

namespace ui::hud {

using popups::PopupType;

void LevelScreen::OnOpen(const screens::ScreenData& data) {
  const core::level::LevelRaceData* raceData = RaceDataOf(data);
  // Without race data the type is None, which leaves the high-speed popup enabled.
  _raceType = raceData ? raceData->raceType : core::level::RaceType::None;
  if (engine::ui::CanvasGroup* group = gameplayContent.Get()) group->SetAlpha(0.0f);
  _highSpeed = popups::PopupEvents::OnHighSpeedStatusChanged.SubscribeScoped(
      [this](bool active, float seconds) { OnHighSpeedStatusChanged(active, seconds); });
  _progress = race::contracts::RaceEvents::OnProgressStarted.SubscribeScoped([this] { FadeInGameplayContent(true); });
  _countdown =
      race::contracts::RaceEvents::OnCountdownTick.SubscribeScoped([this](int count) { OnCountdownTick(count); });
  if (engine::ui::Button* button = settingsButton.Get())
    _settings = button->onClick.SubscribeScoped([this] { OnSettingsClicked(); });
  // The gameplay camera takes the press as the driver's change-camera input.
  if (engine::ui::Button* button = cameraButton.Get())
    _camera = button->onClick.SubscribeScoped([] { engine::vehiclekit::VehicleInputProvider::PressChangeCamera(); });
  SetButtonsInteractable(false);
  if (LevelVehicleSpeedPanel* speed = speedPanel.Get()) speed->StartUpdating();
  _isOpen = true;
}

void LevelScreen::OnClose() {
  // The scene may be going: without a provider there is nothing left to hide.
  popups::HidePopupIfAny(PopupType::HighSpeedPopup, false);
  popups::HidePopupIfAny(PopupType::ScoreComboPopup, true);
  _highSpeed.Reset();
  _progress.Reset();
  _countdown.Reset();
  _settings.Reset();
  _camera.Reset();
  // The fade's completion callback captures this screen, so it must not outlive the close.
  _fade.Kill();
  _highSpeedPopupShown = false;
  if (LevelVehicleSpeedPanel* speed = speedPanel.Get()) speed->StopUpdating();
  _isOpen = false;
}

void LevelScreen::SetButtonsInteractable(bool value) {
  if (engine::ui::Button* b = settingsButton.Get()) b->SetInteractable(value);
  if (engine::ui::Button* b = cameraButton.Get()) b->SetInteractable(value);
}

void LevelScreen::FadeInGameplayContent(bool useTutorialDelay) {
  engine::ui::CanvasGroup* group = gameplayContent.Get();
  // With no group to fade there is no completion to wait for, so the buttons unlock at once.
  if (!group) {
    EnableButtons();
    return;
  }
  _fade.Kill();
  // The tween holds a reference, not the raw pointer, and looks the group up again at each step.
  engine::Ref<engine::ui::CanvasGroup> target(group);
  _fade = engine::tween::Tweens::Float(group->Alpha(), 1.0f, kFadeSeconds, [target](float a) {
    if (engine::ui::CanvasGroup* g = target.Get()) g->SetAlpha(a);
  });
  // With the delay at 1.75 s and the fade at 0.4 s, this unlocks the buttons about 2.15 s after
  // progress starts.
  _fade.SetDelay(useTutorialDelay ? ButtonTutorialDelay : 0.0f).OnComplete([this] { EnableButtons(); });
}

void LevelScreen::EnableButtons() { SetButtonsInteractable(true); }

void LevelScreen::OnCountdownTick(int count) {
  // Ticks 2 and 1 change nothing: 3 locks and 0 unlocks, so a repeated countdown locks the buttons
  // again.
  if (count == 3) SetButtonsInteractable(false);
  else if (count <= 0) SetButtonsInteractable(true);
}

void LevelScreen::OnHighSpeedStatusChanged(bool inHighSpeed, float) {
  if (!inHighSpeed) {
    _highSpeedPopupShown = false;
    return;
  }
  // One popup per streak: the flag holds until the status goes false.
  if (_highSpeedPopupShown || _raceType == core::level::RaceType::ClassicRace) return;
  popups::ShowPopupIfAny(PopupType::HighSpeedPopup);
  _highSpeedPopupShown = true;
}

void LevelScreen::OnSettingsClicked() {
  if (IRaceHud* hud = IRaceHud::Current()) hud->PauseRace();
  OnBackButtonClicked.Invoke();
}

}  // namespace ui::hud

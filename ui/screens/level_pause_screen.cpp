/*
 * Runs the option rows and the pause screen of a race. A press in a row repaints it and raises the
 * option's index; OnOpen subscribes the screen to those events, the sliders and the buttons, and
 * fills the controls from the saved records. The setting handlers hand a change to the race's
 * settings service, if one is registered, and store it in the local records. A graphics change
 * takes time, so it runs as a task behind a loading notice, with later presses parked in one slot.
 * OnClose drops the subscriptions but does not stop that task.
 */
#include "ui/screens/level_pause_screen.h"

#include <exception>

#include "core/level/runtime/level_start_context.h"
#include "core/records/local_settings_data.h"
#include "core/records/vehicle_control_data.h"
#include "core/level/race_type.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "ui/runtime/runtime_ui.h"
#include "vehicle/inputtypes/controller_type.h"

namespace ui::screens {

using foundation::injection::ServiceLocator;
using foundation::localdata::Storage;
using vehicle::inputtypes::ControllerType;

// Shows or hides the button's own image through its alpha, keeping the hue, and recolours the
// label. The two lists are checked separately, so a row with fewer labels than buttons paints only
// what it has.
void SettingsButtonSelectionGroup::Draw(std::size_t index, bool selected) {
  if (index < _buttons.size())
    if (engine::ui::Button* b = _buttons[index].Get())
      if (auto* image = b->GetGameObject()->GetComponent<engine::ui::Image>()) {
        engine::Color c = image->GetColor();
        c.a = selected ? 1.0f : 0.0f;
        image->SetColor(c);
      }
  if (index < _buttonTexts.size())
    if (engine::ui::Text* t = _buttonTexts[index].Get()) t->SetColor(selected ? selectedTextColor : disabledTextColor);
}

void SettingsButtonSelectionGroup::Initialize(int selectedIndex) {
  // Initialized again on every opening: one listener per button, however often.
  _clicks.clear();
  for (std::size_t i = 0; i < _buttons.size(); ++i) {
    if (engine::ui::Button* b = _buttons[i].Get())
      _clicks.push_back(b->onClick.SubscribeScoped([this, b] { SelectButton(b); }));
    Draw(i, false);
  }
  _selected = selectedIndex;
  if (selectedIndex >= 0) Draw(static_cast<std::size_t>(selectedIndex), true);
}

void SettingsButtonSelectionGroup::SelectButton(const engine::ui::Button* button) {
  int index = -1;
  for (std::size_t i = 0; i < _buttons.size(); ++i) {
    Draw(i, false);
    if (_buttons[i].Get() == button) index = static_cast<int>(i);
  }
  if (index < 0) return;
  Draw(static_cast<std::size_t>(index), true);
  // Stored before the event is raised, so a listener that asks SelectedIndex already gets the new
  // option.
  _selected = index;
  OnButtonIndexSelected.Invoke(index);
}

void SettingsButtonSelectionGroup::SetInteractable(bool interactable) {
  for (auto& b : _buttons)
    if (engine::ui::Button* button = b.Get()) button->SetInteractable(interactable);
}

std::shared_ptr<race::contracts::IRaceResultHost> LevelPauseScreen::Race() {
  std::shared_ptr<race::contracts::IRaceResultHost> host;
  if (!ServiceLocator::TryResolve(host))
    engine::Debug::LogError(engine::LogTag{"LevelPauseScreen"}, "no race to pause");
  return host;
}

// Unlike Race, logs nothing when the service is absent: callers test for null, and volume,
// vibration and gas choices are still saved without it.
std::shared_ptr<race::contracts::IRacePauseSettings> LevelPauseScreen::Settings() {
  std::shared_ptr<race::contracts::IRacePauseSettings> settings;
  ServiceLocator::TryResolve(settings);
  return settings;
}

namespace {
// The controller types that exist in a manual and an automatic gas variant; only for these does
// the gas row offer a choice.
bool IsGasPair(ControllerType t) {
  return t == ControllerType::ManualArrows || t == ControllerType::AutoGasArrows || t == ControllerType::ManualSwerve ||
         t == ControllerType::AutoGasSwerve;
}
}  // namespace

void LevelPauseScreen::OnOpen(const ScreenData&) {
  if (BlurBackground* blur = blurBackground.Get()) blur->Enable();
  _listeners.clear();
  std::shared_ptr<core::level::ILevelService> levels;
  bool tutorial = false;
  if (ServiceLocator::TryResolve(levels)) {
    if (auto context = levels->CurrentLevelStartContext())
      if (ui::panels::RaceDetailsPanel* details = _raceDetails.Get()) details->Show(*context);
    // A tutorial is recognised by its display name, case included, so renaming such a level would
    // make main menu and restart available in it.
    if (const core::level::LevelData* level = levels->CurrentLevelData())
      tutorial = level->GetDisplayName().find("Tutorial") != std::string::npos;
  }
  if (engine::ui::Button* b = mainMenuButton.Get()) {
    b->SetInteractable(!tutorial);
    if (!tutorial) _listeners.push_back(b->onClick.SubscribeScoped([this] { OnMainMenuClicked(); }));
  }
  if (engine::ui::Button* b = restartRaceButton.Get()) {
    b->SetInteractable(!tutorial);
    if (!tutorial) _listeners.push_back(b->onClick.SubscribeScoped([this] { OnRestartClicked(); }));
  }
  if (engine::ui::Button* b = resumeButton.Get())
    _listeners.push_back(b->onClick.SubscribeScoped([this] { OnResumeClicked(); }));
  if (engine::ui::Slider* s = musicSlider.Get())
    _listeners.push_back(s->onValueChanged.SubscribeScoped([this](float v) { OnMusicVolumeChanged(v); }));
  if (engine::ui::Slider* s = soundSlider.Get())
    _listeners.push_back(s->onValueChanged.SubscribeScoped([this](float v) { OnSoundVolumeChanged(v); }));

  const auto& controls = Storage::GetData<core::records::VehicleControlData>();
  const auto& settings = Storage::GetData<core::records::LocalSettingsData>();
  if (SettingsButtonSelectionGroup* row = gasSettingsSelection.Get())
    _listeners.push_back(row->OnButtonIndexSelected.SubscribeScoped([this](int i) { OnGasSelectionChanged(i); }));
  if (SettingsButtonSelectionGroup* row = vibrationSelection.Get()) {
    _listeners.push_back(row->OnButtonIndexSelected.SubscribeScoped([this](int i) { OnVibrationSelectionChanged(i); }));
    row->Initialize(settings.vibrationOn ? 0 : 1);
  }
  if (SettingsButtonSelectionGroup* row = graphicSettingsSelection.Get()) {
    _listeners.push_back(row->OnButtonIndexSelected.SubscribeScoped([this](int i) { OnGraphicSelectionChanged(i); }));
    // With no level saved yet, -1 leaves every option unselected.
    row->Initialize(settings.graphicsQualityLevel.value_or(-1));
  }
  if (SettingsButtonSelectionGroup* row = gasSettingsSelection.Get()) {
    const ControllerType current = controls.currentController;
    // For a controller without gas variants the row is disabled and not initialised, so it gets no
    // button listeners. Otherwise option 1 stands for automatic gas, whichever steering is in use.
    row->SetInteractable(IsGasPair(current));
    if (IsGasPair(current))
      row->Initialize(current == ControllerType::AutoGasArrows || current == ControllerType::AutoGasSwerve ? 1 : 0);
  }
  // Shown as saved: opening the screen changes no setting.
  if (engine::ui::Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(settings.musicVolume);
  if (engine::ui::Slider* s = soundSlider.Get()) s->SetValueWithoutNotify(settings.soundVolume);
}

void LevelPauseScreen::OnClose() {
  if (BlurBackground* blur = blurBackground.Get()) blur->Disable();
  _listeners.clear();
  // The button subscriptions belong to the rows, not to _listeners, so clearing the list above
  // does not end them.
  for (const auto& row : {gasSettingsSelection, vibrationSelection, graphicSettingsSelection})
    if (SettingsButtonSelectionGroup* r = row.Get()) r->ClearListeners();
}

void LevelPauseScreen::OnMainMenuClicked() {
  if (auto race = Race()) race->LoadMainMenu();
}

void LevelPauseScreen::OnResumeClicked() {
  if (auto race = Race()) race->ResumeRace();
}

void LevelPauseScreen::OnRestartClicked() {
  if (auto race = Race()) race->ReloadRace(static_cast<int>(core::level::LevelStartType::RestartDuringRace));
}

// The new volume is applied to the running race first, then stored; the record is saved on each
// value the slider reports.
void LevelPauseScreen::OnMusicVolumeChanged(float v) {
  if (auto s = Settings()) s->SetMusicVolume(v);
  auto& settings = Storage::GetData<core::records::LocalSettingsData>();
  settings.musicVolume = v;
  settings.SaveData();
}

void LevelPauseScreen::OnSoundVolumeChanged(float v) {
  if (auto s = Settings()) s->SetSoundVolume(v);
  auto& settings = Storage::GetData<core::records::LocalSettingsData>();
  settings.soundVolume = v;
  settings.SaveData();
}

void LevelPauseScreen::OnVibrationSelectionChanged(int index) {
  auto& settings = Storage::GetData<core::records::LocalSettingsData>();
  if (index == 0 || index == 1) {
    settings.vibrationOn = index == 0;
    if (auto s = Settings()) s->SetHapticsEnabled(settings.vibrationOn);
  }
  settings.SaveData();
}

void LevelPauseScreen::OnGasSelectionChanged(int index) {
  if (index != 0 && index != 1) return;
  auto& controls = Storage::GetData<core::records::VehicleControlData>();
  const ControllerType current = controls.currentController;
  // Only the gas half of the type changes and the steering stays: option 1 turns ManualSwerve into
  // AutoGasSwerve, never into AutoGasArrows.
  if (current == ControllerType::ManualArrows || current == ControllerType::AutoGasArrows)
    controls.currentController = index == 1 ? ControllerType::AutoGasArrows : ControllerType::ManualArrows;
  else if (current == ControllerType::ManualSwerve || current == ControllerType::AutoGasSwerve)
    controls.currentController = index == 1 ? ControllerType::AutoGasSwerve : ControllerType::ManualSwerve;
  else return;
  // Stored before the race is asked to reapply, because that call carries no controller type of
  // its own.
  controls.SaveData();
  if (auto s = Settings()) s->ReapplyControllerType();
}

void LevelPauseScreen::OnGraphicSelectionChanged(int index) {
  if (_changingGraphics) {
    // Applied once the running change is over; the last press wins.
    _pendingGraphicsLevel = index;
    return;
  }
  // Pressing the level already saved starts nothing. While none is saved the optional is empty and
  // equals no index, so the first choice goes through.
  if (Storage::GetData<core::records::LocalSettingsData>().graphicsQualityLevel == index) return;
  _pendingGraphicsLevel = index;
  ChangeGraphicsAsync().Forget();
}

// Applies pending levels one at a time until the slot is empty. If 0 and then 1 are pressed while
// level 2 is being applied, the slot ends up holding 1, so the next pass applies 1 and 0 is
// skipped.
engine::Task<> LevelPauseScreen::ChangeGraphicsAsync() {
  std::weak_ptr<bool> alive = _alive.Watch();
  _changingGraphics = true;
  ui::runtime::RuntimeUI::ShowLoading(kChangingGraphicsText);
  while (_pendingGraphicsLevel) {
    const int level = *_pendingGraphicsLevel;
    // Emptied before the first wait, so a value found here afterwards can only be a press made in
    // the meantime.
    _pendingGraphicsLevel.reset();
    auto& settings = Storage::GetData<core::records::LocalSettingsData>();
    if (settings.graphicsQualityLevel == level) continue;
    // The race is paused at time scale 0: real time.
    co_await engine::Delay(0.1, engine::DelayType::Unscaled);
    bool applied = false;
    try {
      if (auto s = Settings()) {
        co_await s->ChangeGraphicsAsync(level);
        applied = true;
      } else {
        engine::Debug::LogError(engine::LogTag{"LevelPauseScreen"}, "no graphics settings to apply the level to");
      }
    } catch (const std::exception& e) {
      engine::Debug::LogError(engine::LogTag{"LevelPauseScreen"},
                              std::string("the graphics level was not applied: ") + e.what());
    }
    // Saved only once applied, so the saved level is the one the game runs at.
    if (applied) {
      settings.graphicsQualityLevel = level;
      settings.SaveData();
    }
    // The screen may have been destroyed during the waits. Between the first wait and this check
    // no member is touched, as the service and the record are reached through static calls; the
    // code below needs the screen alive.
    if (alive.expired()) break;
    // A level that did not apply is not shown as chosen.
    if (!applied && IsOpen())
      if (SettingsButtonSelectionGroup* row = graphicSettingsSelection.Get())
        row->Initialize(settings.graphicsQualityLevel.value_or(-1));
  }
  // Reached after a break too, so the notice goes away even if the screen that raised it no longer
  // exists.
  ui::runtime::RuntimeUI::HideLoading(kChangingGraphicsText);
  if (!alive.expired()) _changingGraphics = false;
}

}  // namespace ui::screens

/*
 * Declares a reusable row of option buttons and the race's pause screen, which holds three such
 * rows beside its buttons and sliders. A row knows only indices: it draws the choice and raises
 * OnButtonIndexSelected, and the screen gives each index its meaning. A row has to be initialised
 * before it reacts to presses, and again after ClearListeners. The screen keeps its subscriptions
 * from OnOpen to OnClose, while the state of a graphics change outlasts closing.
 */
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/not_copied.h"
#include "engine/core/remap_fields.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "race/contracts/race_pause_settings.h"
#include "race/contracts/race_result_host.h"
#include "ui/panels/race_details_panel.h"
#include "ui/screens/blur_background.h"
#include "ui/screens/screen_base.h"

namespace ui::screens {

// A row of option buttons with one drawn selected.
class SettingsButtonSelectionGroup final : public engine::Component {
 public:
  ENGINE_CLONEABLE(SettingsButtonSelectionGroup)
  engine::Event<int> OnButtonIndexSelected;

  // Listens to every button and draws the index selected (-1: none); raises nothing.
  void Initialize(int selectedIndex);
  void SelectButton(const engine::ui::Button* button);
  // Ends the reaction to presses only; the drawn selection and SelectedIndex stay as they were.
  void ClearListeners() { _clicks.clear(); }
  void SetInteractable(bool interactable);
  [[nodiscard]] int SelectedIndex() const { return _selected; }

  // Written by hand because the references sit in lists, each element being remapped on its own. A
  // further list of references has to be added here as well as to VisitFields.
  void RemapReferences(const engine::ObjectMap& map) override {
    for (auto& b : _buttons) map.Remap(b);
    for (auto& t : _buttonTexts) map.Remap(t);
  }
  template <class V>
  void VisitFields(V& v) {
    v("selectedTextColor", selectedTextColor);
    v("disabledTextColor", disabledTextColor);
    v("_buttons", _buttons);
    v("_buttonTexts", _buttonTexts);
  }
  engine::Color selectedTextColor{0.08f, 0.09f, 0.12f, 1};
  engine::Color disabledTextColor{1, 1, 1, 0.6f};
  // Matched by position with _buttonTexts: entry 2 of both makes up one option, and 2 is the index
  // raised for it. Reordering one list alone would pair buttons with the wrong labels.
  std::vector<engine::Ref<engine::ui::Button>> _buttons;
  std::vector<engine::Ref<engine::ui::Text>> _buttonTexts;

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  void Draw(std::size_t index, bool selected);
  std::vector<engine::Subscription> _clicks;
  // Stays -1 until a row is initialised with an option or one is pressed.
  int _selected = -1;
};

// The race's pause screen: resume, restart, main menu, and the settings that matter in a race.
class LevelPauseScreen final : public InjectableScreenBase {
 public:
  ENGINE_CLONEABLE(LevelPauseScreen)
  static constexpr const char* kChangingGraphicsText = "Changing graphics";
  [[nodiscard]] const ScreenType& GetScreenType() const override { return LevelScreenType::LevelPauseScreen; }

  ENGINE_REMAP_VISITED_FIELDS(ScreenBase)
  template <class V>
  void VisitFields(V& v) {
    ScreenBase::VisitFields(v);
    v("blurBackground", blurBackground);
    v("mainMenuButton", mainMenuButton);
    v("resumeButton", resumeButton);
    v("restartRaceButton", restartRaceButton);
    v("musicSlider", musicSlider);
    v("soundSlider", soundSlider);
    v("_raceDetails", _raceDetails);
    v("gasSettingsSelection", gasSettingsSelection);
    v("vibrationSelection", vibrationSelection);
    v("graphicSettingsSelection", graphicSettingsSelection);
  }
  engine::Ref<BlurBackground> blurBackground;
  engine::Ref<engine::ui::Button> mainMenuButton;
  engine::Ref<engine::ui::Button> resumeButton;
  engine::Ref<engine::ui::Button> restartRaceButton;
  engine::Ref<engine::ui::Slider> musicSlider;
  engine::Ref<engine::ui::Slider> soundSlider;
  engine::Ref<ui::panels::RaceDetailsPanel> _raceDetails;
  // Option 0 is manual gas and option 1 automatic.
  engine::Ref<SettingsButtonSelectionGroup> gasSettingsSelection;
  // Option 0 is on and option 1 off, the reverse of the flag's numeric value.
  engine::Ref<SettingsButtonSelectionGroup> vibrationSelection;
  // The option's index is itself the graphics level that is applied and saved, so the order of the
  // buttons matters.
  engine::Ref<SettingsButtonSelectionGroup> graphicSettingsSelection;

  void OnMainMenuClicked();
  void OnResumeClicked();
  void OnRestartClicked();
  void OnMusicVolumeChanged(float v);
  void OnSoundVolumeChanged(float v);
  void OnVibrationSelectionChanged(int index);
  void OnGasSelectionChanged(int index);
  void OnGraphicSelectionChanged(int index);
  // While a graphics change runs (presses made meanwhile are applied after it, the last one wins).
  [[nodiscard]] bool IsChangingGraphics() const { return _changingGraphics; }

 protected:
  void OnOpen(const ScreenData& data) override;
  void OnClose() override;

 private:
  engine::Task<> ChangeGraphicsAsync();
  static std::shared_ptr<race::contracts::IRaceResultHost> Race();
  static std::shared_ptr<race::contracts::IRacePauseSettings> Settings();

  std::vector<engine::Subscription> _listeners;
  // Set for the whole run of ChangeGraphicsAsync, so that a second run is not started beside it;
  // closing the screen does not reset it.
  bool _changingGraphics = false;
  // A single slot, not a queue: a newer press overwrites an older one. Empty means that no level
  // is waiting.
  std::optional<int> _pendingGraphicsLevel;
  // Watched by ChangeGraphicsAsync to learn, after a wait, whether this screen still exists.
  engine::LifeToken _alive;
};

}  // namespace ui::screens

ENGINE_TYPE_NAME(ui::screens::SettingsButtonSelectionGroup, "UI.Screens.SettingsButtonSelectionGroup");
ENGINE_TYPE_NAME(ui::screens::LevelPauseScreen, "UI.Screens.LevelPauseScreen");

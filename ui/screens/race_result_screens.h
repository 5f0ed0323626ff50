#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/level/level_data.h"
#include "engine/assets/object_ref_json.h"
#include "engine/core/not_copied.h"
#include "engine/core/remap_fields.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/scriptable/serialized_dictionary.h"
#include "race/contracts/race_result_host.h"
#include "ui/panels/race_details_panel.h"
#include "ui/panels/result_panels.h"
#include "ui/panels/reward_bonus_panel.h"
#include "ui/screens/currency_display_panel.h"
#include "ui/screens/blur_background.h"
#include "ui/screens/screen_base.h"

namespace ui::screens {

// Race type to the result panel that shows it.
class RaceResultPanelDictionary
    : public foundation::scriptable::SerializedDictionary<core::level::RaceType,
                                                          engine::Ref<ui::panels::RaceResultPanel>> {};

// The better-car badge: the most expensive car the player can afford that costs more than every
// owned car. Prices missing from the table count as unaffordable (and are never the best owned).
struct BetterCarRule {
  [[nodiscard]] static bool HasCandidate(const std::vector<std::string>& owned,
                                         const std::vector<std::string>& catalogue,
                                         const std::vector<std::pair<std::string, int>>& prices, int coins);
};

// A random hint after a lost race (never after a classic race).
class DefeatHintPanel final : public engine::Component {
 public:
  ENGINE_CLONEABLE(DefeatHintPanel)
  void Show(core::level::RaceType raceType);
  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("_hintText", _hintText);
  }
  engine::Ref<engine::ui::Text> _hintText;

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// Shared part of the victory and defeat screens: the race's details, the coins, the badge and
// the two buttons. The screen's data is the level's LevelData (by pointer).
class RaceResultScreen : public InjectableScreenBase {
 public:
  ENGINE_REMAP_VISITED_FIELDS(ScreenBase)
  template <class V>
  void VisitFields(V& v) {
    ScreenBase::VisitFields(v);
    v("blurBackground", blurBackground);
    v("mainMenuButton", mainMenuButton);
    v("continueButton", continueButton);
    v("_vehicleBadge", _vehicleBadge);
    v("raceDetailsPanel", raceDetailsPanel);
    v("currencyDisplayPanel", currencyDisplayPanel);
  }

  engine::Ref<BlurBackground> blurBackground;
  engine::Ref<engine::ui::Button> mainMenuButton;
  engine::Ref<engine::ui::Button> continueButton;
  engine::Ref<engine::ui::Image> _vehicleBadge;
  engine::Ref<ui::panels::RaceDetailsPanel> raceDetailsPanel;
  engine::Ref<CurrencyDisplayPanel> currencyDisplayPanel;

  virtual void OnMainMenuPressed();
  virtual void OnContinuePressed();
  void UpdateVehicleBadge();

 protected:
  void Start() override;
  void OnOpen(const ScreenData& data) override;
  void OnClose() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return true; }
  // Opens the panel of the level's race type with the finished race's result.
  void ShowResultPanel(RaceResultPanelDictionary& panels);
  static const core::level::LevelData* LevelOf(const ScreenData& data);
  static std::shared_ptr<race::contracts::IRaceResultHost> Host();
  void PlaySfx(const char* key);

  const core::level::LevelData* _level = nullptr;
  // Set by the first press that leaves the screen: later presses (a double tap, the other
  // button while an ad shows) start nothing more.
  bool _leaving = false;

 private:
  engine::Subscription _mainMenuClicked;
  engine::Subscription _continueClicked;
  engine::Subscription _balanceChanged;
};

class RaceDefeatScreen final : public RaceResultScreen {
 public:
  ENGINE_CLONEABLE(RaceDefeatScreen)
  [[nodiscard]] const ScreenType& GetScreenType() const override { return LevelScreenType::RaceDefeatScreen; }

  void RemapReferences(const engine::ObjectMap& map) override;
  template <class V>
  void VisitFields(V& v) {
    RaceResultScreen::VisitFields(v);
    v("_defeatHintPanel", _defeatHintPanel);
    v("_rewardBonusPanel", _rewardBonusPanel);
    v("defeatPanels", defeatPanels);
  }
  engine::Ref<DefeatHintPanel> _defeatHintPanel;
  engine::Ref<ui::panels::RewardBonusPanel> _rewardBonusPanel;
  RaceResultPanelDictionary defeatPanels;

  void OnContinuePressed() override;
  void PlayDefeatSound() { PlaySfx("sfx_defeatTitle"); }
  void PlayResultSound() { PlaySfx("sfx_resultSound"); }

 protected:
  void OnOpen(const ScreenData& data) override;
};

class RaceVictoryScreen final : public RaceResultScreen {
 public:
  ENGINE_CLONEABLE(RaceVictoryScreen)
  [[nodiscard]] const ScreenType& GetScreenType() const override { return LevelScreenType::RaceVictoryScreen; }

  void RemapReferences(const engine::ObjectMap& map) override;
  template <class V>
  void VisitFields(V& v) {
    RaceResultScreen::VisitFields(v);
    v("victoryPanels", victoryPanels);
    v("rewardBonusPanel", rewardBonusPanel);
  }
  RaceResultPanelDictionary victoryPanels;
  engine::Ref<ui::panels::RewardBonusPanel> rewardBonusPanel;

  void OnMainMenuPressed() override;
  void OnContinuePressed() override;
  void PlayResultSound() { PlaySfx("sfx_resultSound"); }
  void PlayVictorySound() { PlaySfx("sfx_victoryTitle"); }

 protected:
  void OnOpen(const ScreenData& data) override;
  void OnClose() override;

 private:
  engine::Task<> OnContinuePressedAsync();
  engine::Task<> OnMainMenuPressedAsync();
  engine::LifeToken _alive;
};

}  // namespace ui::screens

ENGINE_TYPE_NAME(ui::screens::DefeatHintPanel, "UI.Screens.DefeatHintPanel");
ENGINE_TYPE_NAME(ui::screens::RaceDefeatScreen, "UI.Screens.RaceDefeatScreen");
ENGINE_TYPE_NAME(ui::screens::RaceVictoryScreen, "UI.Screens.RaceVictoryScreen");

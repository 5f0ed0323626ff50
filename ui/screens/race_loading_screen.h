#pragma once
#include <string>

#include "core/level/level_data.h"
#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"
#include "foundation/scriptable/serialized_dictionary.h"
#include "ui/screens/loading_screens.h"

namespace ui::screens {

// What the race loading screen reads of the level being loaded; the main game state machine
// passes it (from the level start context) as the screen's data, by value or by pointer.
struct RaceLoadingContext {
  const core::level::LevelData* levelData = nullptr;
  int levelIndex = 0;
};

// What the coming race pays and asks for.
class GoalRewardPanel final : public engine::Component {
 public:
  ENGINE_CLONEABLE(GoalRewardPanel)

  void Show(const RaceLoadingContext& context);
  // The economy table's key of a level: its number, plus the loop start once the player loops.
  [[nodiscard]] static int RewardKey(int levelIndex);

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("rewardPanel", rewardPanel);
    v("goalPanel", goalPanel);
    v("rewardAmountText", rewardAmountText);
    v("timeGoalText", timeGoalText);
    v("scoreGoalText", scoreGoalText);
  }

  engine::Ref<engine::GameObject> rewardPanel;
  engine::Ref<engine::GameObject> goalPanel;
  engine::Ref<engine::ui::Text> rewardAmountText;
  engine::Ref<engine::ui::Text> timeGoalText;
  engine::Ref<engine::ui::Text> scoreGoalText;

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// Map name to the sprite (by name) shown behind the race loading screen.
class MapBackgroundDictionary : public foundation::scriptable::SerializedDictionary<std::string, std::string> {};

// The global loading screen shown while a level loads: the map's name and picture, what the
// race is about and what it pays, and the load progress.
class RaceLoadingScreen final : public LoadingScreenBase {
 public:
  ENGINE_CLONEABLE(RaceLoadingScreen)
  [[nodiscard]] const ScreenType& GetScreenType() const override { return GlobalScreenType::RaceLoadingScreen; }

  ENGINE_REMAP_VISITED_FIELDS(ScreenBase)
  template <class V>
  void VisitFields(V& v) {
    ScreenBase::VisitFields(v);
    v("_goalRewardPanel", _goalRewardPanel);
    v("_mapNameText", _mapNameText);
    v("_loadingFill", _loadingFill);
    v("_background", _background);
    v("_mapBackgrounds", _mapBackgrounds);
  }

  engine::Ref<GoalRewardPanel> _goalRewardPanel;
  engine::Ref<engine::ui::Text> _mapNameText;
  engine::Ref<engine::ui::Image> _loadingFill;
  engine::Ref<engine::ui::Image> _background;
  MapBackgroundDictionary _mapBackgrounds;

 protected:
  void OnOpen(const ScreenData& data) override;
  void OnClose() override {}
  [[nodiscard]] engine::ui::Image* FillImage() const override { return _loadingFill.Get(); }
};

}  // namespace ui::screens

ENGINE_TYPE_NAME(ui::screens::GoalRewardPanel, "UI.Screens.GoalRewardPanel");
ENGINE_TYPE_NAME(ui::screens::RaceLoadingScreen, "UI.Screens.RaceLoadingScreen");

/*
 * Fills the race loading screen from the context passed as its data. OnOpen unpacks the context,
 * lets the goal panel show reward and goals, then sets the map's name and background, and finally
 * installs the screen as the progress sink. Missing data is logged and leaves out only the part
 * that depends on it.
 */
#include "engine/core/world.h"
#include "ui/screens/race_loading_screen.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "core/level/race_series_data.h"
#include "core/records/level_local_data.h"
#include "core/economy/prototype_game_economy_data.h"
#include "engine/core/log.h"
#include "engine/text/number_format.h"
#include "engine/ui/ui_resources.h"
#include "foundation/localdata/storage.h"

namespace ui::screens {
namespace {

// Changes the letters a to z only, whatever the locale; digits and the bytes of non-ASCII
// characters pass through unchanged.
std::string UpperInvariant(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The context handed to Show, by value or by pointer; none for anything else.
const RaceLoadingContext* ContextOf(const ScreenData& data) {
  // any_cast matches the exact type, so the const and the plain pointer need separate tests. The
  // result points into data or at the caller's object and must not be kept beyond the call; a null
  // pointer passed in counts as no context.
  if (const auto* byValue = std::any_cast<RaceLoadingContext>(&data)) return byValue;
  if (const auto* byPointer = std::any_cast<const RaceLoadingContext*>(&data)) return *byPointer;
  if (const auto* byPointer = std::any_cast<RaceLoadingContext*>(&data)) return *byPointer;
  return nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

// Level index 4 gives key 5. Once the player has looped, a loop start of 3 raises it to 8.
int GoalRewardPanel::RewardKey(int levelIndex) {
  int key = levelIndex + 1;
  if (foundation::localdata::Storage::GetData<core::records::LevelLocalData>().levelLoopCount > 0) {
    if (const auto* series = core::level::RaceSeriesDataContainer::Instance()) key += series->loopStartLevelIndex;
    else
      engine::Debug::LogError(engine::LogTag{"GoalRewardPanel"},
                              "RaceSeriesDataContainer not found; the loop start is left out");
  }
  return key;
}

void GoalRewardPanel::Show(const RaceLoadingContext& context) {
  // Both panels are switched on first, since an earlier race may have hidden them; the race type
  // below then hides what does not apply.
  SetActive(rewardPanel, true);
  SetActive(goalPanel, true);
  const int key = RewardKey(context.levelIndex);
  if (engine::ui::Text* amount = rewardAmountText.Get()) {
    const auto* economy = core::economy::PrototypeGameEconomyData::Instance();
    const int* reward = economy ? economy->levelRewards().Find(key) : nullptr;
    if (reward) {
      amount->SetText(std::to_string(*reward));
    } else {
      // A level the table does not know pays nothing it could show.
      engine::Debug::LogError(engine::LogTag{"GoalRewardPanel"}, fmt::format("no level reward for key {0}", key), this);
      amount->SetText("");
    }
  }
  // Without level data the race type is unknown, so both panels stay visible and the goal texts
  // are left alone.
  if (!context.levelData) return;
  const core::level::LevelRaceData& race = context.levelData->raceData;
  switch (race.raceType) {
    // A classic race still shows its reward and hides only the goals, whereas free drive hides
    // both.
    case core::level::RaceType::ClassicRace: SetActive(goalPanel, false); break;
    case core::level::RaceType::FreeDrive:
      SetActive(rewardPanel, false);
      SetActive(goalPanel, false);
      break;
    case core::level::RaceType::TimeScore:
      // Halves round to the even second: 62.5 shows as 62s and 63.5 as 64s.
      if (engine::ui::Text* t = timeGoalText.Get())
        t->SetText(fmt::format("{0}s", static_cast<long long>(engine::text::RoundHalfEven(race.timeLimit))));
      if (engine::ui::Text* t = scoreGoalText.Get())
        t->SetText(engine::text::ToString(static_cast<double>(race.minScoreTarget), "N0"));
      break;
    default: break;
  }
}

void RaceLoadingScreen::OnOpen(const ScreenData& data) {
  const RaceLoadingContext* context = ContextOf(data);
  if (!context) {
    engine::Debug::LogError(engine::LogTag{"RaceLoadingScreen"}, "opened without the level being loaded", this);
  } else {
    if (GoalRewardPanel* panel = _goalRewardPanel.Get()) panel->Show(*context);
    const core::level::GameMapData* map = context->levelData ? context->levelData->map.get() : nullptr;
    const std::string mapName = map ? map->mapName : std::string();
    if (engine::ui::Text* name = _mapNameText.Get()) name->SetText(UpperInvariant(mapName));
    // Looked up by the name as the map spells it, not by the upper-case form on screen, so the
    // dictionary's keys must match that spelling.
    if (const std::string* sprite = _mapBackgrounds.Find(mapName)) {
      if (engine::ui::Image* background = _background.Get())
        background->SetSprite(engine::World::Current().GetExtension<engine::ui::UiResources>().GetSprite(*sprite));
    } else {
      engine::Debug::LogError(engine::LogTag{"RaceLoadingScreen"}, "no background for the map '" + mapName + "'", this);
    }
  }
  // Done even when the context was missing, so the bar still follows the load.
  InstallAsProgressSink();
}

}  // namespace ui::screens

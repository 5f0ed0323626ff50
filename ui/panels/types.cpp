/*
 * Adds the seven panel component classes to the engine's shared type registry in one call; a
 * further panel class needs its header included here and its name in the template list.
 */
#include "ui/panels/types.h"

#include "engine/serialization/type_registry.h"
#include "ui/panels/level_score_panel.h"
#include "ui/panels/objective_panel.h"
#include "ui/panels/race_details_panel.h"
#include "ui/panels/result_panels.h"
#include "ui/panels/reward_bonus_panel.h"

namespace ui::panels {

void RegisterPanelsTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<ResultRewardPanel, ClassicRaceResultPanel, TimeScoreRaceResultPanel, RewardBonusPanel,
                   RaceDetailsPanel, LevelScorePanel, ObjectivePanel>();
}

}  // namespace ui::panels

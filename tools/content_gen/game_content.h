#pragma once
#include <vector>

#include "tools/content_gen/content_set.h"

namespace tools::content_gen {

// The game's own content beside the roads: car templates and materials, the start, game and
// garage scenes, the race series with their levels, level rewards, and the tutorials.
std::vector<GeneratedFile> BuildGameContent();
// Their catalog entries, in a fixed order.
std::vector<engine::serialization::Json> GameCatalogEntries();
// The race's touch controls: one canvas with every scheme's widgets (a prefab, and part of
// the game scene).
engine::serialization::Json TouchControlsJson();
// The coin reward of each level number.
engine::serialization::Json LevelRewardsJson();

// Addresses of the generated game assets.
std::string CarTemplateAddress(const std::string& carId);
std::string CarTuningAddress(const std::string& carId);

}  // namespace tools::content_gen

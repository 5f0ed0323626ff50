#pragma once
#include <string>
#include <vector>

#include "engine/serialization/json.h"

namespace tools::content_gen {

// A sound recipe by key: what content/sounds/<key>.json holds.
struct SoundRecipe {
  std::string key;
  engine::serialization::Json recipe;
};

// One recipe for every sound key the game plays, each shaped after what its name says.
std::vector<SoundRecipe> BuildSoundRecipes();
// The sound table (resource PrototypeAudioContainer) naming those clips by key.
engine::serialization::Json AudioContainerJson();

}  // namespace tools::content_gen

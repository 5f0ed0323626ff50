#pragma once
#include <string>

namespace services::ads {

// The game's two ad units, as issued by the mediation service. They are settings: read from
// content/settings/ads.json, each replaceable by an environment variable
// (GAME_AD_UNIT_REWARDED, GAME_AD_UNIT_INTERSTITIAL).
struct AdUnitIds {
  std::string rewarded;
  std::string interstitial;

  // From the settings file in the content folder and the environment; a missing or broken file is
  // logged and leaves the ids empty (the test-ad backend serves any id).
  static AdUnitIds Load(const std::string& contentPath);
};

}  // namespace services::ads

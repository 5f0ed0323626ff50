/*
 * Builds the two ad unit ids from the settings file and the environment, leaving an id empty when
 * neither gives a well-formed one.
 */
#include "services/ads/ad_unit_ids.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/serialization/content_file.h"

namespace services::ads {
namespace {

// Unit ids are 16 hexadecimal characters; anything else is refused so a typo shows at start-up.
bool IsUnitId(const std::string& s) {
  if (s.size() != 16) return false;
  // The cast is needed because isxdigit is undefined for negative char values. Both letter cases
  // pass.
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A non-empty environment value wins over the file. The check comes after that choice, so a
// malformed environment value leaves the id empty and does not fall back to the file. A field that
// is not a string is skipped without a log line.
void Take(const engine::serialization::Json& j, const char* field, const char* env, std::string& out) {
  if (const char* v = std::getenv(env); v && *v) {
    out = v;
  } else if (auto it = j.find(field); it != j.end() && it->is_string()) {
    out = it->get<std::string>();
  }
  if (!out.empty() && !IsUnitId(out)) {
    engine::Debug::LogError(std::string("[AdService] ad unit setting '") + field +
                            "' is not a 16-character hex id; ignored");
    out.clear();
  }
}

}  // namespace

AdUnitIds AdUnitIds::Load(const std::string& contentPath) {
  engine::serialization::Json j = engine::serialization::Json::object();
  std::string error;
  if (!engine::serialization::ReadJsonFile(contentPath + "/settings/ads.json", j, &error)) {
    engine::Debug::LogError(engine::LogTag{"AdService"}, "" + error + "; ad unit ids come from the environment only");
    j = engine::serialization::Json::object();
  }
  // A file holding an array or a bare value counts as one without settings.
  if (!j.is_object()) j = engine::serialization::Json::object();
  AdUnitIds ids;
  Take(j, "rewardedAdUnitId", "GAME_AD_UNIT_REWARDED", ids.rewarded);
  Take(j, "interstitialAdUnitId", "GAME_AD_UNIT_INTERSTITIAL", ids.interstitial);
  return ids;
}

}  // namespace services::ads

#pragma once
#include "engine/prefs/i_player_prefs.h"
#include "engine/sdk/featureflags/featureflags.h"

namespace services::featureflags {

// Keeps the flag SDK's sticky-bucket documents in the preferences store, one key per
// (attribute, value), saved at once so an assignment survives a crash.
class PrefsStickyBucketService : public engine::sdk::featureflags::IStickyBucketService {
 public:
  static constexpr const char* kPrefix = "gbStickyBuckets__";
  explicit PrefsStickyBucketService(engine::prefs::IPlayerPrefs& prefs) : _prefs(prefs) {}
  nlohmann::json GetAllAssignments(const nlohmann::json& attributes) override;
  void SaveAssignments(const nlohmann::json& doc) override;

 private:
  engine::prefs::IPlayerPrefs& _prefs;
};

}  // namespace services::featureflags

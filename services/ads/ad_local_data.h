#pragma once
#include <cstdint>

#include "engine/core/type_name.h"
#include "foundation/localdata/local_data_base.h"

namespace services::ads {

// Ad bookkeeping for this run. Never written: every run starts from these defaults.
class AdLocalData : public foundation::localdata::LocalDataBase<AdLocalData> {
 public:
  AdLocalData() = default;

  // Real seconds since start-up at which the last ad finished; 0 = none yet.
  float lastAdWatchTime = 0;
  // Ads finished this run.
  std::int32_t adWatchCount = 0;
  // No ad is shown: interstitials complete at once with true, rewarded ads with false, since
  // nothing was watched to earn the reward (developer option).
  bool forceDisableAds = false;
  std::int32_t minLevelBeforeAds = 4;

  // Nothing to write, so nothing can fail.
  bool SaveData(bool updateData = true) override {
    (void)updateData;
    return true;
  }
  void SetDefaultData(AdLocalData& data) override { data.minLevelBeforeAds = 4; }

  template <class V>
  void VisitFields(V& v) {
    v("lastAdWatchTime", lastAdWatchTime);
    v("adWatchCount", adWatchCount);
    v("forceDisableAds", forceDisableAds);
    v("minLevelBeforeAds", minLevelBeforeAds);
  }
};

}  // namespace services::ads

ENGINE_TYPE_NAME(services::ads::AdLocalData, "Services.Ads.AdLocalData");

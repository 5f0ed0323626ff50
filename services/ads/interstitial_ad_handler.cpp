/*
 * Connects the shared handler logic to the SDK's interstitial calls and events, looking the
 * mediation up in the current world on each use.
 */
#include "services/ads/interstitial_ad_handler.h"

#include "engine/core/world.h"
#include "engine/sdk/ads/ad_mediation.h"

namespace services::ads {

using engine::sdk::ads::AdMediation;

void InterstitialAdHandler::InitUnit() {
  Log("Initialize interstitial ads called");
  // A closed interstitial has run its course.
  SubscribeUnitEvents(engine::World::Current().GetExtension<AdMediation>().Interstitial, true);
  // Comes after subscribing, so the result of this first load reaches the handler.
  Load();
}

bool InterstitialAdHandler::IsReady() const {
  return engine::World::Current().GetExtension<AdMediation>().IsInterstitialReady(adUnitId);
}

void InterstitialAdHandler::RequestLoad() {
  engine::World::Current().GetExtension<AdMediation>().LoadInterstitial(adUnitId);
}

void InterstitialAdHandler::RequestShow(const std::string& placement) {
  engine::World::Current().GetExtension<AdMediation>().ShowInterstitial(adUnitId, placement);
}

// The base raises RevenuePaid first; false then marks the report as "interstitial" with multiplier
// "0".
void InterstitialAdHandler::OnAdRevenuePaid(const std::string& id, const AdCallbackData& info) {
  AdUnitHandlerBase::OnAdRevenuePaid(id, info);
  ReportImpression(info, false);
  Log("Ad revenue paid");
}

}  // namespace services::ads

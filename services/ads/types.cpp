#include "services/ads/types.h"

namespace services::ads {

// The ad record is read through the local data store, which needs no type registry entry.
void RegisterAdsTypes() {}

}  // namespace services::ads

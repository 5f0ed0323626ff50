#pragma once

namespace services::ads {

// Registers the ad package's serializable types (idempotent).
void RegisterAdsTypes();

}  // namespace services::ads

#pragma once

namespace services::ads {

// Registers the ad package's serializable types (idempotent).
void RegisterServicesAdsTypes();

}  // namespace services::ads

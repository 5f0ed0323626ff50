#pragma once

namespace services::featureflags {

// The remote features the game reads.
struct FeatureKeyNames {
  static constexpr const char* DynamicQualityData = "TQL_DynamicQualityData";
  static constexpr const char* AdConfig = "TQL_AdConfig";
  static constexpr const char* ControllerData = "TQL_ControllerData";
};

}  // namespace services::featureflags

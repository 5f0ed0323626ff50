/*
 * Holds two id strings and hands them by name to a visitor.
 */
#pragma once
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/core/type_name.h"

namespace services::native {

// The game service's ids; the built-in resource "GooglePlayGamesConfig".
class GooglePlayGamesConfig : public engine::assets::DataAsset {
 public:
  static constexpr const char* kResourceName = "GooglePlayGamesConfig";
  std::string appId;
  std::string clientId;

  // Each id is passed as a modifiable reference beside its key, so a visitor can fill it as well
  // as read it.
  template <class V>
  void VisitFields(V& v) {
    v("appId", appId);
    v("clientId", clientId);
  }
};

}  // namespace services::native

ENGINE_TYPE_NAME(services::native::GooglePlayGamesConfig, "Services.Native.GooglePlayGamesConfig");

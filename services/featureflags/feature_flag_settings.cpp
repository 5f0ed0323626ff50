/*
 * Builds the features request address from settings read out of the environment, giving an empty
 * string when host or client key cannot be used.
 */
#include "services/featureflags/feature_flag_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace services::featureflags {

namespace {
std::string Env(const char* name) {
  // getenv returns null for an unset name, so an unset variable and an empty one read alike.
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

FeatureFlagSettings FeatureFlagSettings::FromEnvironment() {
  return {Env("GAME_FLAGS_API_HOST"), Env("GAME_FLAGS_CLIENT_KEY"), Env("GAME_FLAGS_DECRYPTION_KEY")};
}

// The key becomes part of the path: anything but a plain token could point the request elsewhere.
std::string FeatureFlagSettings::FeaturesUrl() const {
  if (apiHost.empty() || clientKey.empty() || clientKey.size() > 128) return {};
  const bool plain = std::all_of(clientKey.begin(), clientKey.end(),
                                 [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
  if (!plain) return {};
  if (apiHost.rfind("https://", 0) != 0 && apiHost.rfind("http://", 0) != 0) return {};
  // Trailing slashes are dropped so the join below has exactly one, however many the host setting
  // ends with.
  std::string host = apiHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/api/features/" + clientKey;
}

}  // namespace services::featureflags

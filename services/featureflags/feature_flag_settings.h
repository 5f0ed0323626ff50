#pragma once
#include <string>

namespace services::featureflags {

// Where the features come from. Settings, never part of the source: GAME_FLAGS_API_HOST,
// GAME_FLAGS_CLIENT_KEY, GAME_FLAGS_DECRYPTION_KEY.
struct FeatureFlagSettings {
  std::string apiHost;        // "https://flags.example.com", no trailing path
  std::string clientKey;      // letters, digits, '-' and '_' only
  std::string decryptionKey;  // base64 AES key, for documents that come encrypted

  static FeatureFlagSettings FromEnvironment();
  // The features URL, or empty when host or key are missing or malformed.
  [[nodiscard]] std::string FeaturesUrl() const;
  // No server named at all: the game runs on its defaults (and a cached copy), as designed.
  [[nodiscard]] bool NoServer() const { return apiHost.empty() && clientKey.empty(); }
};

}  // namespace services::featureflags

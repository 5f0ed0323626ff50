#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace services::featureflags {

// The server's time of its last change: an ISO 8601 date-time with offset, compared as an instant.
struct DateUpdated {
  std::int64_t utcMilliseconds = 0;
  std::string text;
  bool operator==(const DateUpdated& other) const { return utcMilliseconds == other.utcMilliseconds; }
};
// nullopt for text that is not such a date-time.
[[nodiscard]] std::optional<DateUpdated> ParseDateUpdated(std::string_view text);

// Log lines made away from the main thread, written once back on it.
using DeferredLog = std::vector<std::pair<engine::LogType, std::string>>;

// Scans a document for its top-level "dateUpdated" (name compared without case) without building
// it; nested members of that name are skipped with their parents' values.
[[nodiscard]] std::optional<DateUpdated> ReadDateUpdated(std::string_view document, DeferredLog& log);

// The features document: the server's, or the cached copy of it.
struct FeaturesFetchPayload {
  int status = 200;
  nlohmann::json features = nlohmann::json::object();
  nlohmann::json savedGroups = nlohmann::json::object();
  nlohmann::json experiments = nlohmann::json::array();
  std::optional<DateUpdated> dateUpdated;
};
// Parses and, where needed, decrypts a document; nullopt with the reason in `error`.
[[nodiscard]] std::optional<FeaturesFetchPayload> DeserializeFeatures(std::string_view document,
                                                                      std::string_view decryptionKey,
                                                                      std::string& error);

// The result of one fetch.
struct FeatureFetchOutcome {
  bool success = false;
  nlohmann::json features;  // null when the document had none
  nlohmann::json savedGroups = nlohmann::json::object();
  nlohmann::json experiments = nlohmann::json::array();
  std::optional<DateUpdated> dateUpdated;

  static FeatureFetchOutcome Success(const FeaturesFetchPayload& payload);
  static FeatureFetchOutcome Failure() { return {}; }
};

}  // namespace services::featureflags

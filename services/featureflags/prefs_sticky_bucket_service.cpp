/*
 * Stores each sticky-bucket document as JSON text in the preferences and finds it again by
 * building the same key from the player's attributes.
 */
#include "services/featureflags/prefs_sticky_bucket_service.h"

#include "engine/core/log.h"

namespace services::featureflags {

namespace {
// Strings go in without quotes, other values as JSON, so id "abc" gives "id||abc" and level 5
// gives "level||5".
std::string Text(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }
}  // namespace

nlohmann::json PrefsStickyBucketService::GetAllAssignments(const nlohmann::json& attributes) {
  nlohmann::json out = nlohmann::json::object();
  if (!attributes.is_object()) return out;
  for (const auto& [name, value] : attributes.items()) {
    const std::string key = name + "||" + Text(value);
    const std::string stored = _prefs.GetString(kPrefix + key);
    // An empty string counts as no assignment.
    if (stored.empty()) continue;
    auto doc = engine::sdk::featureflags::ParseDocument(stored);
    if (doc && doc->is_object()) out[key] = std::move(*doc);
    else engine::Debug::LogError("A stored sticky-bucket assignment is damaged; it is ignored");
  }
  return out;
}

void PrefsStickyBucketService::SaveAssignments(const nlohmann::json& doc) {
  // Without both members no key can be built, so the document is dropped.
  if (!doc.is_object() || !doc.contains("attributeName") || !doc.contains("attributeValue")) return;
  _prefs.SetString(kPrefix + Text(doc["attributeName"]) + "||" + Text(doc["attributeValue"]), doc.dump());
  _prefs.Save();
}

}  // namespace services::featureflags

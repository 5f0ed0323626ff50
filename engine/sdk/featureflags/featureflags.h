#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Feature-flag evaluation against a features document served by the GrowthBook service.
namespace engine::sdk::featureflags {

using Json = nlohmann::json;
using BucketRange = std::pair<double, double>;

// FNV-1a based bucketing hash in [0, 1); nullopt for an unknown hash version.
std::optional<double> Hash(std::string_view seed, std::string_view value, int version);

// Bucket ranges for `numVariations`; bad weights (wrong count or not summing to 1) fall back to equal.
std::vector<BucketRange> GetBucketRanges(int numVariations, double coverage,
                                         const std::optional<std::vector<double>>& weights = std::nullopt);

// Index of the range holding `n`, or -1.
int ChooseVariation(double n, const std::vector<BucketRange>& ranges);

struct Namespace {
  std::string id;
  double start = 0.0;
  double end = 1.0;
};
bool InNamespace(std::string_view hashValue, const Namespace& ns);

std::vector<double> GetEqualWeights(int numVariations);

// Mongo-like targeting condition over the attributes document.
bool EvalCondition(const Json& attributes, const Json& condition, const Json& savedGroups = Json::object());

// Decrypts "base64(iv).base64(ciphertext)" with a base64 AES-128/256-CBC key; nullopt on any failure.
std::optional<std::string> Decrypt(std::string_view encrypted, std::string_view keyBase64);

struct FeatureResult {
  Json value;  // null when the feature has no value
  bool on = false;
  bool off = true;
  // "unknownFeature", "defaultValue", "force", "experiment", "prerequisite" or "cyclicPrerequisite".
  std::string source;
  std::string ruleId;
  std::optional<Json> experiment;
  std::optional<Json> experimentResult;
};

// Evaluates features for one user. The context document holds "attributes", "features" and optionally
// "forcedVariations", "savedGroups" and "contextualBandits".
class Client {
 public:
  Client() = default;
  explicit Client(Json context);

  void SetFeatures(Json features);
  void SetAttributes(Json attributes);
  const Json& Features() const { return _features; }
  const Json& Attributes() const { return _attributes; }

  FeatureResult EvalFeature(const std::string& key) const;
  // The feature's value, or `fallback` when it has none.
  Json GetFeatureValue(const std::string& key, const Json& fallback) const;
  bool IsOn(const std::string& key) const { return EvalFeature(key).on; }

 private:
  FeatureResult Evaluate(const std::string& key, std::vector<std::string>& stack) const;
  std::optional<FeatureResult> RunExperimentRule(const std::string& featureKey, const Json& rule) const;
  std::pair<std::string, Json> HashAttribute(const Json& name) const;
  bool IsFilteredOut(const Json& filters) const;

  Json _attributes = Json::object();
  Json _features = Json::object();
  Json _forcedVariations = Json::object();
  Json _savedGroups = Json::object();
  Json _contextualBandits = Json::object();
};

}  // namespace engine::sdk::featureflags

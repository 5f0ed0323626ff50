#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Feature-flag evaluation against a features document served by the GrowthBook service.
// Documents come from the network: nothing here recurses deeper than the caps below, no
// regular expression backtracks, and numbers that cannot be what they claim are refused.
namespace engine::sdk::featureflags {

using Json = nlohmann::json;
using BucketRange = std::pair<double, double>;

// Deepest JSON nesting a features document may have; deeper documents are refused whole.
inline constexpr int kMaxDocumentDepth = 64;
// Deepest nesting of conditions ($not, $and, $elemMatch, ...) evaluated; deeper never matches.
inline constexpr int kMaxConditionDepth = 32;
// Longest chain of prerequisite features followed.
inline constexpr int kMaxPrerequisiteDepth = 16;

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

// A JSON number that is a whole number within int's range; nullopt for anything else
// (1e300, 2.5, text). Remote documents' indices and versions go through this.
std::optional<int> ToIndex(const Json& value);

// Parses outside JSON text: nullopt when it is not JSON or nests deeper than kMaxDocumentDepth.
// The reason goes to `error` when given (for callers off the main thread), else to the log.
std::optional<Json> ParseDocument(std::string_view text, std::string* error = nullptr);

// The SDK's log levels, lowest first; None switches logging off.
enum class LogLevel { Trace, Debug, Information, Warning, Error, Critical, None };

class ILogger {
 public:
  virtual ~ILogger() = default;
  [[nodiscard]] virtual bool IsEnabled(LogLevel level) const = 0;
  virtual void Log(LogLevel level, std::string_view message) = 0;
};

class ILoggerFactory {
 public:
  virtual ~ILoggerFactory() = default;
  [[nodiscard]] virtual std::shared_ptr<ILogger> CreateLogger(std::string_view category) = 0;
};

// Where sticky-bucket assignment documents live between runs. A document is
// {"attributeName", "attributeValue", "assignments": {"<experiment>__<bucketVersion>": "<variation key>"}}.
class IStickyBucketService {
 public:
  virtual ~IStickyBucketService() = default;
  // Documents for the given {attribute name: value text} pairs, keyed "<name>||<value>".
  [[nodiscard]] virtual Json GetAllAssignments(const Json& attributes) = 0;
  virtual void SaveAssignments(const Json& doc) = 0;
};

// Keeps documents for the life of the object (tests, and a store's in-memory half).
class InMemoryStickyBucketService : public IStickyBucketService {
 public:
  Json GetAllAssignments(const Json& attributes) override;
  void SaveAssignments(const Json& doc) override;
  [[nodiscard]] const Json& Docs() const { return _docs; }

 private:
  Json _docs = Json::object();
};

// Called once per (hash attribute, hash value, experiment, variation) a client assigns for real.
using TrackingCallback = std::function<void(const Json& experiment, const Json& result)>;

// A features document taken apart: features and saved groups decrypted when they came
// encrypted, auto-run experiments when present.
struct Payload {
  Json features = Json::object();
  Json savedGroups = Json::object();
  Json experiments = Json::array();
  std::optional<std::string> dateUpdated;
};
// nullopt when the document is not an object or an encrypted part cannot be read; the reason
// goes to `error` when given, else to the log.
std::optional<Payload> ReadPayload(const Json& document, std::string_view decryptionKey = {},
                                   std::string* error = nullptr);

struct Context {
  bool enabled = true;  // false: every experiment assigns the control, nobody is tracked
  bool qaMode = false;  // true: experiments run only through forced variations
  Json attributes = Json::object();
  Json features = Json::object();
  Json savedGroups = Json::object();
  Json forcedVariations = Json::object();
  Json experiments = Json::array();
  TrackingCallback trackingCallback;
  std::shared_ptr<IStickyBucketService> stickyBucketService;
  std::shared_ptr<ILoggerFactory> loggerFactory;
};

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

// Evaluates features and runs experiments for one user.
class Client {
 public:
  Client() = default;
  // The document form of a context: "attributes", "features" and optionally "forcedVariations",
  // "savedGroups", "contextualBandits", "enabled", "qaMode".
  explicit Client(Json context);
  explicit Client(Context context);

  void SetFeatures(Json features);
  void SetAttributes(Json attributes);
  const Json& Features() const { return _features; }
  const Json& Attributes() const { return _attributes; }
  const Json& Experiments() const { return _experiments; }

  FeatureResult EvalFeature(const std::string& key) const;
  // The feature's value, or `fallback` when it has none.
  Json GetFeatureValue(const std::string& key, const Json& fallback) const;
  bool IsOn(const std::string& key) const { return EvalFeature(key).on; }

  // Runs one experiment definition; the result has GrowthBook's shape ("inExperiment",
  // "variationId", "value", "key", "hashUsed", ...).
  Json Run(const Json& experiment) const;

  // Reloads the sticky-bucket documents of the current attributes from the store.
  void RefreshStickyBuckets();

 private:
  FeatureResult Evaluate(const std::string& key, std::vector<std::string>& stack) const;
  Json RunExperiment(const Json& experiment, const Json& featureId, std::vector<std::string>& stack) const;
  Json GetResult(const Json& experiment, int index, bool hashUsed, const Json& featureId, std::optional<double> bucket,
                 bool stickyBucketUsed) const;
  std::pair<std::string, Json> HashAttribute(const Json& name) const;
  std::pair<std::string, Json> HashAttributeWithFallback(const Json& experiment) const;
  bool IsFilteredOut(const Json& filters) const;
  bool StickyEnabled(const Json& experiment) const;
  std::pair<int, bool> StickyVariation(const Json& experiment) const;
  void Track(const Json& experiment, const Json& result) const;
  void LogLine(LogLevel level, const std::string& message) const;

  bool _enabled = true;
  bool _qaMode = false;
  Json _attributes = Json::object();
  Json _features = Json::object();
  Json _forcedVariations = Json::object();
  Json _savedGroups = Json::object();
  Json _contextualBandits = Json::object();
  Json _experiments = Json::array();
  TrackingCallback _tracking;
  std::shared_ptr<IStickyBucketService> _sticky;
  std::shared_ptr<ILogger> _logger;
  // Evaluation is logically const; these remember what it has already done.
  mutable Json _stickyDocs = Json::object();
  mutable std::set<std::string> _tracked;
};

}  // namespace engine::sdk::featureflags

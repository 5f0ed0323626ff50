/*
 * Decides feature values and experiment variations for one set of user attributes, working on
 * plain JSON. Evaluate walks a feature's rules in order until one yields a value; a rule with
 * variations becomes an experiment for RunExperiment, which hashes the user into a bucket.
 * Prerequisites make the two call each other, with a shared stack of feature keys to stop cycles.
 * Although evaluation is const, it updates the sticky documents and the set of exposures already
 * tracked. Malformed input mostly leads to a fallback, a skipped rule or "not in the experiment"
 * rather than an error.
 */
#include "engine/sdk/featureflags/featureflags.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/log.h"

namespace engine::sdk::featureflags {

namespace {

// Follows JavaScript's idea of truth: "" and 0 are false, but the strings "0" and "false" are
// true.
bool Truthy(const Json& value) {
  if (value.is_null()) return false;
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0.0;
  if (value.is_string()) return !value.get_ref<const std::string&>().empty();
  return true;  // arrays and objects, even empty ones
}

FeatureResult MakeResult(Json value, std::string source, std::string ruleId = {}) {
  FeatureResult r;
  // Must run before value is moved from two lines below.
  r.on = Truthy(value);
  r.off = !r.on;
  r.value = std::move(value);
  r.source = std::move(source);
  r.ruleId = std::move(ruleId);
  return r;
}

std::string RuleId(const Json& rule) {
  const auto it = rule.find("id");
  return it != rule.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// A missing member gives the fallback; a member that is not a valid int gives `invalid`.
int IntOr(const Json& obj, const char* key, int fallback, int invalid = -1) {
  const auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return fallback;
  // The default of -1 for invalid is deliberate in effect: a bad hashVersion becomes -1, Hash
  // knows no such version, and the user is left out instead of being bucketed with the default
  // version.
  return ToIndex(*it).value_or(invalid);
}

// Nothing is converted: 1 or "true" is not a boolean and gives the fallback.
bool BoolOr(const Json& obj, const char* key, bool fallback) {
  const auto it = obj.find(key);
  return it != obj.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Returns a reference, so the fallback must outlive the use of the result; a temporary passed here
// would dangle. That is why callers pass kEmptyObject.
const Json& MemberOr(const Json& obj, const char* key, const Json& fallback) {
  const auto it = obj.find(key);
  return it != obj.end() ? *it : fallback;
}

std::string StringOr(const Json& obj, const char* key, const std::string& fallback) {
  const auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The lower bound is inside and the upper one outside: 0.2 to 0.4 holds 0.2 but not 0.4. A
// malformed range holds nothing.
bool InRange(double n, const Json& range) {
  return range.is_array() && range.size() == 2 && range[0].is_number() && range[1].is_number() &&
         n >= range[0].get<double>() && n < range[1].get<double>();
}

std::optional<std::vector<double>> Numbers(const Json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_array()) return std::nullopt;
  std::vector<double> out;
  for (const auto& v : *it) {
    // One bad entry discards the whole list, and GetBucketRanges then takes equal weights instead
    // of a partly read set.
    if (!v.is_number()) return std::nullopt;
    out.push_back(v.get<double>());
  }
  return out;
}

const Json kEmptyObject = Json::object();

Json ObjectOr(const Json& context, const char* key) {
  const auto it = context.find(key);
  return it != context.end() && it->is_object() ? *it : Json::object();
}

}  // namespace

Client::Client(Json context) {
  // Anything but an object leaves the members at their declared defaults.
  if (!context.is_object()) return;
  _attributes = ObjectOr(context, "attributes");
  _features = ObjectOr(context, "features");
  _forcedVariations = ObjectOr(context, "forcedVariations");
  _savedGroups = ObjectOr(context, "savedGroups");
  _contextualBandits = ObjectOr(context, "contextualBandits");
  _enabled = BoolOr(context, "enabled", true);
  _qaMode = BoolOr(context, "qaMode", false);
}

Client::Client(Context context)
    : _enabled(context.enabled),
      _qaMode(context.qaMode),
      _tracking(std::move(context.trackingCallback)),
      _sticky(std::move(context.stickyBucketService)) {
  SetAttributes(std::move(context.attributes));
  SetFeatures(std::move(context.features));
  if (context.savedGroups.is_object()) _savedGroups = std::move(context.savedGroups);
  if (context.forcedVariations.is_object()) _forcedVariations = std::move(context.forcedVariations);
  if (context.experiments.is_array()) _experiments = std::move(context.experiments);
  if (context.loggerFactory) _logger = context.loggerFactory->CreateLogger("GrowthBook");
  // Has to come last: it reads the features to learn which attributes matter, and the attributes
  // for their values.
  RefreshStickyBuckets();
}

void Client::SetFeatures(Json features) { _features = features.is_object() ? std::move(features) : Json::object(); }

// Neither this nor SetFeatures reloads the sticky documents. After a change of user,
// RefreshStickyBuckets is what fetches the new user's assignments.
void Client::SetAttributes(Json attributes) {
  _attributes = attributes.is_object() ? std::move(attributes) : Json::object();
}

void Client::LogLine(LogLevel level, const std::string& message) const {
  // A logger, when present, takes every message and its own level filter decides. Without one,
  // anything below a warning is dropped.
  if (_logger) {
    if (_logger->IsEnabled(level)) _logger->Log(level, message);
    return;
  }
  if (level >= LogLevel::Error) engine::Debug::LogError(message);
  else if (level == LogLevel::Warning) engine::Debug::LogWarning(message);
}

FeatureResult Client::EvalFeature(const std::string& key) const {
  // Each outside call starts with an empty stack, so cycles are judged within one evaluation only.
  std::vector<std::string> stack;
  return Evaluate(key, stack);
}

Json Client::GetFeatureValue(const std::string& key, const Json& fallback) const {
  FeatureResult r = EvalFeature(key);
  // Unknown features, cycles and failed gates all come back as null and so give the fallback;
  // false, 0 and "" are real values and are returned.
  return r.value.is_null() ? fallback : std::move(r.value);
}

Json Client::Run(const Json& experiment) const {
  std::vector<std::string> stack;
  return RunExperiment(experiment, Json(), stack);
}

// Returns the text to hash and the raw value to report. Empty text is the callers' sign for "no
// usable value", which covers missing attributes, booleans, nulls, arrays and objects.
std::pair<std::string, Json> Client::HashAttribute(const Json& name) const {
  const std::string attr = name.is_string() ? name.get<std::string>() : std::string{"id"};
  const auto it = _attributes.find(attr);
  if (it == _attributes.end()) return {std::string{}, Json{}};
  if (it->is_string()) return {it->get<std::string>(), *it};
  if (it->is_number_integer() || it->is_number_unsigned()) return {it->dump(), *it};
  // 42.0 gives "42", the same text as the integer 42, so the user keeps one bucket however the
  // number was written; 42.5 keeps its decimals.
  if (it->is_number_float()) {
    const double d = it->get<double>();
    // Only whole numbers a double holds exactly print as integers; 1e300 keeps its exponent form.
    if (std::isfinite(d) && std::fabs(d) < 9007199254740992.0 && std::trunc(d) == d) {
      return {std::to_string(static_cast<long long>(d)), *it};
    }
    return {it->dump(), *it};
  }
  return {std::string{}, Json{}};
}

bool Client::StickyEnabled(const Json& experiment) const {
  return _sticky != nullptr && !BoolOr(experiment, "disableStickyBucketing", false);
}

// The experiment's hash attribute, or its fallback attribute when sticky bucketing is on and the
// first is empty.
std::pair<std::string, Json> Client::HashAttributeWithFallback(const Json& experiment) const {
  // The first part of the result is the attribute's name, not its text, so callers pass that name
  // to HashAttribute again to get what they hash.
  const Json name = experiment.value("hashAttribute", Json("id"));
  auto hashed = HashAttribute(name);
  std::string attribute = name.is_string() ? name.get<std::string>() : "id";
  if (hashed.first.empty() && StickyEnabled(experiment)) {
    const Json fallback = experiment.value("fallbackAttribute", Json());
    if (fallback.is_string()) {
      auto other = HashAttribute(fallback);
      // The fallback is taken only if it has a value itself; otherwise the first attribute's name
      // is reported with its empty value.
      if (!other.first.empty()) return {fallback.get<std::string>(), std::move(other.second)};
    }
  }
  return {attribute, std::move(hashed.second)};
}

// The user must pass all filters. A list that is not an array filters nobody, but a malformed
// entry inside one, a missing attribute or an unknown hash version filters the user out.
bool Client::IsFilteredOut(const Json& filters) const {
  if (!filters.is_array()) return false;
  for (const auto& filter : filters) {
    if (!filter.is_object()) return true;
    const auto [hashValue, raw] = HashAttribute(filter.value("attribute", Json("id")));
    if (hashValue.empty()) return true;
    const auto n = Hash(StringOr(filter, "seed", ""), hashValue, IntOr(filter, "hashVersion", 2));
    if (!n) return true;
    const auto ranges = filter.find("ranges");
    if (ranges == filter.end() || !ranges->is_array()) return true;
    const double bucket = *n;
    // One matching range is enough; an empty list of ranges matches nobody.
    if (std::none_of(ranges->begin(), ranges->end(), [bucket](const Json& r) { return InRange(bucket, r); })) {
      return true;
    }
  }
  return false;
}

namespace {

// Version 2 of "checkout" is stored under "checkout__2". Changing this form would orphan
// assignments already saved.
std::string StickyKey(const std::string& experimentKey, int bucketVersion) {
  return experimentKey + "__" + std::to_string(bucketVersion);
}

// Strings are taken bare, since dump() would put quotes round them and the keys built from them
// would no longer match.
std::string ValueText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

void Client::RefreshStickyBuckets() {
  // Cleared before anything else, so assignments of a previous user cannot linger when the service
  // is absent or returns something other than an object.
  _stickyDocs = Json::object();
  if (!_sticky) return;
  // Starts with "id" because that is the attribute used when a rule names none.
  std::set<std::string> names{"id"};
  for (const auto& [key, feature] : _features.items()) {
    if (!feature.is_object() || !feature.contains("rules") || !feature["rules"].is_array()) continue;
    for (const auto& rule : feature["rules"]) {
      if (!rule.is_object()) continue;
      for (const char* field : {"hashAttribute", "fallbackAttribute"}) {
        if (const auto it = rule.find(field); it != rule.end() && it->is_string()) names.insert(it->get<std::string>());
      }
    }
  }
  Json wanted = Json::object();
  for (const auto& name : names) {
    const auto [text, raw] = HashAttribute(Json(name));
    // Attributes without usable text are not asked for, as no document could be keyed by them.
    if (!text.empty()) wanted[name] = text;
  }
  Json docs = _sticky->GetAllAssignments(wanted);
  if (docs.is_object()) _stickyDocs = std::move(docs);
}

// The variation a stored assignment gives (-1 for none) and whether an older bucket version
// that the experiment no longer accepts blocks the user.
std::pair<int, bool> Client::StickyVariation(const Json& experiment) const {
  const std::string key = StringOr(experiment, "key", "");
  const int version = std::max(0, IntOr(experiment, "bucketVersion", 0, 0));
  // The upper limit also bounds the loop below, which tests every version under the minimum.
  const int minVersion = std::clamp(IntOr(experiment, "minBucketVersion", 0, 0), 0, 10000);
  const Json hashAttr = experiment.value("hashAttribute", Json("id"));
  const std::string hashName = hashAttr.is_string() ? hashAttr.get<std::string>() : "id";

  Json assignments = Json::object();
  // Copies one document's assignments into the shared map. Documents are keyed by name and value,
  // such as "id||user1"; later merges overwrite earlier ones.
  auto merge = [&](const std::string& name) {
    const auto [text, raw] = HashAttribute(Json(name));
    const auto doc = _stickyDocs.find(name + "||" + text);
    if (doc == _stickyDocs.end() || !doc->is_object()) return;
    const auto a = doc->find("assignments");
    if (a == doc->end() || !a->is_object()) return;
    for (const auto& [k, v] : a->items()) assignments[k] = v;
  };
  if (const auto fb = experiment.find("fallbackAttribute"); fb != experiment.end() && fb->is_string()) {
    merge(fb->get<std::string>());
  }
  merge(hashName);  // the hash attribute's own document wins over the fallback's

  // With a minimum of 3, a stored assignment under version 0, 1 or 2 blocks the user, even if a
  // newer one exists too.
  for (int v = 0; v < minVersion; ++v) {
    if (assignments.contains(StickyKey(key, v))) return {-1, true};
  }
  const auto found = assignments.find(StickyKey(key, version));
  if (found == assignments.end() || !found->is_string()) return {-1, false};
  const auto meta = experiment.find("meta");
  if (meta == experiment.end() || !meta->is_array()) return {-1, false};
  // What is stored is the variation's key, and its position in meta is the variation's index. A
  // stored "blue" with meta keys "red" and "blue" gives 1. A key no longer in meta counts as no
  // assignment.
  for (size_t i = 0; i < meta->size(); ++i) {
    const Json& m = (*meta)[i];
    if (m.is_object() && m.contains("key") && m["key"] == *found) return {static_cast<int>(i), false};
  }
  return {-1, false};
}

void Client::Track(const Json& experiment, const Json& result) const {
  if (!_tracking) return;
  // One exposure is user, experiment and variation together, for example "id|user1|checkout|1".
  // The same user in another variation is a new exposure.
  const std::string id = ValueText(result.value("hashAttribute", Json(""))) + "|" +
                         ValueText(result.value("hashValue", Json(""))) + "|" + StringOr(experiment, "key", "") + "|" +
                         result.value("variationId", Json(-1)).dump();
  // Recorded before the callback runs, so an exposure whose callback throws is not sent again by
  // this client.
  if (!_tracked.insert(id).second) return;
  // A failing callback is logged here, so the caller still gets its variation.
  try {
    _tracking(experiment, result);
  } catch (const std::exception& e) {
    LogLine(LogLevel::Error, std::string("Tracking callback failed: ") + e.what());
  }
}

Json Client::GetResult(const Json& experiment, int index, bool hashUsed, const Json& featureId,
                       std::optional<double> bucket, bool stickyBucketUsed) const {
  // The variations must not be empty, because an index out of range is turned into 0 and then
  // read; RunExperiment handles the empty case itself.
  const Json& variations = experiment["variations"];
  bool inExperiment = true;
  // Callers pass -1 for "not included": the user gets the first variation's value, with
  // inExperiment false.
  if (index < 0 || static_cast<size_t>(index) >= variations.size()) {
    index = 0;
    inExperiment = false;
  }
  const auto [hashAttribute, rawHashValue] = HashAttributeWithFallback(experiment);
  Json result = {{"featureId", featureId},
                 {"value", variations[static_cast<size_t>(index)]},
                 {"variationId", index},
                 {"inExperiment", inExperiment},
                 {"hashUsed", hashUsed},
                 {"hashAttribute", hashAttribute},
                 {"hashValue", rawHashValue.is_null() ? Json("") : rawHashValue},
                 {"key", std::to_string(index)},
                 {"stickyBucketUsed", stickyBucketUsed}};
  // The key set above is the index as text, for example "1"; a string key in meta replaces it, and
  // sticky documents then store that one.
  if (const auto meta = experiment.find("meta");
      meta != experiment.end() && meta->is_array() && static_cast<size_t>(index) < meta->size()) {
    const Json& m = (*meta)[static_cast<size_t>(index)];
    if (m.is_object()) {
      if (m.contains("key") && m["key"].is_string()) result["key"] = m["key"];
      if (m.contains("name") && m["name"].is_string()) result["name"] = m["name"];
      if (BoolOr(m, "passthrough", false)) result["passthrough"] = true;
    }
  }
  if (bucket) result["bucket"] = *bucket;
  return result;
}

FeatureResult Client::Evaluate(const std::string& key, std::vector<std::string>& stack) const {
  const auto found = _features.find(key);
  // Checked ahead of the cycle test, so a missing prerequisite is reported as unknown and has the
  // value null.
  if (found == _features.end() || !found->is_object()) return MakeResult(nullptr, "unknownFeature");
  if (std::find(stack.begin(), stack.end(), key) != stack.end()) return MakeResult(nullptr, "cyclicPrerequisite");
  // Bounds the recursion for long chains that never repeat a key and so pass the test above.
  if (static_cast<int>(stack.size()) >= kMaxPrerequisiteDepth) {
    LogLine(LogLevel::Error, "Prerequisite chain of feature " + key + " is deeper than " +
                                 std::to_string(kMaxPrerequisiteDepth) + " features; treating it as a cycle");
    return MakeResult(nullptr, "cyclicPrerequisite");
  }
  stack.push_back(key);
  // Pops the key on every way out of the function. Without it, two rules that share a prerequisite
  // would look like a cycle, since the key from the first visit would still be on the stack.
  struct Pop {
    std::vector<std::string>& s;
    ~Pop() { s.pop_back(); }
  } pop{stack};

  const Json& feature = *found;
  const auto rules = feature.find("rules");
  if (rules != feature.end() && rules->is_array()) {
    for (const auto& rule : *rules) {
      if (!rule.is_object()) continue;

      bool skip = false;
      if (const auto parents = rule.find("parentConditions"); parents != rule.end() && parents->is_array()) {
        for (const auto& parent : *parents) {
          const FeatureResult parentResult = Evaluate(StringOr(parent, "id", ""), stack);
          // A cycle ends the whole feature, not just this rule, so the outcome reaches the
          // outermost caller as a cycle too.
          if (parentResult.source == "cyclicPrerequisite") return MakeResult(nullptr, "cyclicPrerequisite");
          // Prerequisite conditions are written against a field called "value", so the parent's
          // value is wrapped in an object.
          const Json evalObj = {{"value", parentResult.value}};
          if (!EvalCondition(evalObj, MemberOr(parent, "condition", kEmptyObject), _savedGroups)) {
            // A failed gate ends the feature with null; a failed ordinary prerequisite only moves
            // on to the next rule.
            if (BoolOr(parent, "gate", false)) return MakeResult(nullptr, "prerequisite");
            skip = true;
            break;
          }
        }
      }
      if (skip) continue;
      if (rule.contains("filters") && IsFilteredOut(rule["filters"])) continue;

      if (rule.contains("force")) {
        if (rule.contains("condition") && !EvalCondition(_attributes, rule["condition"], _savedGroups)) continue;
        const bool hasRange = rule.contains("range");
        const bool hasCoverage = rule.contains("coverage") && rule["coverage"].is_number();
        // Without a range or numeric coverage the rule applies to everyone who met the condition,
        // even users with no hash attribute. Coverage 0.3 includes a bucket of 0.299 but not 0.3.
        if (hasRange || hasCoverage) {
          const auto [attribute, raw] = HashAttributeWithFallback(rule);
          const auto [hashValue, unused] = HashAttribute(Json(attribute));
          if (hashValue.empty()) continue;
          // The feature key is the default seed, so the same user falls in unrelated buckets for
          // different features.
          const auto n = Hash(StringOr(rule, "seed", key), hashValue, IntOr(rule, "hashVersion", 1));
          if (!n) continue;
          // A range is the exact slice to include and overrides the coverage.
          if (hasRange ? !InRange(*n, rule["range"]) : *n >= rule["coverage"].get<double>()) continue;
        }
        return MakeResult(rule["force"], "force", RuleId(rule));
      }

      const bool contextual = rule.contains("contextualVariations");
      // The two branches yield a temporary copy, which lives as long as this reference does.
      const Json& variations = contextual ? rule["contextualVariations"] : rule.value("variations", Json());
      if (!variations.is_array()) continue;
      Json experiment = Json::object();
      experiment["key"] = StringOr(rule, "key", key);
      experiment["variations"] = variations;
      // Only the fields listed here reach RunExperiment, so a new rule field has to be added to
      // take effect there. Prerequisites are left out because they were settled above.
      for (const char* field : {"weights", "coverage", "ranges", "meta", "filters", "name", "phase", "seed",
                                "hashVersion", "hashAttribute", "namespace", "condition", "fallbackAttribute",
                                "disableStickyBucketing", "bucketVersion", "minBucketVersion"}) {
        if (rule.contains(field)) experiment[field] = rule[field];
      }
      Json bandit;
      if (contextual) {
        // Without learned contexts the bandit falls back to its marginal weights (leaf -1).
        const auto found = _contextualBandits.find(StringOr(rule, "contextualBanditRef", ""));
        if (found == _contextualBandits.end() || !found->is_object()) continue;
        bandit = {{"leafId", -1},
                  {"variationWeights", experiment.value("weights", Json::array())},
                  {"banditVersion", found->value("banditVersion", Json())}};
      }
      Json result = RunExperiment(experiment, Json(key), stack);
      // A passthrough result may already have been saved and tracked, yet it does not decide the
      // value; the later rules do.
      if (!result.value("inExperiment", false) || result.value("passthrough", false)) continue;
      // A forced variation overrides the bandit like any experiment; only a hashed one reports it.
      if (contextual && result.value("hashUsed", false)) {
        experiment["contextualBandit"] = bandit;
        for (const auto& [k, v] : bandit.items()) result[k] = v;
      }
      // Reads the value out of result before result is moved below.
      FeatureResult r = MakeResult(result["value"], "experiment", RuleId(rule));
      r.experiment = std::move(experiment);
      r.experimentResult = std::move(result);
      return r;
    }
  }
  // Reached when no rule applied. A feature without a default gives null, which counts as off.
  return MakeResult(feature.value("defaultValue", Json()), "defaultValue");
}

// GrowthBook's experiment run, step by step.
Json Client::RunExperiment(const Json& input, const Json& featureId, std::vector<std::string>& stack) const {
  // Works on a copy, so the missing variations can be filled in without touching the caller's
  // experiment.
  Json experiment = input.is_object() ? input : Json::object();
  if (!experiment.contains("variations") || !experiment["variations"].is_array()) {
    experiment["variations"] = Json::array();
  }
  const Json& variations = experiment["variations"];
  auto notIn = [&](bool stickyUsed = false) {
    // GetResult reads the first variation, so an experiment with none needs a result built by
    // hand.
    if (variations.empty()) {
      return Json{{"featureId", featureId}, {"value", nullptr},  {"variationId", 0},
                  {"inExperiment", false},  {"hashUsed", false}, {"hashAttribute", "id"},
                  {"hashValue", ""},        {"key", "0"},        {"stickyBucketUsed", false}};
    }
    return GetResult(experiment, -1, false, featureId, std::nullopt, stickyUsed);
  };
  const int count = static_cast<int>(variations.size());
  // 1-2. Nothing to choose between, or assignment switched off.
  if (count < 2 || !_enabled) return notIn();
  const std::string expKey = StringOr(experiment, "key", "");

  // 4. A variation forced by the context.
  if (const auto forced = _forcedVariations.find(expKey); forced != _forcedVariations.end()) {
    // Comes before the status, targeting and hashing steps, so a forced variation overrides them
    // all. It reports hashUsed as false and is neither saved nor tracked. An index that is invalid
    // or out of range gives the first variation, outside the experiment.
    return GetResult(experiment, ToIndex(*forced).value_or(-1), false, featureId, std::nullopt, false);
  }
  // 5. Drafts and inactive experiments.
  if (StringOr(experiment, "status", "") == "draft" || !BoolOr(experiment, "active", true)) return notIn();

  // 6. The hash attribute (or its sticky fallback) must have a value.
  const auto [hashAttribute, rawHash] = HashAttributeWithFallback(experiment);
  // The name may be the fallback attribute's, so the text is looked up for the attribute that was
  // really chosen.
  const std::string hashValue = HashAttribute(Json(hashAttribute)).first;
  if (hashValue.empty()) return notIn();

  int assigned = -1;
  bool foundSticky = false;
  bool versionBlocked = false;
  if (StickyEnabled(experiment)) {
    std::tie(assigned, versionBlocked) = StickyVariation(experiment);
    foundSticky = assigned >= 0;
  }

  // A user with a stored variation skips filters, namespace, targeting and prerequisites, and so
  // keeps that variation after the targeting changes.
  if (!foundSticky) {
    // 7. Filters, when given, take the place of the namespace.
    if (experiment.contains("filters")) {
      if (IsFilteredOut(experiment["filters"])) return notIn();
    } else if (const auto ns = experiment.find("namespace"); ns != experiment.end() && !ns->is_null()) {
      // A namespace is an array of id, start and end, such as "checkout", 0, 0.5. A malformed one
      // leaves the user out instead of being ignored.
      if (!ns->is_array() || ns->size() != 3 || !(*ns)[0].is_string() || !(*ns)[1].is_number() ||
          !(*ns)[2].is_number()) {
        return notIn();
      }
      const Namespace space{(*ns)[0].get<std::string>(), (*ns)[1].get<double>(), (*ns)[2].get<double>()};
      if (!InNamespace(hashValue, space)) return notIn();
    }
    // 8. Targeting and prerequisites.
    if (experiment.contains("condition") && !EvalCondition(_attributes, experiment["condition"], _savedGroups)) {
      return notIn();
    }
    if (const auto parents = experiment.find("parentConditions"); parents != experiment.end() && parents->is_array()) {
      for (const auto& parent : *parents) {
        const FeatureResult parentResult = Evaluate(StringOr(parent, "id", ""), stack);
        // Experiments have no gate setting: a cycle or a failed prerequisite simply leaves the
        // user out.
        if (parentResult.source == "cyclicPrerequisite") return notIn();
        const Json evalObj = {{"value", parentResult.value}};
        if (!EvalCondition(evalObj, MemberOr(parent, "condition", kEmptyObject), _savedGroups)) return notIn();
      }
    }
  }

  // 9. The bucket, and the variation it falls in unless a sticky assignment decided.
  const auto n = Hash(StringOr(experiment, "seed", expKey), hashValue, IntOr(experiment, "hashVersion", 1));
  // Applies to sticky users as well, because the bucket is part of their result even though it
  // does not choose the variation.
  if (!n) return notIn();
  if (!foundSticky) {
    std::vector<BucketRange> ranges;
    // Ranges given outright replace both coverage and weights; one malformed entry leaves the user
    // out.
    if (const auto given = experiment.find("ranges"); given != experiment.end() && given->is_array()) {
      for (const auto& r : *given) {
        if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number()) return notIn();
        ranges.emplace_back(r[0].get<double>(), r[1].get<double>());
      }
    } else {
      const double coverage = experiment.contains("coverage") && experiment["coverage"].is_number()
                                  ? experiment["coverage"].get<double>()
                                  : 1.0;
      ranges = GetBucketRanges(count, coverage, Numbers(experiment, "weights"));
    }
    assigned = ChooseVariation(*n, ranges);
  }
  // 9.5. An assignment under a bucket version the experiment has left behind unenrolls.
  if (versionBlocked) return notIn(true);
  // 10. Outside every range.
  if (assigned < 0 || assigned >= count) return notIn();
  // 11. The experiment forces one variation on everybody it includes.
  if (experiment.contains("force")) {
    // Still needs the user to have passed every step above, unlike a variation forced by the
    // context, but is likewise not saved or tracked.
    return GetResult(experiment, ToIndex(experiment["force"]).value_or(-1), false, featureId, std::nullopt, false);
  }
  // 12. QA mode and stopped experiments assign nobody.
  if (_qaMode || StringOr(experiment, "status", "") == "stopped") return notIn();

  // 13. The real assignment: remembered when sticky, then tracked once.
  Json result = GetResult(experiment, assigned, true, featureId, *n, foundSticky);
  if (StickyEnabled(experiment)) {
    const std::string docKey = hashAttribute + "||" + hashValue;
    // Starts from the existing document, so the user's assignments in other experiments are kept
    // when this one is saved.
    Json doc =
        _stickyDocs.contains(docKey) && _stickyDocs[docKey].is_object()
            ? _stickyDocs[docKey]
            : Json{{"attributeName", hashAttribute}, {"attributeValue", hashValue}, {"assignments", Json::object()}};
    if (!doc.contains("assignments") || !doc["assignments"].is_object()) doc["assignments"] = Json::object();
    const std::string assignmentKey = StickyKey(expKey, std::max(0, IntOr(experiment, "bucketVersion", 0, 0)));
    // Writes only when the stored key differs, so repeated evaluations do not call the service
    // each time.
    if (doc["assignments"].value(assignmentKey, Json()) != result["key"]) {
      doc["assignments"][assignmentKey] = result["key"];
      // Updates the local copy together with the service, so the next evaluation finds the
      // assignment without a refresh.
      _stickyDocs[docKey] = doc;
      _sticky->SaveAssignments(doc);
    }
  }
  // Every earlier return bypasses this line, so only users placed by hash or by a stored
  // assignment are reported.
  Track(experiment, result);
  return result;
}

// Takes attribute names with their values and returns the documents found, keyed like "id||user1",
// the form StickyVariation looks up. Attributes with no document are left out.
Json InMemoryStickyBucketService::GetAllAssignments(const Json& attributes) {
  Json out = Json::object();
  if (!attributes.is_object()) return out;
  for (const auto& [name, value] : attributes.items()) {
    const std::string key = name + "||" + ValueText(value);
    if (const auto it = _docs.find(key); it != _docs.end()) out[key] = *it;
  }
  return out;
}

void InMemoryStickyBucketService::SaveAssignments(const Json& doc) {
  if (!doc.is_object() || !doc.contains("attributeName") || !doc.contains("attributeValue")) return;
  // Replaces the whole document for that attribute value, so callers must pass all its
  // assignments, as RunExperiment does.
  _docs[ValueText(doc["attributeName"]) + "||" + ValueText(doc["attributeValue"])] = doc;
}

}  // namespace engine::sdk::featureflags

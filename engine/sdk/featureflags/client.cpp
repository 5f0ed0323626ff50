#include "engine/sdk/featureflags/featureflags.h"

#include <algorithm>

namespace engine::sdk::featureflags {

namespace {

bool Truthy(const Json& value) {
  if (value.is_null()) return false;
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0.0;
  if (value.is_string()) return !value.get_ref<const std::string&>().empty();
  return true;  // arrays and objects, even empty ones
}

FeatureResult MakeResult(Json value, std::string source, std::string ruleId = {}) {
  FeatureResult r;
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

int IntOr(const Json& obj, const char* key, int fallback) {
  const auto it = obj.find(key);
  return it != obj.end() && it->is_number() ? it->get<int>() : fallback;
}

bool BoolOr(const Json& obj, const char* key, bool fallback) {
  const auto it = obj.find(key);
  return it != obj.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

const Json& MemberOr(const Json& obj, const char* key, const Json& fallback) {
  const auto it = obj.find(key);
  return it != obj.end() ? *it : fallback;
}

std::string StringOr(const Json& obj, const char* key, const std::string& fallback) {
  const auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool InRange(double n, const Json& range) {
  return range.is_array() && range.size() == 2 && range[0].is_number() && range[1].is_number() &&
         n >= range[0].get<double>() && n < range[1].get<double>();
}

std::optional<std::vector<double>> Numbers(const Json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_array()) return std::nullopt;
  std::vector<double> out;
  for (const auto& v : *it) {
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
  if (!context.is_object()) return;
  _attributes = ObjectOr(context, "attributes");
  _features = ObjectOr(context, "features");
  _forcedVariations = ObjectOr(context, "forcedVariations");
  _savedGroups = ObjectOr(context, "savedGroups");
  _contextualBandits = ObjectOr(context, "contextualBandits");
}

void Client::SetFeatures(Json features) { _features = features.is_object() ? std::move(features) : Json::object(); }

void Client::SetAttributes(Json attributes) {
  _attributes = attributes.is_object() ? std::move(attributes) : Json::object();
}

FeatureResult Client::EvalFeature(const std::string& key) const {
  std::vector<std::string> stack;
  return Evaluate(key, stack);
}

Json Client::GetFeatureValue(const std::string& key, const Json& fallback) const {
  FeatureResult r = EvalFeature(key);
  return r.value.is_null() ? fallback : std::move(r.value);
}

std::pair<std::string, Json> Client::HashAttribute(const Json& name) const {
  const std::string attr = name.is_string() ? name.get<std::string>() : std::string{"id"};
  const auto it = _attributes.find(attr);
  if (it == _attributes.end()) return {std::string{}, Json{}};
  if (it->is_string()) return {it->get<std::string>(), *it};
  if (it->is_number_integer() || it->is_number_unsigned()) return {it->dump(), *it};
  if (it->is_number_float()) {
    const double d = it->get<double>();
    const auto asInt = static_cast<long long>(d);
    return {static_cast<double>(asInt) == d ? std::to_string(asInt) : it->dump(), *it};
  }
  return {std::string{}, Json{}};
}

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
    if (std::none_of(ranges->begin(), ranges->end(), [bucket](const Json& r) { return InRange(bucket, r); })) {
      return true;
    }
  }
  return false;
}

FeatureResult Client::Evaluate(const std::string& key, std::vector<std::string>& stack) const {
  const auto found = _features.find(key);
  if (found == _features.end() || !found->is_object()) return MakeResult(nullptr, "unknownFeature");
  if (std::find(stack.begin(), stack.end(), key) != stack.end()) return MakeResult(nullptr, "cyclicPrerequisite");
  stack.push_back(key);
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
          if (parentResult.source == "cyclicPrerequisite") return MakeResult(nullptr, "cyclicPrerequisite");
          const Json evalObj = {{"value", parentResult.value}};
          if (!EvalCondition(evalObj, MemberOr(parent, "condition", kEmptyObject), _savedGroups)) {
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
        if (hasRange || hasCoverage) {
          const auto [hashValue, raw] = HashAttribute(rule.value("hashAttribute", Json("id")));
          if (hashValue.empty()) continue;
          const auto n = Hash(StringOr(rule, "seed", key), hashValue, IntOr(rule, "hashVersion", 1));
          if (!n) continue;
          // A range is the exact slice to include and overrides the coverage.
          if (hasRange ? !InRange(*n, rule["range"]) : *n >= rule["coverage"].get<double>()) continue;
        }
        return MakeResult(rule["force"], "force", RuleId(rule));
      }

      if (auto r = RunExperimentRule(key, rule)) {
        r->ruleId = RuleId(rule);
        return std::move(*r);
      }
    }
  }
  return MakeResult(feature.value("defaultValue", Json()), "defaultValue");
}

std::optional<FeatureResult> Client::RunExperimentRule(const std::string& featureKey, const Json& rule) const {
  const bool contextual = rule.contains("contextualVariations");
  const Json& variations = contextual ? rule["contextualVariations"] : rule.value("variations", Json());
  if (!variations.is_array() || variations.size() < 2) return std::nullopt;

  Json experiment = Json::object();
  experiment["key"] = StringOr(rule, "key", featureKey);
  experiment["variations"] = variations;
  for (const char* field : {"weights", "coverage", "ranges", "meta", "filters", "name", "phase", "seed",
                            "hashVersion", "hashAttribute", "namespace", "condition"}) {
    if (rule.contains(field)) experiment[field] = rule[field];
  }
  const std::string expKey = experiment["key"].get<std::string>();
  const int count = static_cast<int>(variations.size());
  const auto [hashValue, rawHashValue] = HashAttribute(experiment.value("hashAttribute", Json("id")));
  const std::string hashAttribute = StringOr(experiment, "hashAttribute", "id");

  auto buildResult = [&](int index, bool hashUsed, std::optional<double> bucket) {
    Json result = {{"featureId", featureKey},
                   {"value", variations[static_cast<size_t>(index)]},
                   {"variationId", index},
                   {"inExperiment", true},
                   {"hashUsed", hashUsed},
                   {"hashAttribute", hashAttribute},
                   {"hashValue", rawHashValue.is_null() ? Json("") : rawHashValue},
                   {"key", std::to_string(index)},
                   {"stickyBucketUsed", false}};
    bool passthrough = false;
    if (const auto meta = experiment.find("meta"); meta != experiment.end() && meta->is_array() &&
                                                   static_cast<size_t>(index) < meta->size()) {
      const Json& m = (*meta)[static_cast<size_t>(index)];
      if (m.is_object()) {
        if (m.contains("key") && m["key"].is_string()) result["key"] = m["key"];
        if (m.contains("name") && m["name"].is_string()) result["name"] = m["name"];
        passthrough = BoolOr(m, "passthrough", false);
      }
    }
    if (bucket) result["bucket"] = *bucket;
    return std::pair{result, passthrough};
  };
  auto finish = [&](std::pair<Json, bool> built) -> std::optional<FeatureResult> {
    // A passthrough variation (holdout) lets the next rule decide.
    if (built.second) return std::nullopt;
    FeatureResult r = MakeResult(built.first["value"], "experiment");
    r.experiment = experiment;
    r.experimentResult = std::move(built.first);
    return r;
  };

  if (const auto forced = _forcedVariations.find(expKey); forced != _forcedVariations.end() && forced->is_number()) {
    const int index = forced->get<int>();
    if (index >= 0 && index < count) return finish(buildResult(index, false, std::nullopt));
  }
  if (hashValue.empty()) return std::nullopt;
  if (const auto ns = experiment.find("namespace"); ns != experiment.end()) {
    if (!ns->is_array() || ns->size() != 3 || !(*ns)[0].is_string() || !(*ns)[1].is_number() ||
        !(*ns)[2].is_number()) {
      return std::nullopt;
    }
    const Namespace space{(*ns)[0].get<std::string>(), (*ns)[1].get<double>(), (*ns)[2].get<double>()};
    if (!InNamespace(hashValue, space)) return std::nullopt;
  }
  if (experiment.contains("filters") && IsFilteredOut(experiment["filters"])) return std::nullopt;
  if (experiment.contains("condition") && !EvalCondition(_attributes, experiment["condition"], _savedGroups)) {
    return std::nullopt;
  }

  auto weights = Numbers(experiment, "weights");
  Json banditInfo;
  if (contextual) {
    // Without learned contexts the bandit falls back to its marginal weights (leaf -1).
    const std::string ref = StringOr(rule, "contextualBanditRef", "");
    const auto bandit = _contextualBandits.find(ref);
    if (bandit == _contextualBandits.end() || !bandit->is_object()) return std::nullopt;
    banditInfo = {{"leafId", -1},
                  {"variationWeights", experiment.value("weights", Json::array())},
                  {"banditVersion", bandit->value("banditVersion", Json())}};
    experiment["contextualBandit"] = banditInfo;
  }

  std::vector<BucketRange> ranges;
  if (const auto given = experiment.find("ranges"); given != experiment.end() && given->is_array()) {
    for (const auto& r : *given) {
      if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number()) return std::nullopt;
      ranges.emplace_back(r[0].get<double>(), r[1].get<double>());
    }
  } else {
    const double coverage = experiment.contains("coverage") && experiment["coverage"].is_number()
                                ? experiment["coverage"].get<double>()
                                : 1.0;
    ranges = GetBucketRanges(count, coverage, weights);
  }
  const auto n = Hash(StringOr(experiment, "seed", expKey), hashValue, IntOr(experiment, "hashVersion", 1));
  if (!n) return std::nullopt;
  const int assigned = ChooseVariation(*n, ranges);
  if (assigned < 0 || assigned >= count) return std::nullopt;
  auto built = buildResult(assigned, true, *n);
  if (contextual) {
    for (const auto& [k, v] : banditInfo.items()) built.first[k] = v;
  }
  return finish(std::move(built));
}

}  // namespace engine::sdk::featureflags

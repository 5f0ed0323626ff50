// Runs the feature-flag service's published conformance cases, one table per section.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/sdk/featureflags/featureflags.h"

namespace engine::sdk::featureflags {
namespace {

// The path under GAME_SOURCE_DIR is used only if the file exists there. The fixed path is returned
// unchecked, which is why Section tests for existence again.
std::filesystem::path CasesPath() {
  if (const char* source = std::getenv("GAME_SOURCE_DIR")) {
    const auto p = std::filesystem::path(source) / ".." / "shared" / "conformance" / "growthbook" / "cases.json";
    if (std::filesystem::exists(p)) return p;
  }
  return "/work/shared/conformance/growthbook/cases.json";
}

// Loads one section; empty when the cases file is not beside the checkout.
Json Section(const std::string& name) {
  const auto path = CasesPath();
  if (!std::filesystem::exists(path)) return nullptr;
  std::ifstream in(path);
  const Json all = Json::parse(in);
  // A section name that the file lacks throws here, so a misspelt name fails its test instead of
  // skipping it.
  return all.at(name);
}

// A macro because GTEST_SKIP and ASSERT_FALSE return from the function they stand in; inside a
// helper they would leave only the helper. Null means there is no file and skips the test, while
// an empty section fails, since a loop over no rows would pass without checking anything.
#define LOAD_SECTION(var, name)                                          \
  const Json var = Section(name);                                        \
  if (var.is_null()) GTEST_SKIP() << "conformance cases.json not found"; \
  ASSERT_FALSE(var.empty())

// The tolerance is absolute: 0.3333333 is near 1/3, being off by about 3e-8.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

// Structural equality with a tolerance on numbers (bucket values and weights are floating point).
bool JsonNear(const Json& a, const Json& b) {
  // Numbers are compared before types, because Json stores 1 and 1.0 as different types and the
  // next check would call them unequal.
  if (a.is_number() && b.is_number()) return Near(a.get<double>(), b.get<double>());
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!JsonNear(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    // With equal sizes, finding each key of a in b proves that the key sets are the same, so no
    // pass the other way is needed.
    if (a.size() != b.size()) return false;
    for (const auto& [k, v] : a.items()) {
      // The contains test must come first, since operator[] on a const Json is undefined for a key
      // that is not there.
      if (!b.contains(k) || !JsonNear(v, b[k])) return false;
    }
    return true;
  }
  return a == b;
}

TEST(FeatureFlagConformance, Hash) {
  LOAD_SECTION(cases, "hash");
  for (const auto& c : cases) {
    // The first three columns are the arguments of Hash, and the fourth is the expected number, or
    // null when no hash may come back.
    const std::string name = c[0].get<std::string>() + "|" + c[1].get<std::string>() + "|v" + c[2].dump();
    const auto got = Hash(c[0].get<std::string>(), c[1].get<std::string>(), c[2].get<int>());
    if (c[3].is_null()) {
      EXPECT_FALSE(got.has_value()) << name;
    } else {
      // ASSERT rather than EXPECT, because the next line dereferences the optional. It ends the
      // whole test, so later rows do not run.
      ASSERT_TRUE(got.has_value()) << name;
      EXPECT_TRUE(Near(*got, c[3].get<double>())) << name << ": got " << *got;
    }
  }
}

TEST(FeatureFlagConformance, GetBucketRange) {
  LOAD_SECTION(cases, "getBucketRange");
  for (const auto& c : cases) {
    const Json& args = c[1];
    std::optional<std::vector<double>> weights;
    // Null weights are passed as an empty optional, which is distinct from an empty list of
    // weights.
    if (!args[2].is_null()) weights = args[2].get<std::vector<double>>();
    const auto got = GetBucketRanges(args[0].get<int>(), args[1].get<double>(), weights);
    // The pairs are rebuilt as two-element arrays, so that JsonNear can compare them with its
    // tolerance.
    Json gotJson = Json::array();
    for (const auto& [a, b] : got) gotJson.push_back({a, b});
    EXPECT_TRUE(JsonNear(gotJson, c[2])) << c[0].get<std::string>() << ": got " << gotJson.dump();
  }
}

TEST(FeatureFlagConformance, ChooseVariation) {
  LOAD_SECTION(cases, "chooseVariation");
  for (const auto& c : cases) {
    std::vector<BucketRange> ranges;
    for (const auto& r : c[2]) ranges.emplace_back(r[0].get<double>(), r[1].get<double>());
    EXPECT_EQ(ChooseVariation(c[1].get<double>(), ranges), c[3].get<int>()) << c[0].get<std::string>();
  }
}

TEST(FeatureFlagConformance, InNamespace) {
  LOAD_SECTION(cases, "inNamespace");
  for (const auto& c : cases) {
    const Namespace ns{c[2][0].get<std::string>(), c[2][1].get<double>(), c[2][2].get<double>()};
    EXPECT_EQ(InNamespace(c[1].get<std::string>(), ns), c[3].get<bool>()) << c[0].get<std::string>();
  }
}

TEST(FeatureFlagConformance, GetEqualWeights) {
  LOAD_SECTION(cases, "getEqualWeights");
  for (const auto& c : cases) {
    // Held as Json so that JsonNear applies, since weights such as thirds have no exact binary
    // value.
    const Json got = GetEqualWeights(c[0].get<int>());
    EXPECT_TRUE(JsonNear(got, c[1])) << "n=" << c[0] << ": got " << got.dump();
  }
}

TEST(FeatureFlagConformance, EvalCondition) {
  LOAD_SECTION(cases, "evalCondition");
  for (const auto& c : cases) {
    // The fifth column, the saved groups, is optional. Note the order below: a row lists the
    // condition before the attributes, while EvalCondition takes the attributes first.
    const Json groups = c.size() > 4 ? c[4] : Json::object();
    EXPECT_EQ(EvalCondition(c[2], c[1], groups), c[3].get<bool>()) << c[0].get<std::string>();
  }
}

TEST(FeatureFlagConformance, Feature) {
  LOAD_SECTION(cases, "feature");
  for (const auto& c : cases) {
    const std::string name = c[0].get<std::string>();
    const Client client(c[1]);
    const FeatureResult got = client.EvalFeature(c[2].get<std::string>());
    const Json& want = c[3];
    EXPECT_TRUE(JsonNear(got.value, want["value"])) << name << ": value " << got.value.dump();
    EXPECT_EQ(got.on, want["on"].get<bool>()) << name;
    EXPECT_EQ(got.off, want["off"].get<bool>()) << name;
    EXPECT_EQ(got.source, want["source"].get<std::string>()) << name;
    // A row without a ruleId expects an empty one, so a stray id fails too.
    EXPECT_EQ(got.ruleId, want.value("ruleId", "")) << name;
    // Absence is checked as strictly as presence: a row that names no experiment fails if the
    // result carries one.
    if (want.contains("experiment")) {
      ASSERT_TRUE(got.experiment.has_value()) << name;
      EXPECT_TRUE(JsonNear(*got.experiment, want["experiment"])) << name << ": experiment " << got.experiment->dump();
    } else {
      EXPECT_FALSE(got.experiment.has_value()) << name;
    }
    if (want.contains("experimentResult")) {
      ASSERT_TRUE(got.experimentResult.has_value()) << name;
      EXPECT_TRUE(JsonNear(*got.experimentResult, want["experimentResult"]))
          << name << ": experimentResult " << got.experimentResult->dump();
    } else {
      EXPECT_FALSE(got.experimentResult.has_value()) << name;
    }
  }
}

TEST(FeatureFlagConformance, Decrypt) {
  LOAD_SECTION(cases, "decrypt");
  for (const auto& c : cases) {
    const std::string name = c[0].get<std::string>();
    const auto got = Decrypt(c[1].get<std::string>(), c[2].get<std::string>());
    // Null means that Decrypt must report failure; returning an empty string would not satisfy the
    // row.
    if (c[3].is_null()) {
      EXPECT_FALSE(got.has_value()) << name << ": got " << got.value_or("");
    } else {
      ASSERT_TRUE(got.has_value()) << name;
      EXPECT_EQ(*got, c[3].get<std::string>()) << name;
    }
  }
}

}  // namespace
}  // namespace engine::sdk::featureflags

/*
 * Exercises experiment runs, sticky bucketing, oversized or malformed input and payload reading.
 * The run tests start from the experiment made by TwoWay and mostly from a context made by WithId,
 * change a few members and inspect the Json that Client::Run returns. The sticky tests pass one
 * store through several short-lived clients, so the order of their runs matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/featureflags/featureflags.h"
#include "engine/testing/world_fixture.h"

namespace engine::sdk::featureflags {
namespace {

// The meta keys name the variations, "ctl" for index 0 and "new" for index 1, and the sticky tests
// look for these names in the store.
Json TwoWay(const std::string& key = "exp") {
  return {{"key", key}, {"variations", {"a", "b"}}, {"meta", {{{"key", "ctl"}}, {{"key", "new"}}}}};
}

Context WithId(const std::string& id) {
  Context c;
  c.attributes = {{"id", id}};
  return c;
}

// One row per experiment-level or context-level switch of the run.
TEST(FeatureFlagRun, SwitchesDecideWhetherAndHowTheUserIsAssigned) {
  struct Case {
    const char* name;
    Json extra;  // merged into the experiment
    bool enabled, qaMode;
    bool inExperiment;
    // A value of -1 leaves the index unchecked, for a row where the hash is free to pick either
    // side.
    int variation;
    bool hashUsed;
  };
  const std::vector<Case> cases = {
      {"plain", Json::object(), true, false, true, -1, true},
      {"force", {{"force", 1}}, true, false, true, 1, false},
      {"force out of range", {{"force", 1e300}}, true, false, false, 0, false},
      {"inactive", {{"active", false}}, true, false, false, 0, false},
      {"draft", {{"status", "draft"}}, true, false, false, 0, false},
      {"stopped", {{"status", "stopped"}}, true, false, false, 0, false},
      {"disabled context", Json::object(), false, false, false, 0, false},
      {"qa mode", Json::object(), true, true, false, 0, false},
      {"unknown hash version", {{"hashVersion", 99}}, true, false, false, 0, false},
      {"hash version out of range", {{"hashVersion", 1e300}}, true, false, false, 0, false},
  };
  for (const auto& c : cases) {
    Context ctx = WithId("user-7");
    ctx.enabled = c.enabled;
    ctx.qaMode = c.qaMode;
    Client client(ctx);
    Json exp = TwoWay();
    // Overwrites or adds top-level members only, so each row changes just the switch it names.
    exp.update(c.extra);
    const Json r = client.Run(exp);
    EXPECT_EQ(r["inExperiment"], c.inExperiment) << c.name;
    if (c.variation >= 0) {
      EXPECT_EQ(r["variationId"], c.variation) << c.name;
    }
    EXPECT_EQ(r["hashUsed"], c.hashUsed) << c.name;
  }
}

TEST(FeatureFlagRun, ForcedVariationsOfTheContextWinAndBadOnesAssignNobody) {
  Context ctx = WithId("u");
  // Only the first entry is a usable index: 1e300 does not fit an int, and "1" is text that must
  // not be converted.
  ctx.forcedVariations = {{"exp", 1}, {"huge", 1e300}, {"text", "1"}};
  Client client(ctx);
  const Json forced = client.Run(TwoWay());
  EXPECT_EQ(forced["variationId"], 1);
  EXPECT_TRUE(forced["inExperiment"].get<bool>());
  EXPECT_FALSE(forced["hashUsed"].get<bool>());
  EXPECT_FALSE(client.Run(TwoWay("huge"))["inExperiment"].get<bool>());
  EXPECT_FALSE(client.Run(TwoWay("text"))["inExperiment"].get<bool>());
}

TEST(FeatureFlagRun, TrackingFiresOncePerExperimentAndVariationAndNotForForcedOnes) {
  // Declared before the clients because the callback captures it by reference and must not outlive
  // it.
  std::vector<std::pair<std::string, int>> tracked;
  Context ctx = WithId("user-1");
  ctx.trackingCallback = [&](const Json& e, const Json& r) {
    tracked.emplace_back(e["key"].get<std::string>(), r["variationId"].get<int>());
  };
  // The rule has the same experiment key as TwoWay, so reading the feature and running the
  // experiment directly count as one exposure.
  ctx.features = {{"f", {{"defaultValue", "x"}, {"rules", {{{"key", "exp"}, {"variations", {"a", "b"}}}}}}}};
  Client client(ctx);
  for (int i = 0; i < 5; ++i) (void)client.GetFeatureValue("f", "");
  (void)client.Run(TwoWay());
  Json forced = TwoWay();
  forced["force"] = 0;
  (void)client.Run(forced);
  ASSERT_EQ(tracked.size(), 1u) << "five reads and a second run of the same experiment track once";
  EXPECT_EQ(tracked[0].first, "exp");

  // The copied callback still writes to the same vector, so a run under a new experiment key
  // brings the total to two.
  ctx.attributes = {{"id", "someone-else-entirely"}};
  Client other(ctx);
  (void)other.Run(TwoWay("second"));
  EXPECT_EQ(tracked.size(), 2u);
}

TEST(FeatureFlagRun, FiltersTakeThePlaceOfTheNamespace) {
  Client client(WithId("u"));
  Json exp = TwoWay();
  exp["namespace"] = {"ns", 0.0, 0.0};  // an empty namespace range includes nobody
  EXPECT_FALSE(client.Run(exp)["inExperiment"].get<bool>());
  // The range from 0 to 1 takes in everybody. The excluding namespace is still set, so enrolment
  // shows that it is no longer consulted.
  exp["filters"] = {{{"seed", "s"}, {"ranges", {{0.0, 1.0}}}}};
  EXPECT_TRUE(client.Run(exp)["inExperiment"].get<bool>());
}

TEST(FeatureFlagSticky, AnAssignmentSurvivesNewWeightsUntilTheBucketVersionMovesOn) {
  // Each Client below is a temporary, and assignments carry over between them only through this
  // shared store.
  auto store = std::make_shared<InMemoryStickyBucketService>();
  Context ctx = WithId("player-42");
  ctx.stickyBucketService = store;
  Json exp = TwoWay();
  // All the weight is on index 1, so the outcome does not depend on how the id hashes.
  exp["weights"] = {0.0, 1.0};
  ASSERT_EQ(Client(ctx).Run(exp)["variationId"], 1);
  // A document is stored under attribute name, two bars and attribute value. Inside it, "exp__0"
  // joins the experiment key to bucket version 0, and the value is the variation's meta key.
  ASSERT_TRUE(store->Docs().contains("id||player-42"));
  EXPECT_EQ(store->Docs()["id||player-42"]["assignments"]["exp__0"], "new");

  // A new client (a later run) with the weights turned around keeps the stored variation.
  exp["weights"] = {1.0, 0.0};
  const Json kept = Client(ctx).Run(exp);
  EXPECT_EQ(kept["variationId"], 1);
  EXPECT_TRUE(kept["stickyBucketUsed"].get<bool>());

  // A new bucket version re-buckets; a minimum version above the stored one unenrolls.
  exp["bucketVersion"] = 1;
  // Hashing now decides again, and the weights of 1 and 0 send everybody to index 0, which is
  // stored as "ctl" under version 1.
  EXPECT_EQ(Client(ctx).Run(exp)["variationId"], 0);
  EXPECT_EQ(store->Docs()["id||player-42"]["assignments"]["exp__1"], "ctl");
  exp["bucketVersion"] = 2;
  exp["minBucketVersion"] = 2;
  const Json blocked = Client(ctx).Run(exp);
  EXPECT_FALSE(blocked["inExperiment"].get<bool>());
  // The stored assignment is what shuts the user out, so the flag is true although nobody is
  // enrolled.
  EXPECT_TRUE(blocked["stickyBucketUsed"].get<bool>());
}

TEST(FeatureFlagSticky, FallbackAttributeHashesWhenTheMainOneIsMissing) {
  auto store = std::make_shared<InMemoryStickyBucketService>();
  Context ctx;
  // Only the fallback attribute has a value, so hashing by "id" has nothing to work on.
  ctx.attributes = {{"deviceId", "d-1"}};
  ctx.stickyBucketService = store;
  Json exp = TwoWay();
  exp["hashAttribute"] = "id";
  exp["fallbackAttribute"] = "deviceId";
  const Json r = Client(ctx).Run(exp);
  EXPECT_TRUE(r["inExperiment"].get<bool>());
  // The result reports the attribute that was really hashed, not the one the experiment asked for
  // first.
  EXPECT_EQ(r["hashAttribute"], "deviceId");
  EXPECT_TRUE(store->Docs().contains("deviceId||d-1"));
  ctx.stickyBucketService = nullptr;  // without sticky bucketing there is no fallback
  EXPECT_FALSE(Client(ctx).Run(exp)["inExperiment"].get<bool>());
}

// The fixture supplies the log in which these tests look for the reported errors.
class FeatureFlagHostile : public engine::testing::WorldFixture {};

// Each of these overflowed the stack or was undefined behaviour before.
TEST_F(FeatureFlagHostile, DocumentsThatOnceCrashedEvaluateSafely) {
  // Long enough to exhaust the stack of a matcher that recurses for each character. The second
  // pattern also has nested repeats and no final b to find, which makes a backtracking matcher try
  // a huge number of splits.
  const std::string longSubject(2'000'000, 'a');
  EXPECT_TRUE(EvalCondition({{"s", longSubject}}, {{"s", {{"$regex", "^(a|b)*$"}}}}));
  EXPECT_FALSE(EvalCondition({{"s", longSubject}}, {{"s", {{"$regex", "(a*)*b"}}}}));
  EXPECT_FALSE(EvalCondition({{"s", "aa"}}, {{"s", {{"$regex", "(a)\\1"}}}})) << "back-references do not compile";

  Json deep = {{"$eq", 1}};
  // An even number of negations cancels out, so plain logic would make this condition true for x =
  // 1. The expected false therefore comes from the nesting limit.
  for (int i = 0; i < 1000; ++i) deep = {{"$not", std::move(deep)}};
  EXPECT_FALSE(EvalCondition({{"x", 1}}, {{"x", deep}}));
  EXPECT_TRUE(log.Contains(LogType::Error, "nested deeper than"));

  Json features = Json::object();
  // f0 needs f1, f1 needs f2 and so on, up to f5000, which does not exist. No name repeats, yet an
  // overlong chain ends with the same source as a real cycle.
  for (int i = 0; i < 5000; ++i) {
    features["f" + std::to_string(i)] = {
        {"defaultValue", true},
        {"rules",
         {{{"parentConditions", {{{"id", "f" + std::to_string(i + 1)}, {"condition", {{"value", true}}}}}},
           {"force", false}}}}};
  }
  Client chain(Json{{"features", features}});
  EXPECT_EQ(chain.EvalFeature("f0").source, "cyclicPrerequisite");
  EXPECT_TRUE(log.Contains(LogType::Error, "Prerequisite chain"));

  Json rule = {{"variations", {1, 2}}, {"hashVersion", 1e300}};
  // Json::array makes the one-element list explicit, as nested braces around a single object can
  // be read in more than one way.
  Json feature = {{"rules", Json::array({rule})}};
  Client big(Json{{"attributes", {{"id", 1e300}}}, {"features", {{"f", feature}}}});
  // The hash version does not fit an int, so the rule is passed over. The source is "defaultValue"
  // even though the feature defines none.
  EXPECT_EQ(big.EvalFeature("f").source, "defaultValue");
  EXPECT_EQ(big.Run(TwoWay())["hashValue"], 1e300);
}

TEST_F(FeatureFlagHostile, DeepDocumentsAreRefusedBeforeTheyAreBuilt) {
  // The brackets balance, so this is valid JSON and only the depth limit can refuse it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(ParseDocument(deep).has_value());
  EXPECT_TRUE(log.Contains(LogType::Error, "nests deeper than"));
  EXPECT_FALSE(ParseDocument("{\"features\": ").has_value());
  // Ordinary nesting must still pass; this document is five containers deep.
  EXPECT_TRUE(ParseDocument(R"({"features": {"a": {"defaultValue": [[1]]}}})").has_value());
}

TEST(FeatureFlagPayload, ReadsPlainAndEncryptedParts) {
  const Json plain = Json::parse(R"({"features": {"f": {"defaultValue": 1}}, "savedGroups": {"g": ["a"]},
                                     "experiments": [{"key": "e"}], "dateUpdated": "2026-01-02T03:04:05Z"})");
  const auto p = ReadPayload(plain);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->features["f"]["defaultValue"], 1);
  EXPECT_EQ(p->savedGroups["g"][0], "a");
  EXPECT_EQ(p->experiments.size(), 1u);
  EXPECT_EQ(p->dateUpdated, "2026-01-02T03:04:05Z");

  // Without a key the read stops before any decryption, while the next call supplies one and fails
  // later.
  EXPECT_FALSE(ReadPayload({{"encryptedFeatures", "abc.def"}}).has_value()) << "no key";
  EXPECT_FALSE(ReadPayload({{"encryptedFeatures", "abc.def"}}, "AAAAAAAAAAAAAAAAAAAAAA==").has_value());
  EXPECT_FALSE(ReadPayload(Json::array()).has_value());
  const auto empty = ReadPayload(Json::object());
  ASSERT_TRUE(empty.has_value()) << "a document without features is still a document";
  EXPECT_TRUE(empty->features.empty());
}

}  // namespace
}  // namespace engine::sdk::featureflags

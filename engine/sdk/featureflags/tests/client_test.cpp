/*
 * Checks how a Client resolves a feature's value from the caller's fallback, from rules that
 * depend on attributes, and from documents with malformed members. Each test builds its own
 * clients, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "engine/sdk/featureflags/featureflags.h"

namespace engine::sdk::featureflags {
namespace {

TEST(FeatureFlagClient, GetFeatureValueFallsBackOnlyWhenTheFeatureHasNoValue) {
  Client client;
  client.SetFeatures(Json::parse(R"({"TQL_ControllerData": {"defaultValue": {"default_controller": "Tilt"}},
                                     "off": {"defaultValue": false}, "empty": {}})"));
  EXPECT_EQ(client.GetFeatureValue("TQL_ControllerData", Json::object())["default_controller"], "Tilt");
  EXPECT_EQ(client.GetFeatureValue("off", true), false);  // false is a value, not a miss
  // A known feature without a defaultValue takes the caller's fallback, just as an unknown name
  // does.
  EXPECT_EQ(client.GetFeatureValue("empty", 7), 7);
  EXPECT_EQ(client.GetFeatureValue("missing", "x"), "x");
}

TEST(FeatureFlagClient, AttributesChangeTheRuleThatApplies) {
  Client client;
  client.SetFeatures(Json::parse(
      R"({"f": {"defaultValue": 1, "rules": [{"id": "tr", "condition": {"country": "TR"}, "force": 2}]}})"));
  // With no attributes set the country condition cannot match, so the rule is passed over. The
  // same client must give another answer once the attributes change.
  EXPECT_EQ(client.EvalFeature("f").source, "defaultValue");
  client.SetAttributes({{"country", "TR"}});
  const FeatureResult r = client.EvalFeature("f");
  EXPECT_EQ(r.value, 2);
  EXPECT_EQ(r.ruleId, "tr");
}

// Features come from the network: malformed members must fall through to defaults, never throw.
TEST(FeatureFlagClient, MalformedDocumentsDoNotThrow) {
  // Each text is valid JSON and only its shape is wrong, as Json::parse would otherwise throw
  // before the client saw it.
  const char* documents[] = {
      R"({"f": {"defaultValue": 3, "rules": "nope"}})",
      R"({"f": {"defaultValue": 3, "rules": [1, null, {"parentConditions": [5, {"id": 2, "gate": "yes"}]}]}})",
      R"({"f": {"defaultValue": 3, "rules": [{"variations": [1, 2], "meta": [{"passthrough": "x"}, 4]}]}})",
      R"({"f": {"defaultValue": 3, "rules": [{"variations": [1, 2], "namespace": "ns", "ranges": [1]}]}})",
      R"({"f": {"defaultValue": 3, "rules": [{"force": 1, "filters": [{"ranges": 3}], "range": "a"}]}})",
      R"({"f": {"defaultValue": 3, "rules": [{"force": 1, "condition": {"id": {"$regex": "(("}}}]}})",
  };
  for (const char* doc : documents) {
    // The id gives experiment rules a value to hash, so evaluation is not cut short for want of a
    // user.
    Client client(Json{{"attributes", {{"id", "u1"}}}, {"features", Json::parse(doc)}});
    EXPECT_NO_THROW({
      const FeatureResult r = client.EvalFeature("f");
      EXPECT_FALSE(r.source.empty()) << doc;
    }) << doc;
  }
  // A root that is not an object must still give a usable client.
  EXPECT_NO_THROW(Client(Json("not an object")).EvalFeature("f"));
}

}  // namespace
}  // namespace engine::sdk::featureflags

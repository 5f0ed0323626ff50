// Random bytes as a features document from the flag server: reading it, evaluating every
// feature, running every experiment and matching its conditions must never crash, recurse
// without bound or hang, whatever the document holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/sdk/featureflags/featureflags.h"

namespace ff = engine::sdk::featureflags;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto document = ff::ParseDocument(text);
  if (!document) return 0;

  // The document as a condition over itself and over fixed attributes (the evaluator alone).
  const ff::Json attributes = {{"id", "user-1"}, {"country", "TR"},    {"version", "1.2.3"},
                               {"age", 30},      {"tags", {"a", "b"}}, {"nested", {{"x", 1e300}}}};
  (void)ff::EvalCondition(attributes, *document);
  if (!document->is_object()) return 0;
  (void)ff::EvalCondition(attributes, *document, document->value("savedGroups", ff::Json::object()));
  if (document->contains("attributes")) (void)ff::EvalCondition((*document)["attributes"], *document);

  const auto payload = ff::ReadPayload(*document, "Ns4KNqB1D2pCUgpl8zLMFA==");
  if (!payload) return 0;
  ff::Context context;
  context.attributes = document->contains("attributes") && (*document)["attributes"].is_object()
                           ? (*document)["attributes"]
                           : attributes;
  context.features = payload->features;
  context.savedGroups = payload->savedGroups;
  context.experiments = payload->experiments;
  if (document->contains("forcedVariations")) context.forcedVariations = (*document)["forcedVariations"];
  context.qaMode = document->contains("qaMode") && (*document)["qaMode"] == true;
  context.stickyBucketService = std::make_shared<ff::InMemoryStickyBucketService>();
  int tracked = 0;
  context.trackingCallback = [&tracked](const ff::Json&, const ff::Json&) { ++tracked; };
  const ff::Client client(std::move(context));
  for (const auto& [key, feature] : client.Features().items()) (void)client.EvalFeature(key);
  for (const auto& experiment : client.Experiments()) (void)client.Run(experiment);
  return 0;
}

// Random bytes as the content catalog: parsing must never crash, and every location it keeps
// must be complete, unique and found again by its address, its GUID and its labels.
#include <set>
#include <string>
#include <vector>

#include "engine/assets/catalog.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine::assets;
  using fuzzing::Check;
  fuzzing::QuietHeadless();
  ContentCatalog catalog;
  catalog.Parse(fuzzing::AsText(data, size), "catalog.json");

  std::set<std::string> addresses;
  std::vector<const ResourceLocation*> found;
  for (const ResourceLocation& loc : catalog.Locations()) {
    Check(!loc.primaryKey.empty(), "a kept entry has an address");
    Check(!loc.internalId.empty(), "a kept entry has a file");
    // insert reports false in second when the address is already in the set, so a duplicate stops
    // the run here.
    Check(addresses.insert(loc.primaryKey).second, "addresses are unique");
    for (const std::string& key : {loc.primaryKey, loc.guid}) {
      // A location may lack a GUID; an empty key is skipped, not looked up.
      if (key.empty()) continue;
      found.clear();
      Check(catalog.Locator().Locate(key, ResourceType::Any, found), "a kept entry is found by its keys");
      bool self = false;
      // Compares pointers, not contents: the locator must hand out the catalog's own entries, and
      // copies with equal fields would fail. Other entries may share the key.
      for (const auto* f : found) self = self || f == &loc;
      Check(self, "a key finds its own entry");
    }
    for (const std::string& label : loc.labels) {
      found.clear();
      Check(catalog.Locator().Locate(label, ResourceType::Any, found), "a label finds its entries");
    }
    // The result is ignored because an entry that is not a scene may rightly give nothing; what
    // does come back must be a scene.
    found.clear();
    (void)catalog.Locator().Locate(loc.primaryKey, ResourceType::Scene, found);
    for (const auto* f : found) Check(f->kind == AssetKind::Scene, "a typed look-up keeps to its type");
  }
  for (const std::string& key : catalog.Locator().Keys()) {
    found.clear();
    Check(catalog.Locator().Locate(key, ResourceType::Any, found), "every listed key is found");
  }
  return 0;
}

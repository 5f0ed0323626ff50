// Random bytes as a data asset file, read as content is: never a crash; an asset that loads
// writes out and loads again to the same fields.
#include <memory>
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/core/world.h"
#include "engine/serialization/type_registry.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/game_types.h"

namespace {

using engine::serialization::Json;

Json Written(const engine::assets::DataAsset& asset) {
  const auto* entry = engine::serialization::TypeRegistry::Instance().FindFor(asset);
  if (!entry) fuzzing::Fail("a loaded asset's class is registered");
  Json j;
  entry->write(asset, j);
  if (!j.is_object()) j = Json::object();
  j["$type"] = entry->fullName;
  return j;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzing::Check;
  fuzzing::QuietHeadless();
  fuzzing::RegisterGameTypes();
  Json json;
  if (!engine::serialization::TryParse(fuzzing::AsText(data, size), json)) return 0;
  engine::World world;
  std::string why;
  auto asset = engine::assets::CreateDataAssetFromJson(json, &why);
  if (!asset) {
    Check(!why.empty(), "a refused asset says why");
    return 0;
  }
  const Json first = Written(*asset);
  auto again = engine::assets::CreateDataAssetFromJson(first, &why);
  Check(again != nullptr, "a written asset loads again");
  Check(Written(*again) == first, "a written asset loads again unchanged");
  return 0;
}

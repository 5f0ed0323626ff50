/*
 * Turns JSON into data assets and back, with the type registry supplying the create, read and
 * write functions for the class that "$type" names. Loading a file wraps the in-memory reader,
 * which creates, fills and names the object before calling OnLoaded. A failed load gives null and,
 * if asked for, a reason.
 */
#include "engine/assets/data_asset.h"

#include "engine/serialization/content_file.h"
#include "engine/serialization/type_registry.h"

namespace engine::assets {

using serialization::Json;
using serialization::TypeRegistry;

std::unique_ptr<DataAsset> CreateDataAssetFromJson(const Json& json, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<DataAsset> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (!json.is_object()) return fail("content is not a JSON object");
  auto typeIt = json.find("$type");
  if (typeIt == json.end() || !typeIt->is_string()) return fail("missing \"$type\"");
  const std::string typeName = typeIt->get<std::string>();
  const auto* entry = TypeRegistry::Instance().Find(typeName);
  if (!entry) return fail("unknown type '" + typeName + "'");
  std::unique_ptr<Object> object = entry->create();
  auto* asset = dynamic_cast<DataAsset*>(object.get());
  if (!asset) return fail("type '" + typeName + "' is not a data asset");
  try {
    entry->read(*asset, json);
  } catch (const std::exception& e) {
    return fail(std::string("bad field value: ") + e.what());
  }
  // Runs after the field read, so a text "name" decides the asset's final name before OnLoaded
  // sees it.
  if (auto n = json.find("name"); n != json.end() && n->is_string()) asset->SetName(n->get<std::string>());
  // Both pointers mean the same object: object must let go before result takes over, and until
  // here an early return deletes it.
  object.release();
  std::unique_ptr<DataAsset> result(asset);
  result->OnLoaded();
  return result;
}

std::unique_ptr<DataAsset> LoadDataAssetFile(const std::string& path, std::string* error) {
  Json json;
  if (!serialization::ReadJsonFile(path, json, error)) return nullptr;
  std::string why;
  auto asset = CreateDataAssetFromJson(json, &why);
  if (!asset) {
    if (error) *error = "'" + path + "': " + why;
    return nullptr;
  }
  return asset;
}

Json DataAssetToJson(const DataAsset& asset) {
  const auto* entry = TypeRegistry::Instance().FindFor(asset);
  Json out = Json::object();
  // An unregistered class gives an empty object without "$type", which CreateDataAssetFromJson
  // refuses.
  if (!entry) return out;
  out["$type"] = entry->fullName;
  Json fields;
  entry->write(asset, fields);
  for (auto& [k, v] : fields.items()) out[k] = v;
  return out;
}

}  // namespace engine::assets

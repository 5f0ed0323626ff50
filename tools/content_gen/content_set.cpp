#include "tools/content_gen/content_set.h"

#include "engine/assets/data_asset.h"
#include "tools/content_gen/json_writer.h"
#include "tools/content_gen/road_generator.h"

namespace tools::content_gen {

using engine::serialization::Json;

namespace {

// The content form of an asset with its name after the type, as authored files read.
Json AssetJson(const engine::assets::DataAsset& asset) {
  Json fields = engine::assets::DataAssetToJson(asset);
  Json out = Json::object();
  out["$type"] = fields["$type"];
  out["name"] = asset.Name();
  for (const auto& [k, v] : fields.items()) {
    if (k != "$type") out[k] = v;
  }
  return out;
}

// The spacing lives in a shared variable so that other configs can name the same value.
Json WaypointStepVariableJson() {
  Json j = Json::object();
  j["$type"] = "Foundation.Scriptable.FloatVariable";
  j["defaultValue"] = kWaypointStep;
  j["allowValueRepeating"] = false;
  j["isDynamicVariable"] = false;
  return j;
}

Json WaypointConfigJson() {
  Json j = Json::object();
  j["$type"] = "Traffic.Roads.WaypointConfig";
  j["calculationStepSize"] = Json::object({{"useConstant", false}, {"variable", kWaypointStepVariable}, {"constantValue", 0.0}});
  return j;
}

}  // namespace

std::vector<GeneratedFile> BuildContentSet() {
  std::vector<GeneratedFile> files;
  files.push_back({"resources/WaypointConfig.json", WaypointConfigJson()});
  files.push_back({std::string("resources/") + kWaypointStepVariable + ".json", WaypointStepVariableJson()});
  for (const MapLayout& layout : DefaultMaps()) {
    MapRoads roads = BuildRoads(layout, kWaypointStep);
    files.push_back({"roads/" + roads.mainRoad->Name() + ".json", AssetJson(*roads.mainRoad)});
    for (const auto& road : roads.trafficRoads) files.push_back({"roads/" + road->Name() + ".json", AssetJson(*road)});
  }
  return files;
}

bool WriteContentSet(const std::string& contentRoot, std::string* error) {
  for (const auto& file : BuildContentSet()) {
    if (!WriteContentFile(contentRoot + "/" + file.path, file.json, error)) return false;
  }
  return true;
}

}  // namespace tools::content_gen

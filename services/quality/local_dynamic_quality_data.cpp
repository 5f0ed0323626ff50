/*
 * Turns the stored preset JSON into owned GraphicPreset objects and back, and exchanges the device
 * entries with a sheet page. Serialization visits _presetsJson, not graphicPresets, so
 * OnAfterDeserialize has to follow a read before FindPreset reflects it, and OnBeforeSerialize has
 * to precede a write or the JSON lags behind the map. The CSV methods touch only the entries.
 */
#include "services/quality/local_dynamic_quality_data.h"

#include "engine/core/log.h"

namespace services::quality {

using engine::serialization::Json;

// The map keeps ownership, so the returned pointer dangles once OnAfterDeserialize clears the map.
// A level without a preset gives null.
GraphicPreset* LocalDynamicQualityData::FindPreset(QualityLevel level) const {
  auto it = graphicPresets.find(level);
  return it == graphicPresets.end() ? nullptr : it->second.get();
}

void LocalDynamicQualityData::OnAfterDeserialize() {
  graphicPresets.clear();
  if (!_presetsJson.is_object()) {
    engine::Debug::LogError(engine::LogTag{"LocalDynamicQualityData"}, "graphicPresets is not an object of levels");
    return;
  }
  for (const auto& [name, presetJson] : _presetsJson.items()) {
    auto level = contracts::ParseQualityLevel(name);
    if (!level) {
      engine::Debug::LogError(engine::LogTag{"LocalDynamicQualityData"},
                              "no quality level named '" + name + "'; preset skipped");
      continue;
    }
    Json withType = presetJson;
    // An untyped preset is taken as a plain GraphicPreset. The tag goes on a copy, which leaves
    // _presetsJson as it was read.
    if (withType.is_object() && !withType.contains("$type"))
      withType["$type"] = std::string(engine::FullTypeName<GraphicPreset>());
    std::string error;
    auto asset = engine::assets::CreateDataAssetFromJson(withType, &error);
    auto* preset = dynamic_cast<GraphicPreset*>(asset.get());
    if (!preset) {
      engine::Debug::LogError(engine::LogTag{"LocalDynamicQualityData"},
                              "preset '" + name + "' does not load: " + error);
      continue;
    }
    // Released only after the cast has succeeded; until then asset still owns the object and frees
    // it if it is of another class.
    asset.release();
    graphicPresets[*level].reset(preset);
  }
}

void LocalDynamicQualityData::OnBeforeSerialize() {
  _presetsJson = Json::object();
  for (const auto& [level, preset] : graphicPresets)
    if (preset) _presetsJson[std::string(contracts::ToString(level))] = engine::assets::DataAssetToJson(*preset);
}

foundation::sheets::CSVBulkData LocalDynamicQualityData::GenerateCSV() {
  foundation::sheets::CSVBulkData bulk;
  auto& page = bulk.pages["Entries"];
  page.SetHeaders({"QualityLevel", "CompareBy", "ModelName", "Description"});
  std::vector<foundation::sheets::CSVData::Row> rows;
  // The cells must stay in the order of the headers set above.
  for (const auto& e : data.entries)
    rows.push_back({std::string(contracts::ToString(e.qualityLevel)), std::string(ToString(e.compareBy)), e.modelName,
                    e.description});
  page.SetRows(std::move(rows));
  return bulk;
}

void LocalDynamicQualityData::ApplyCSV(const foundation::sheets::CSVBulkData& bulk) {
  engine::Debug::Log(bulk.ToJson().dump(2));
  const foundation::sheets::CSVData* page = bulk.pages.Find("Entries");
  // Without the page the present entries stay. Once it is found they are cleared, so a page
  // without rows empties the list.
  if (!page) return;
  data.entries.clear();
  const auto* lines = page->RowsAsCsvLines();
  if (!lines) return;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const auto& line = (*lines)[i];
    try {
      DynamicQualityData::Entry e;
      std::string level, kind;
      if (!line.TryGet("QualityLevel", level) || !line.TryGet("CompareBy", kind))
        throw std::runtime_error("missing QualityLevel or CompareBy column");
      // The cells are wrapped as JSON strings, so a CompareBy cell has to hold a name: "1" arrives
      // as text, not as the number 1, and is refused.
      engine::serialization::ReadValue(Json(level), e.qualityLevel);
      engine::serialization::ReadValue(Json(kind), e.compareBy);
      line.TryGet("ModelName", e.modelName);
      line.TryGet("Description", e.description);
      data.entries.push_back(std::move(e));
    } catch (const std::exception& ex) {
      engine::Debug::LogError(engine::LogTag{"LocalDynamicQualityData"}, std::string() + ex.what());
      engine::Debug::LogError(engine::LogTag{"LocalDynamicQualityData"}, "failing row: " + std::to_string(i));
      engine::Debug::LogError(Json(line.Values()).dump(2));
      // The first bad row ends the import: if row 2 fails, rows 0 and 1 stay in the list and row 3
      // is not read.
      return;
    }
  }
}

}  // namespace services::quality

#pragma once
#include <map>
#include <memory>

#include "engine/core/type_name.h"
#include "foundation/sheets/sheetable.h"
#include "foundation/utilities/singleton_data_asset.h"
#include "services/quality/dynamic_quality_data.h"
#include "services/quality/graphic_preset.h"

namespace services::quality {

// The shipped device list and one graphics preset per quality level (resource
// "LocalDynamicQualityData"). The list can be exchanged with the editors' sheet.
class LocalDynamicQualityData final : public foundation::utilities::SingletonDataAsset<LocalDynamicQualityData>,
                                      public foundation::sheets::ISheetable {
 public:
  std::map<QualityLevel, std::unique_ptr<GraphicPreset>> graphicPresets;
  DynamicQualityData data;

  [[nodiscard]] GraphicPreset* FindPreset(QualityLevel level) const;

  [[nodiscard]] foundation::sheets::CSVBulkData GenerateCSV() override;
  void ApplyCSV(const foundation::sheets::CSVBulkData& bulk) override;

  template <class V>
  void VisitFields(V& v) {
    v("graphicPresets", _presetsJson);
    v("data", data);
  }
  // Presets are data assets of their own class ("$type"), kept inline.
  void OnAfterDeserialize();
  void OnBeforeSerialize();

 private:
  engine::serialization::Json _presetsJson = engine::serialization::Json::object();
};

}  // namespace services::quality

ENGINE_TYPE_NAME(services::quality::LocalDynamicQualityData, "Services.Quality.LocalDynamicQualityData");

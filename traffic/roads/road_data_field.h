#pragma once
#include "foundation/loader/loadable_asset_reference.h"
#include "engine/core/type_name.h"
#include "traffic/roads/road_data.h"

namespace traffic::roads {

// A reference to a road's data asset by address, as levels store their main and traffic roads.
struct RoadDataField {
  foundation::loader::LoadableAssetReference<RoadData> roadData;

  template <class V>
  void VisitFields(V& v) {
    v("roadData", roadData);
  }
};

}  // namespace traffic::roads

ENGINE_TYPE_NAME(traffic::roads::RoadDataField, "Traffic.Roads.RoadDataField");

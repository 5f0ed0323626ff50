#pragma once
#include <memory>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/type_name.h"
#include "engine/serialization/json.h"
#include "traffic/roads/lane_data.h"

namespace traffic::roads {

// The lanes of one road, owned by the road; a lane's index is its position in the list.
// Content embeds each lane as an object of the lane's fields (with an optional "name").
struct LaneList {
  std::vector<std::unique_ptr<LaneData>> items;

  [[nodiscard]] int size() const { return static_cast<int>(items.size()); }
  [[nodiscard]] bool empty() const { return items.empty(); }
  // Throws ArgumentError for an index outside the list.
  [[nodiscard]] LaneData& operator[](int index) const;
  [[nodiscard]] auto begin() const { return items.begin(); }
  [[nodiscard]] auto end() const { return items.end(); }
};

// One drivable road of a level: its baked lanes.
class RoadData : public engine::assets::DataAsset {
 public:
  LaneList lanes;

  // Defined beside the type registration, so that any use of the class links it.
  ~RoadData() override;

  template <class V>
  void VisitFields(V& v) {
    v("lanes", lanes);
  }
  // Links the lanes to this road; throws when a lane has fewer than two waypoints, so the
  // load fails with the lane's message.
  void OnAfterDeserialize();
  // Names unnamed lanes after the road ("<road>_Lane<i>").
  void OnLoaded() override;

  // Adds a lane built in code (tools and tests); it is validated and linked like a loaded one.
  LaneData& AddLane(std::unique_ptr<LaneData> lane);
};

}  // namespace traffic::roads

ENGINE_TYPE_NAME(traffic::roads::RoadData, "Traffic.Roads.RoadData");

template <>
struct engine::serialization::JsonTraits<traffic::roads::LaneList> {
  static void Write(Json& j, const traffic::roads::LaneList& v);
  static void Read(const Json& j, traffic::roads::LaneList& v);
};

/*
 * Holds a road's lanes and makes them ready for use, whether they come from JSON or from code. For
 * loaded content, Read builds the lane objects, OnAfterDeserialize links and validates them, and
 * OnLoaded names those still unnamed. AddLane does the same work for a single lane in one call.
 * Lanes point back to the road by raw pointer, so that link holds only while the road stays at its
 * address.
 */
#include "traffic/roads/road_data.h"

#include <string>

#include "engine/core/errors.h"

namespace traffic::roads {

LaneData& LaneList::operator[](int index) const {
  // An empty slot is reported like an index out of range, so the returned reference is never to a
  // null lane.
  if (index < 0 || index >= size() || !items[index]) {
    throw engine::ArgumentError("lane index " + std::to_string(index) + " is outside the road's " +
                                std::to_string(size()) + " lanes");
  }
  return *items[index];
}

void RoadData::OnAfterDeserialize() {
  for (int i = 0; i < lanes.size(); ++i) {
    LaneData& lane = lanes[i];
    lane.mainRoadData = this;
    lane.Validate();
  }
}

void RoadData::OnLoaded() {
  // The road's own name is known only once its fields are read.
  for (int i = 0; i < lanes.size(); ++i) {
    if (lanes[i].Name().empty()) lanes[i].SetName(Name() + "_Lane" + std::to_string(i));
  }
}

LaneData& RoadData::AddLane(std::unique_ptr<LaneData> lane) {
  if (!lane) throw engine::ArgumentError("RoadData::AddLane: lane is null");
  // The name comes before validation because the error message quotes it. Validation comes before
  // the lane is stored, so a refused lane leaves the list as it was.
  if (lane->Name().empty()) lane->SetName(Name() + "_Lane" + std::to_string(lanes.size()));
  lane->Validate();
  lane->mainRoadData = this;
  lanes.items.push_back(std::move(lane));
  return *lanes.items.back();
}

RoadData::~RoadData() = default;

}  // namespace traffic::roads

namespace engine::serialization {

using traffic::roads::LaneData;
using traffic::roads::LaneList;

void JsonTraits<LaneList>::Write(Json& j, const LaneList& v) {
  j = Json::array();
  for (const auto& lane : v.items) {
    if (!lane) {
      j.push_back(nullptr);
      continue;
    }
    Json item = Json::object();
    // Written separately because the lane's VisitFields does not cover the name.
    item["name"] = lane->Name();
    const Json fields = ToJson(*lane);
    for (const auto& [k, value] : fields.items()) item[k] = value;
    j.push_back(std::move(item));
  }
}

void JsonTraits<LaneList>::Read(const Json& j, LaneList& v) {
  if (j.is_null()) {
    v.items.clear();
    return;
  }
  if (!j.is_array()) ThrowKind("a list", j);
  // Lanes gather in a local list, so an exception halfway leaves v unchanged.
  std::vector<std::unique_ptr<LaneData>> fresh;
  fresh.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& item = j[i];
    if (item.is_null()) throw SerializationError("lane " + std::to_string(i) + " is missing");
    auto lane = std::make_unique<LaneData>();
    Populate(item, *lane);
    // A missing or non-string name leaves the lane's name alone, and OnLoaded fills it in if
    // empty.
    if (auto n = item.find("name"); n != item.end() && n->is_string()) lane->SetName(n->get<std::string>());
    fresh.push_back(std::move(lane));
  }
  v.items = std::move(fresh);
}

}  // namespace engine::serialization

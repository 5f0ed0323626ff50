#pragma once
#include <string>
#include <vector>

#include "tools/content_gen/content_set.h"
#include "tools/content_gen/road_generator.h"

namespace tools::content_gen {

// The traffic of the content set: vehicle types, models with their templates and colours, the
// traffic configuration, each map's spawnable models and each level's traffic roads with
// their lane speeds and density segments.
std::vector<GeneratedFile> BuildTrafficContent();
std::vector<engine::serialization::Json> TrafficCatalogEntries();

// A level's traffic roads on the map: lanes with speeds and permitted types, and segments along
// the player's main lanes with the densities of each traffic lane.
engine::serialization::Json TrafficSystemLevelJson(const MapLayout& layout, const MapRoads& roads, int mapIndex);
// A map's traffic settings: the models that may appear on it.
engine::serialization::Json TrafficSystemMapJson(int mapIndex);

// A traffic model's address and its template's.
std::string TrafficVehicleAddress(const std::string& model);
std::string TrafficTemplateAddress(const std::string& model);

}  // namespace tools::content_gen

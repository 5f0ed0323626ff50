#pragma once
#include <string>
#include <vector>

#include "engine/serialization/json.h"

namespace tools::content_gen {

// The spacing of baked waypoints, written to the WaypointConfig resource.
inline constexpr double kWaypointStep = 2.0;
inline constexpr const char* kWaypointStepVariable = "Variables/WaypointStepSize";

// One generated file: its path under content/ and what it holds.
struct GeneratedFile {
  std::string path;
  engine::serialization::Json json;
};

// Every file of the generated content set, in a fixed order.
std::vector<GeneratedFile> BuildContentSet();

// Writes the set under the content folder; false with a reason at the first failure.
bool WriteContentSet(const std::string& contentRoot, std::string* error);

}  // namespace tools::content_gen

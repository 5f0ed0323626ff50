#pragma once
#include <string>
#include <vector>

#include "engine/serialization/json.h"

namespace tools::content_gen {

// The spacing of baked waypoints, written to the WaypointConfig resource.
inline constexpr double kWaypointStep = 2.0;
inline constexpr const char* kWaypointStepVariable = "Variables/WaypointStepSize";

// One generated file: its path under content/ and what it holds, a JSON document or, for a
// model, the bytes of a glTF binary.
struct GeneratedFile {
  std::string path;
  engine::serialization::Json json;
  std::string bytes;
  [[nodiscard]] bool IsBinary() const { return !bytes.empty(); }
  // The file's contents as written.
  [[nodiscard]] std::string Text() const;
};

// Every file of the generated content set, in a fixed order (the catalog apart).
std::vector<GeneratedFile> BuildContentSet();

// A fixed GUID text for an address (32 hex digits), so references stay put across runs.
std::string ContentGuid(const std::string& address);

// The catalog entries of the generated content, in a fixed order.
std::vector<engine::serialization::Json> CatalogEntries();
// Whether a catalog entry names a file of the generated folders (roads/, maps/, cars/, levels/,
// scenes/, materials/, props/).
bool IsGeneratedEntry(const engine::serialization::Json& entry);
// The catalog with the generated entries replaced: others' entries stay, in their order, and
// the generated ones follow.
engine::serialization::Json MergeCatalog(const engine::serialization::Json& existing);

// The class the economy numbers are read into (the developer tools' economy asset).
inline constexpr const char* kEconomyDataType = "Devtools.Economy.PrototypeGameEconomyData";

// A car's vehicle-kit tuning under content/ (the kit's own file form).
std::string CarTuningPath(const std::string& carId);

// Addresses of the generated assets.
std::string RoadAddress(const std::string& roadName);
std::string MapSceneAddress(const std::string& mapName);

// Writes the set under the content folder and merges its entries into content/catalog.json;
// false with a reason at the first failure.
bool WriteContentSet(const std::string& contentRoot, std::string* error);

}  // namespace tools::content_gen

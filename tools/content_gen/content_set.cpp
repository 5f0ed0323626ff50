/*
 * Builds a content set in memory as paths paired with JSON or bytes, writes it under a content
 * folder and lists it in a catalog. WriteContentSet drives the work: BuildContentSet collects the
 * files from the helpers here and the sibling generators, and only after they are all written does
 * MergeCatalog put fresh entries into catalog.json. Addresses tie the parts together, because
 * ContentGuid turns the same address into the same guid wherever a reference or an entry needs it.
 * Map files and map entries both walk DefaultMaps, so the names and paths used on the two sides
 * must agree.
 */
#include "tools/content_gen/content_set.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/serialization/content_file.h"
#include "core/vehicles/vehicle_data_container.h"
#include "tools/content_gen/car_generator.h"
#include "tools/content_gen/game_content.h"
#include "tools/content_gen/traffic_content.h"
#include "tools/content_gen/json_writer.h"
#include "tools/content_gen/road_generator.h"
#include "tools/content_gen/sound_generator.h"

namespace tools::content_gen {

using engine::serialization::Json;

namespace {

// The content form of an asset with its name after the type, as authored files read.
Json AssetJson(const engine::assets::DataAsset& asset) {
  // The serialized asset supplies the type and the fields, while the name comes from the asset
  // object itself. The result is assembled in a new object so that the type and name are inserted
  // ahead of the rest.
  Json fields = engine::assets::DataAssetToJson(asset);
  Json out = Json::object();
  out["$type"] = fields["$type"];
  out["name"] = asset.Name();
  for (const auto& [k, v] : fields.items()) {
    // The type is already in place, so it is skipped here; the other fields are copied under their
    // own keys.
    if (k != "$type") out[k] = v;
  }
  return out;
}

// The spacing lives in a shared variable so that other configs can name the same value.
Json WaypointStepVariableJson() {
  Json j = Json::object();
  j["$type"] = "Foundation.Scriptable.FloatVariable";
  // BuildContentSet passes this same constant to BuildRoads, so the published spacing is the one
  // the road waypoints were baked with. Writing another number here would make the two disagree.
  j["defaultValue"] = kWaypointStep;
  j["allowValueRepeating"] = false;
  j["isDynamicVariable"] = false;
  return j;
}

Json WaypointConfigJson() {
  Json j = Json::object();
  j["$type"] = "Traffic.Roads.WaypointConfig";
  // With useConstant false the value is meant to come from the named variable, and constantValue
  // is only a filler. The name is also the variable's path under resources/, without the .json
  // ending.
  j["calculationStepSize"] =
      Json::object({{"useConstant", false}, {"variable", kWaypointStepVariable}, {"constantValue", 0.0}});
  return j;
}

// The fields arrive by value, so the caller's object is left alone. The type is set last and
// replaces any "$type" already among the fields.
Json Component(const char* type, Json fields = Json::object()) {
  fields["$type"] = type;
  return fields;
}

// Wraps components into a scene object. Their order in the array is kept, and SceneEffectsJson
// relies on it when it reaches a collider by index.
Json Named(const std::string& name, Json components) {
  Json o = Json::object();
  o["name"] = name;
  o["components"] = std::move(components);
  return o;
}

// The race's grading per quality level, picked by the selector, and the motion blur, switched on
// for the game's cameras. Low has no volume, so it draws no post-processing pass at all; Medium
// grades lightly; High and Ultra grade a little more and blend a share of the previous frame
// in (the feature's blur is the volume's share, so only they blur).
Json PostProcessingJson() {
  struct Grade {
    const char* level;
    double contrast, saturation, vignette, motionBlur;
  };
  const Grade grades[] = {
      {"Medium", 1.06, 1.08, 0.18, 0.0}, {"High", 1.1, 1.12, 0.25, 0.3}, {"Ultra", 1.12, 1.15, 0.3, 0.4}};
  // Entry i of keys belongs to entry i of values, so the two must grow together. Low is pushed
  // first with a null value, which keeps the lists the same length although that level has no
  // volume object.
  Json children = Json::array(), keys = Json::array(), values = Json::array();
  keys.push_back("Low");
  values.push_back(nullptr);
  for (const Grade& g : grades) {
    Json volume = Component("Engine.Render.PostProcessVolume", {{"exposure", 0.0},
                                                                {"contrast", g.contrast},
                                                                {"saturation", g.saturation},
                                                                {"vignette", g.vignette},
                                                                {"motionBlur", g.motionBlur}});
    volume["$enabled"] = false;  // the selector enables the current level's
    const std::string name = std::string("Volume ") + g.level;
    children.push_back(Named(name, Json::array({volume})));
    keys.push_back(g.level);
    // The reference is a path of object names: the parent below is called PostProcessing and the
    // child carries this same name, as in "PostProcessing/Volume High". Renaming either object
    // means changing this string too.
    values.push_back(Json::object({{"$ref", "PostProcessing/" + name}}));
  }
  Json selector = Component("Vehicle.Cameras.PostProcessSelector",
                            {{"_volumes", Json::object({{"keyData", keys}, {"valueData", values}})}});
  Json activator = Component("Services.Effects.MotionBlurActivator", {{"motionBlurFeature", "MotionBlur"}});
  Json post = Named("PostProcessing", Json::array({selector, activator}));
  post["children"] = std::move(children);
  return post;
}

// A reflection probe over the start, captured once the first seconds of the race have settled
// the scene; and a train beside the start straight that sets off when the player's car drives
// through the gate across the road ahead of the grid.
std::vector<Json> SceneEffectsJson(const MapLayout& layout) {
  const Centerline line = BuildCenterline(layout);
  auto along = [&](double metres, float right, float up) {
    // Turns a distance into a point index by dividing by the spacing and dropping the fraction:
    // with a spacing of 2, both 60 and 61.5 metres give index 30. A distance past the end is held
    // at the last point.
    const std::size_t i = std::min(line.points.size() - 1, static_cast<std::size_t>(metres / line.spacing));
    // The sideways offset follows the line's own right vector at that point, so it turns with the
    // road, while the height is added straight up.
    return line.points[i] + line.rights[i] * right + engine::Vector3(0, up, 0);
  };
  Json probe = Named("ReflectionProbe",
                     Json::array({Component("Engine.Render.ReflectionProbe"),
                                  Component("Services.Effects.ReflectionProbeUpdate",
                                            {{"reflectionProbe", Json::object({{"$ref", "ReflectionProbe"}})}})}));
  engine::serialization::WriteValue(probe["position"], along(60, 0, 5));

  // The train runs on its own line right of the road, along the start straight.
  const double trainStart = 150, trainEnd = std::min(layout.flatStart + 250, layout.length);
  // Two position keys describe the whole run, from trainStart at 0 s to trainEnd at 25 s. With
  // flatStart at 400 on a long enough map, trainEnd is 650, so the train covers 500 metres of the
  // line in 25 s, about 20 metres a second.
  Json keys = Json::array();
  for (const auto& [time, metres] : {std::pair{0.0, trainStart}, std::pair{25.0, trainEnd}}) {
    Json k = Json::object({{"time", time}});
    engine::serialization::WriteValue(k["position"], along(metres, 28, 2));
    keys.push_back(std::move(k));
  }
  // The condition must match the parameter name given to the Animator below. The gate object
  // happens to share that name, but it finds the train through its own reference.
  Json state = Json::object({{"name", "TrainRun"}, {"condition", "TrainTrigger"}, {"positionKeys", keys}});
  // An engine and three wagons, one box mesh drawn as one batch, facing the way it runs.
  Json cars = Json::array();
  for (int i = 0; i < 4; ++i) {
    const double shade = i == 0 ? 0.35 : 0.55;
    Json wagon = Named(
        "Wagon" + std::to_string(i),
        Json::array({Component("Engine.Render.Renderer",
                               {{"_mesh", "box 3.2x4x16"},
                                {"_color", Json::object({{"r", shade}, {"g", 0.14}, {"b", 0.1}, {"a", 1.0}})}})}));
    // Wagons are placed around the train's origin at z = 26, 8.5, -9 and -26.5. A step of 17.5
    // with boxes 16 long leaves a gap of 1.5 between neighbours, so a change to the box length
    // needs a change to the step.
    engine::serialization::WriteValue(wagon["position"], engine::Vector3(0, 0, 26.0f - 17.5f * static_cast<float>(i)));
    cars.push_back(std::move(wagon));
  }
  Json train =
      Named("Train", Json::array({Component("Engine.Animation.Animator",
                                            {{"_parameters", Json::array({Json::object({{"name", "TrainTrigger"}})})},
                                             {"_states", Json::array({state})}})}));
  train["children"] = std::move(cars);
  const engine::Vector3 from = along(trainStart, 28, 2), to = along(trainEnd, 28, 2);
  // The resting position equals the first position key, so the train does not jump when its run
  // begins.
  engine::serialization::WriteValue(train["position"], from);
  // Taking x before z measures the angle from +z towards +x, in degrees: a run straight along +z
  // gives 0, one along +x gives 90, and equal steps in both give 45.
  const double yaw = std::atan2(to.x - from.x, to.z - from.z) * 180.0 / 3.14159265358979;
  train["rotation"] = Json::object({{"euler", Json::object({{"x", 0.0}, {"y", yaw}, {"z", 0.0}})}});

  Json gate = Named("TrainTrigger",
                    Json::array({Component("Engine.Physics.BoxCollider", {{"_isTrigger", true}}),
                                 Component("Services.Effects.TrainAnimationStarter",
                                           {{"TrainAnimationController", Json::object({{"$ref", "Train"}})}})}));
  // The centre is raised by 3 and the box is 6 high, so its lower face sits at the height of the
  // centreline. At 110 metres the gate lies before the train's own start at 150.
  engine::serialization::WriteValue(gate["position"], along(110, 0, 3));
  // Index 0 is the box collider because it was listed first in the gate's components. Putting
  // another component ahead of it would send the size to the wrong one.
  gate["components"][0]["_size"] = Json::object({{"x", 30.0}, {"y", 6.0}, {"z", 4.0}});
  return {probe, train, gate};
}

// What a level of the map shows comes with the map: the road drawn from its collider's
// triangles on a green ground, a sun, the main camera and the race's vehicle camera, which the
// level's camera service raises once the level has loaded.
Json MapSceneJson(const MapLayout& layout) {
  // The surface is built once and its vertices serve twice: as the collider's geometry and as the
  // bounds that size the ground.
  const RoadSurface surface = BuildRoadSurface(layout);
  Json collider = Json::object();
  collider["$type"] = "Engine.Physics.MeshCollider";
  engine::serialization::WriteValue(collider["_vertices"], surface.vertices);
  engine::serialization::WriteValue(collider["_indices"], surface.indices);
  Json road = Named(
      "Road", Json::array({collider,
                           Component("Engine.Render.Renderer",
                                     {{"_materials", Json::array({Json::object({{"address", "Materials/Road"}})})}}),
                           Component("Core.MapView.RoadSurfaceMesh")}));
  road["layer"] = "Road";

  // Both corners start at the first vertex rather than at zero, since a map lying wholly away from
  // the origin would otherwise have the origin pulled into its bounds. Zero is used only when
  // there are no vertices.
  engine::Vector3 low = surface.vertices.empty() ? engine::Vector3(0) : surface.vertices.front(), high = low;
  for (const engine::Vector3& p : surface.vertices) low = glm::min(low, p), high = glm::max(high, p);
  constexpr float kGroundMargin = 200;
  char shape[64];
  // The margin is added on both sides. A road spanning 100 in x and 1000 in z gives "plane
  // 500x1400", as each side gains 2 x 200.
  std::snprintf(shape, sizeof(shape), "plane %.0fx%.0f", high.x - low.x + 2 * kGroundMargin,
                high.z - low.z + 2 * kGroundMargin);
  Json ground =
      Named("Ground",
            Json::array({Component(
                "Engine.Render.Renderer",
                {{"_mesh", shape}, {"_materials", Json::array({Json::object({{"address", "Materials/Ground"}})})}})}));
  // The plane is centred on the road's bounds and set 0.3 below the lowest vertex, so it does not
  // coincide with the road surface or cut through it.
  engine::serialization::WriteValue(ground["position"],
                                    engine::Vector3((low.x + high.x) * 0.5f, low.y - 0.3f, (low.z + high.z) * 0.5f));

  Json sun = Named("Sun", Json::array({Component("Engine.Render.Light")}));
  sun["rotation"] = Json::object({{"euler", Json::object({{"x", 50.0}, {"y", -30.0}, {"z", 0.0}})}});

  // One lens is shared by the main camera and the three virtual cameras, so they start from the
  // same field of view. The fly-around's last key uses 60 as well, to match it.
  const Json lens = Json::object({{"fieldOfView", 60.0}, {"farClipPlane", 1500.0}});
  Json camera =
      Named("Main Camera", Json::array({Component("Engine.Camera.Camera", {{"_lens", lens}}),
                                        Component("Engine.Camera.CameraBrain"), Component("Engine.Audio.AudioListener"),
                                        // How far the cameras see comes from the quality preset.
                                        Component("Vehicle.Cameras.MainCameraBehaviour",
                                                  {{"_camera", Json::object({{"$ref", "Main Camera"}})}})}));
  camera["tag"] = "MainCamera";
  Json vehicleCamera =
      Named("VehicleCamera", Json::array({Component("Engine.Camera.VirtualCamera", {{"_lens", lens}}),
                                          Component("Vehicle.Cameras.VehicleGameplayCamera"),
                                          Component("Vehicle.Cameras.VirtualCameraBehaviour",
                                                    {{"_virtualCamera", Json::object({{"$ref", "VehicleCamera"}})}})}));
  // The race's opening fly-around (it ends where the vehicle camera stands, so the hand-over at
  // half the shot blends smoothly) and the shot after the finish; car space, +z ahead.
  auto key = [](float time, engine::Vector3 position, engine::Vector3 lookAt, float fov) {
    Json k = Json::object({{"time", time}, {"fieldOfView", fov}});
    engine::serialization::WriteValue(k["position"], position);
    engine::serialization::WriteValue(k["lookAt"], lookAt);
    return k;
  };
  // Packs keys under a name and a length. The duration is given separately from the key times, so
  // a shot can run on past its last key.
  auto shot = [](const char* name, float duration, Json keys) {
    return Json::object({{"name", name}, {"duration", duration}, {"keys", std::move(keys)}});
  };
  // The keys go from ahead of the car, past its left side, to 7 behind it and 2.6 up. The last
  // falls at 3.6 s of a 4 s shot.
  const Json flyAround = Json::array({key(0.0f, {4.5f, 1.3f, 7.5f}, {0, 0.8f, 0}, 48.0f),
                                      key(1.8f, {-4.0f, 1.8f, 2.5f}, {0, 0.8f, 0}, 52.0f),
                                      key(3.6f, {0, 2.6f, -7.0f}, {0, 1.0f, 0}, 60.0f)});
  const Json startShots = Json::array({shot("RaceStart", 4.0f, flyAround), shot("RaceStartWithAI", 4.0f, flyAround)});
  Json raceStart = Named(
      "RaceStartCamera",
      Json::array({Component("Engine.Camera.VirtualCamera", {{"_lens", lens}, {"_priority", 1}, {"_cutIn", true}}),
                   Component("Engine.Camera.PlayableDirector"),
                   Component("Vehicle.Cameras.RaceStartCamera", {{"sequences", startShots}})}));
  // This single shot is set directly as its director's asset. The start camera instead gets a list
  // of named sequences, and its director is written without one.
  const Json endShot = shot("RaceEnd", 3.0f,
                            Json::array({key(0.0f, {3.0f, 1.2f, 8.0f}, {0, 0.8f, 0}, 45.0f),
                                         key(3.0f, {5.5f, 2.2f, 3.5f}, {0, 0.8f, 0}, 50.0f)}));
  Json raceEnd =
      Named("RaceEndCamera", Json::array({Component("Engine.Camera.VirtualCamera", {{"_lens", lens}, {"_priority", 1}}),
                                          Component("Engine.Camera.PlayableDirector", {{"_asset", endShot}}),
                                          Component("Vehicle.Cameras.RaceEndCamera")}));
  Json scene = Json::object();
  scene["name"] = layout.name;
  scene["objects"] = Json::array({road, ground, sun, camera, vehicleCamera, raceStart, raceEnd, PostProcessingJson()});
  // The effects follow the fixed objects in the order they were returned: probe, train, gate. Each
  // is moved out of the temporary list, which lives until the loop ends.
  for (Json& effect : SceneEffectsJson(layout)) scene["objects"].push_back(std::move(effect));
  return scene;
}

Json CatalogueJson() {
  Json list = Json::array();
  for (const CarSpec& car : DefaultCars()) {
    // The config is only needed while it is serialized; the temporary owner frees it at the end of
    // this statement, after AssetJson has returned its own JSON.
    Json config = AssetJson(*BuildCarConfig(car));
    // The car's template by address: what the spawners instantiate.
    config["vehiclePrefabReference"] = ContentGuid(CarTemplateAddress(car.id));
    list.push_back(std::move(config));
  }
  Json j = Json::object();
  // The type name is taken from the C++ class, so it follows the class if that is renamed or
  // moved.
  j["$type"] = std::string(engine::FullTypeName<core::vehicles::VehicleDataContainer>());
  j["_dataList"] = std::move(list);
  return j;
}

// Car prices live with the economy numbers (a serializable dictionary: parallel key and value
// lists), with the level rewards.
Json EconomyJson() {
  // Both lists are filled in one pass over the cars, so the price at index i belongs to the id at
  // index i. The ids are the same ones the vehicle configs are built from.
  Json ids = Json::array(), prices = Json::array();
  for (const CarSpec& car : DefaultCars()) {
    ids.push_back(car.id);
    prices.push_back(car.price);
  }
  Json j = Json::object();
  j["$type"] = kEconomyDataType;
  j["_vehiclePrices"] = Json::object({{"keyData", ids}, {"valueData", prices}});
  j["_levelRewards"] = LevelRewardsJson();
  j["_totalOvertakesMultiplier"] = 2.0;
  j["_distanceTraveledMultiplier"] = 2.0;
  j["_maxOvertakeComboMultiplier"] = 2.0;
  j["_secondsPassedInHighSpeedMultiplier"] = 2.0;
  return j;
}

std::string MapScenePath(const MapLayout& layout) { return "maps/" + layout.name + "/" + layout.name + ".json"; }
std::string RoadPath(const std::string& roadName) { return "roads/" + roadName + ".json"; }

// The guid is worked out from the address alone. Moving the file keeps it, but changing the
// address gives a new guid and breaks references that stored the old one.
Json Entry(const std::string& address, const std::string& file, const char* type) {
  Json e = Json::object();
  e["address"] = address;
  e["guid"] = ContentGuid(address);
  e["file"] = file;
  e["type"] = type;
  return e;
}

// FNV-1a: each byte is mixed in by xor before the multiplication, and that order is part of the
// hash. The unsigned char keeps bytes above 127 from being sign-extended, so the result is the
// same whether plain char is signed or not. The multiplication wraps at 64 bits by design.
std::uint64_t Fnv1a64(const std::string& text, std::uint64_t basis) {
  std::uint64_t h = basis;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

// Joins two 64-bit hashes of the same text, which differ only in their starting value; the second
// is the first with its 32-bit halves swapped. Each is padded to 16 digits, so leading zeros
// survive and the length stays 32, plus one byte for the terminator. Altering a constant would
// change every guid.
std::string ContentGuid(const std::string& address) {
  char buf[33];
  std::snprintf(buf, sizeof(buf), "%016llx%016llx",
                static_cast<unsigned long long>(Fnv1a64(address, 0xcbf29ce484222325ULL)),
                static_cast<unsigned long long>(Fnv1a64(address, 0x84222325cbf29ce4ULL)));
  return buf;
}

std::string CarTuningPath(const std::string& carId) { return "cars/" + carId + "/" + carId + "_Tuning.json"; }

std::string RoadAddress(const std::string& roadName) { return "Roads/" + roadName; }
std::string MapSceneAddress(const std::string& mapName) { return "Maps/" + mapName; }

// Each map yields four entries: its scene, its main road and two traffic roads. The road files are
// named from the built roads in BuildContentSet, so the names computed here must equal those the
// roads carry.
std::vector<Json> CatalogEntries() {
  std::vector<Json> entries;
  for (const MapLayout& layout : DefaultMaps()) {
    entries.push_back(Entry(MapSceneAddress(layout.name), MapScenePath(layout), "Scene"));
    entries.push_back(Entry(RoadAddress(MainRoadName(layout)), RoadPath(MainRoadName(layout)), "DataAsset"));
    for (int t = 0; t < 2; ++t)
      entries.push_back(
          Entry(RoadAddress(TrafficRoadName(layout, t)), RoadPath(TrafficRoadName(layout, t)), "DataAsset"));
  }
  for (auto& e : GameCatalogEntries()) entries.push_back(std::move(e));
  for (auto& e : TrafficCatalogEntries()) entries.push_back(std::move(e));
  return entries;
}

bool IsGeneratedEntry(const Json& entry) {
  // An entry that is not an object, or has no text under "file", counts as foreign, so
  // MergeCatalog keeps it.
  if (!entry.is_object()) return false;
  auto it = entry.find("file");
  if (it == entry.end() || !it->is_string()) return false;
  const std::string& file = it->get_ref<const std::string&>();
  // The folder must stand at the very start of the path, slash included: "roads/a.json" matches,
  // while "roadside/a.json" and "old/roads/a.json" do not. A folder used by generated entries has
  // to be listed, or each merge would keep the old entries and append them again. A hand-written
  // entry in a listed folder is treated as generated and dropped.
  for (const char* folder :
       {"roads/", "maps/", "cars/", "levels/", "scenes/", "materials/", "props/", "controls/", "traffic/"})
    if (file.rfind(folder, 0) == 0) return true;
  return false;
}

// Old generated entries are filtered out before the new ones are added, so merging the result
// again does not pile up duplicates, and an entry for a removed map disappears.
Json MergeCatalog(const Json& existing) {
  Json entries = Json::array();
  if (existing.is_object()) {
    if (auto it = existing.find("entries"); it != existing.end() && it->is_array())
      for (const auto& e : *it)
        if (!IsGeneratedEntry(e)) entries.push_back(e);
  }
  for (auto& e : CatalogEntries()) entries.push_back(std::move(e));
  // Starting from a copy keeps the catalog's other top-level fields; only "entries" is replaced.
  // Anything that is not an object gives way to a new one.
  Json out = existing.is_object() ? existing : Json::object();
  out["entries"] = std::move(entries);
  return out;
}

// Most items give only a path and JSON, which leaves bytes empty and so marks the file as text.
std::vector<GeneratedFile> BuildContentSet() {
  std::vector<GeneratedFile> files;
  files.push_back({"resources/WaypointConfig.json", WaypointConfigJson()});
  files.push_back({std::string("resources/") + kWaypointStepVariable + ".json", WaypointStepVariableJson()});
  files.push_back({"resources/VehicleDataContainer.json", CatalogueJson()});
  files.push_back({"resources/PrototypeGameEconomyData.json", EconomyJson()});
  files.push_back({"resources/PrototypeAudioContainer.json", AudioContainerJson()});
  for (const SoundRecipe& sound : BuildSoundRecipes()) files.push_back({"sounds/" + sound.key + ".json", sound.recipe});
  // Only the values that differ from the kit's defaults are stored, so a later change to a default
  // reaches the cars that do not override it.
  for (const CarSpec& car : DefaultCars())
    files.push_back({CarTuningPath(car.id), car.tuning.DifferencesFrom(engine::vehiclekit::VehicleTuning{})});
  // The scene is built from the layout, while the road assets come from BuildRoads and take their
  // file names from the assets themselves.
  for (const MapLayout& layout : DefaultMaps()) {
    MapRoads roads = BuildRoads(layout, kWaypointStep);
    files.push_back({MapScenePath(layout), MapSceneJson(layout)});
    files.push_back({RoadPath(roads.mainRoad->Name()), AssetJson(*roads.mainRoad)});
    for (const auto& road : roads.trafficRoads) files.push_back({RoadPath(road->Name()), AssetJson(*road)});
  }
  for (auto& f : BuildGameContent()) files.push_back(std::move(f));
  for (auto& f : BuildTrafficContent()) files.push_back(std::move(f));
  return files;
}

// Bytes win if both forms are filled. Emptiness is the only mark that tells the two apart, so a
// binary file needs at least one byte.
std::string GeneratedFile::Text() const { return IsBinary() ? bytes : ToContentText(json); }

// The whole set is built before the first write. A failed write stops the run with earlier files
// already replaced but the catalog untouched, so it does not gain entries for files that were not
// written.
bool WriteContentSet(const std::string& contentRoot, std::string* error) {
  for (const auto& file : BuildContentSet()) {
    if (!WriteContentBytes(contentRoot + "/" + file.path, file.Text(), error)) return false;
  }
  const std::string catalogPath = contentRoot + "/catalog.json";
  // When there is no catalog yet, this empty object goes into the merge and the new catalog holds
  // just the generated entries.
  Json existing = Json::object();
  // A catalog that is there but unreadable holds others' entries: stop rather than drop them.
  if (std::filesystem::exists(catalogPath) && !engine::serialization::ReadJsonFile(catalogPath, existing, error))
    return false;
  return WriteContentFile(catalogPath, MergeCatalog(existing), error);
}

}  // namespace tools::content_gen

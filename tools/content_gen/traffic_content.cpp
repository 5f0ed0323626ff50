/*
 * Generates the traffic content: JSON for the settings, vehicle types and each vehicle model, the
 * model files with their levels of detail, and the per-map and per-level traffic data. The table
 * in Models() drives nearly all of it, since names, sizes, wheel radii and colours from there flow
 * into the files, the object paths and the addresses. Pieces refer to each other in two ways: by
 * guid, computed from an address with ContentGuid, and inside a template by object path with Ref.
 * Both sides of a link go through the same small address and path helpers, so a change to a helper
 * moves both together. The level data is separate work: it cuts the main road into segments and
 * maps each cut onto every lane.
 */
#include "tools/content_gen/traffic_content.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "tools/content_gen/model_generator.h"

namespace tools::content_gen {

using engine::Color;
using engine::Vector3;
using engine::serialization::Json;

namespace {

Json V3(const Vector3& v) {
  Json j;
  engine::serialization::WriteValue(j, v);
  return j;
}
Json Col(const Color& c) {
  Json j;
  engine::serialization::WriteValue(j, c);
  return j;
}
double F(float v) { return engine::serialization::FloatToJsonNumber(v); }
// The path starts at the template's root object and follows child names, as in
// "CitySedan/Wheels/Wheel_FL", so renaming or moving an object in TemplateJson means changing the
// Refs to it as well.
Json Ref(const std::string& path) { return Json::object({{"$ref", path}}); }
Json Box(const Vector3& size, Json materials) {
  return Json::object({{"$type", "Engine.Render.Renderer"},
                       {"_mesh", engine::render::MeshShape{engine::render::MeshShape::Kind::Box, size}.ToString()},
                       {"_materials", std::move(materials)}});
}
// Builds one object of a template. Empty components, a position of exactly zero and empty children
// are left out of the JSON, so a missing key stands for the default; only the name is written in
// every case.
Json Obj(const std::string& name, Json components, const Vector3& position = Vector3(0),
         Json children = Json::array()) {
  Json o = Json::object();
  o["name"] = name;
  if (!components.empty()) o["components"] = std::move(components);
  if (position != Vector3(0)) o["position"] = V3(position);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}
// The guid is computed from the address, so an entry matches a reference elsewhere only if both
// were made from the same address string.
Json Entry(const std::string& address, const std::string& file, const char* type) {
  return Json::object({{"address", address}, {"guid", ContentGuid(address)}, {"file", file}, {"type", type}});
}

struct TypeSpec {
  int id;
  const char* name;
};
// Order matters as well as the ids: the lane weights in kLanes are matched to these rows by
// position, and ModelSpec::type holds one of these ids.
const TypeSpec kTypes[] = {{1, "Car"}, {2, "Van"}, {3, "Truck"}};

struct ModelSpec {
  // Used for the root object, the file names and the addresses, so it must be unique among the
  // models.
  const char* name;
  int type;
  Vector3 size;  // body box, metres
  float mass;
  float wheelRadius;
  // Paint colours with their chances. Each model's chances add up to 100, for example 40 + 30 + 20
  // + 10 for the first.
  std::vector<std::pair<Color, float>> colors;
  BodyStyle style;
};
// The table is built on the first call and lives until the program ends, so references to its rows
// stay valid. kMapModels picks rows by position, so inserting or reordering rows changes which
// models the maps list.
const std::vector<ModelSpec>& Models() {
  static const std::vector<ModelSpec> models = {
      {"CitySedan",
       1,
       Vector3(1.8f, 1.4f, 4.4f),
       1300,
       0.32f,
       {{Color(0.8f, 0.8f, 0.82f), 40},
        {Color(0.1f, 0.1f, 0.12f), 30},
        {Color(0.55f, 0.05f, 0.05f), 20},
        {Color(0.1f, 0.25f, 0.6f), 10}},
       BodyStyle::Sedan},
      {"CompactHatch",
       1,
       Vector3(1.7f, 1.45f, 3.9f),
       1100,
       0.3f,
       {{Color(0.95f, 0.95f, 0.95f), 35},
        {Color(0.9f, 0.6f, 0.1f), 25},
        {Color(0.2f, 0.5f, 0.25f), 20},
        {Color(0.3f, 0.3f, 0.32f), 20}},
       BodyStyle::Hatch},
      {"DeliveryVan",
       2,
       Vector3(2.0f, 2.2f, 5.2f),
       2200,
       0.35f,
       {{Color(1, 1, 1), 60}, {Color(0.85f, 0.75f, 0.2f), 40}},
       BodyStyle::Van},
      {"BoxTruck",
       3,
       Vector3(2.4f, 3.2f, 8.0f),
       7500,
       0.5f,
       {{Color(0.9f, 0.9f, 0.9f), 50}, {Color(0.2f, 0.3f, 0.55f), 50}},
       BodyStyle::Truck},
  };
  return models;
}
// The models each map lists, by model position.
const std::vector<std::vector<int>> kMapModels = {{0, 1, 2, 3}, {0, 2, 3}};

std::string ModelPath(const std::string& model) { return "traffic/" + model + ".json"; }
// For example "traffic/CitySedan_Body_LOD1.glb". The template's renderers and the files written by
// BuildTrafficContent both take their paths from here, which keeps them in step.
std::string ModelFilePath(const std::string& model, const char* part, int lod) {
  return "traffic/" + model + "_" + part + "_LOD" + std::to_string(lod) + ".glb";
}
// A renderer showing a model file with one inline white material (the body's colour is set on it).
Json ModelRenderer(const std::string& file) {
  return Json::object({{"$type", "Engine.Render.Renderer"},
                       {"_mesh", "model " + file},
                       {"_materials", Json::array({Json::object({{"color", Col(Color(1, 1, 1))}})})}});
}
std::string TemplatePath(const std::string& model) { return "traffic/" + model + "_Template.json"; }

// Lays out one vehicle: physics, detection and the detail group sit on the root, with the body,
// wheels, lights and behaviours as children. All positions derive from the body size and wheel
// radius, with x across, y up and z forward.
Json TemplateJson(const ModelSpec& m) {
  const std::string root = m.name;
  const float half = m.size.z * 0.5f;
  // Lifts the body box so that its underside is 0.6 of a wheel radius above the origin. For
  // CitySedan that is 1.4 / 2 + 0.32 * 0.6 = 0.892, leaving the underside at 0.192.
  const Vector3 center(0, m.size.y * 0.5f + m.wheelRadius * 0.6f, 0);
  Json components = Json::array();
  components.push_back({{"$type", "Engine.Physics.Rigidbody"}, {"_mass", F(m.mass)}, {"_angularDrag", 0.5}});
  components.push_back({{"$type", "Engine.Physics.BoxCollider"}, {"_center", V3(center)}, {"_size", V3(m.size)}});
  components.push_back(
      {{"$type", "Traffic.Vehicles.TrafficVehicle"}, {"vehicleRigidbody", Ref(root)}, {"model", Ref(root + "/Body")}});
  // What the player's detectors look for, on the object of the car's collider.
  components.push_back({{"$type", "Vehicle.Detection.VehicleDetectable"}, {"Type", 2}});
  // Close: the detailed body and its wheels; farther: the plainer body and the wheels; far: the
  // plainest body alone. Shares of the screen's height.
  auto level = [&](float share, const std::string& bodyPath, bool wheels) {
    Json renderers = Json::array({Ref(root + "/" + bodyPath)});
    if (wheels)
      for (const char* w : {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"})
        renderers.push_back(Ref(root + "/Wheels/" + w));
    return Json::object({{"screenRelativeTransitionHeight", F(share)}, {"renderers", renderers}});
  };
  // Levels run from near to far with falling shares. The first two list the same four wheel
  // objects, so the wheels carry over when the body switches.
  components.push_back({{"$type", "Engine.Render.LODGroup"},
                        {"_lods", Json::array({level(0.2f, "Body", true), level(0.05f, "Body/Body_LOD1", true),
                                               level(0.005f, "Body/Body_LOD2", false)})}});

  // The coarser bodies ride under the close one; the group on the car shows one of them.
  Json coarser = Json::array({Obj("Body_LOD1", Json::array({ModelRenderer(ModelFilePath(m.name, "Body", 1))})),
                              Obj("Body_LOD2", Json::array({ModelRenderer(ModelFilePath(m.name, "Body", 2))}))});
  // The coarser bodies have no position of their own, so they share the close body's centre.
  // Nesting them here is also what makes the "Body/Body_LOD1" paths valid.
  Json body = Obj("Body", Json::array({ModelRenderer(ModelFilePath(m.name, "Body", 0))}), center, coarser);
  // The order is tied to the signs below: even indices are left, odd are right, the first two
  // front and the last two rear.
  const char* wheelNames[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  Json wheels = Json::array();
  for (int i = 0; i < 4; ++i) {
    // Wheels sit 0.1 in from the sides and 0.8 in from the ends, with their centres one radius up
    // so that they touch y = 0. CitySedan's Wheel_RL (i = 2) lands at (-0.8, 0.32, -1.4).
    const Vector3 p((i % 2 == 0 ? -1.0f : 1.0f) * (m.size.x * 0.5f - 0.1f), m.wheelRadius,
                    (i < 2 ? 1.0f : -1.0f) * (half - 0.8f));
    wheels.push_back(Obj(wheelNames[i], Json::array({ModelRenderer(ModelFilePath(m.name, "Wheel", 0))}), p));
  }
  const Vector3 lamp(0.3f, 0.12f, 0.05f);
  // Lamps sit at 35% of the width to either side of the middle, 0.63 for a body 1.8 wide.
  const float side = m.size.x * 0.35f;
  auto light = [&](const char* name, const char* material, float x, float z) {
    return Obj(
        name,
        Json::array({Box(lamp, Json::array({Json::object({{"address", std::string("Materials/") + material}})}))}),
        Vector3(x, center.y, z));
  };
  Json lights = Json::array(
      {light("Light_HeadLeft", "HeadLight", -side, half), light("Light_HeadRight", "HeadLight", side, half),
       light("Light_BrakeLeft", "BrakeLight", -side, -half), light("Light_BrakeRight", "BrakeLight", side, -half)});
  // Takes the bare names given to light() above; a name that differs there leaves the path
  // pointing at no object.
  auto group = [&](const char* a, const char* b) {
    return Json::object({{"lightsOnObjects", Json::array({Ref(root + "/Lights/" + a), Ref(root + "/Lights/" + b)})}});
  };
  // Each behaviour sits on its own child object. The body behaviour lists all three body renderers
  // so that a colour can reach whichever level is showing, and index 0 is the single material
  // ModelRenderer writes. The sensor is placed 0.2 ahead of the front end, at z = 2.4 for
  // CitySedan.
  Json behaviours = Json::array(
      {Obj("TrafficBodyBehaviour",
           Json::array({Json::object(
               {{"$type", "Traffic.Vehicles.TrafficBodyBehaviour"},
                {"body",
                 Json::array({Json::object({{"renderer", Ref(root + "/Body")}, {"materialIndex", 0}}),
                              Json::object({{"renderer", Ref(root + "/Body/Body_LOD1")}, {"materialIndex", 0}}),
                              Json::object({{"renderer", Ref(root + "/Body/Body_LOD2")}, {"materialIndex", 0}})})}})})),
       Obj("TrafficVehicleLightBehaviour",
           Json::array({Json::object({{"$type", "Traffic.Vehicles.TrafficVehicleLightBehaviour"},
                                      {"brakelights", group("Light_BrakeLeft", "Light_BrakeRight")},
                                      {"taillights", Json::object()},
                                      {"headlights", group("Light_HeadLeft", "Light_HeadRight")}})})),
       Obj("TrafficVehicleSensorBehaviour",
           Json::array({Json::object({{"$type", "Traffic.Vehicles.TrafficVehicleSensorBehaviour"},
                                      {"sensorOffset", V3(Vector3(0, 0.5f, half + 0.2f))}})})),
       Obj("TrafficVehicleSuspensionBehaviour",
           Json::array({Json::object({{"$type", "Traffic.Vehicles.TrafficVehicleSuspensionBehaviour"}})})),
       Obj("TrafficVehicleWheelBehaviour",
           Json::array({Json::object({{"$type", "Traffic.Vehicles.TrafficVehicleWheelBehaviour"},
                                      {"frontLeftWheel", Ref(root + "/Wheels/Wheel_FL")},
                                      {"frontRightWheel", Ref(root + "/Wheels/Wheel_FR")},
                                      {"rearLeftWheel", Ref(root + "/Wheels/Wheel_RL")},
                                      {"rearRightWheel", Ref(root + "/Wheels/Wheel_RR")},
                                      {"wheelRadius", F(m.wheelRadius)}})}))});
  // The grouping objects stay at the origin, so the positions of wheels and lamps above can be
  // read directly in the car's own space.
  Json children = Json::array({body, Obj("Wheels", Json::array(), Vector3(0), wheels),
                               Obj("Lights", Json::array(), Vector3(0), lights),
                               Obj("Behaviours", Json::array(), Vector3(0), behaviours)});
  Json out = Obj(root, components, Vector3(0), children);
  // Set on the root alone, the object that carries the collider.
  out["layer"] = "TrafficVehicle";
  return out;
}

// The data asset for one model. It points to its template by the guid of the template's address,
// the same address TrafficCatalogEntries lists.
Json ModelJson(const ModelSpec& m) {
  Json colors = Json::array();
  for (const auto& [c, chance] : m.colors) colors.push_back(Json::object({{"color", Col(c)}, {"chance", F(chance)}}));
  return Json::object({{"$type", "Traffic.Roads.TrafficVehicleData"},
                       {"name", m.name},
                       {"vehicleTemplateReference", ContentGuid(TrafficTemplateAddress(m.name))},
                       {"_vehicleType", Json::object({{"_id", m.type}})},
                       {"_colors", colors}});
}

// Takes a number of waypoints, not metres. With 400 waypoints to 800 m, as noted at
// kSegmentWaypoints, Meter(30) covers 60 m.
Json Meter(int count) { return Json::object({{"_waypointCount", count}}); }

Json ConfigJson() {
  return Json::object({{"$type", "Traffic.Roads.TrafficSystemConfig"},
                       {"_maxTrafficVehicleCount", 100},
                       {"_spawnCheckPeriodTime", 1.0},
                       {"_sensorLength", Json::object({{"useConstant", true}, {"constantValue", 12.0}})},
                       {"_initialSpawnOffsetDistance", Meter(30)},
                       {"_spawnOffsetDistance", Meter(70)},
                       {"_spawnRandomRange", Meter(60)},
                       {"_despawnBackDistance", Meter(10)},
                       {"_despawnForwardDistance", Meter(135)}});
}

Json TypesJson() {
  Json list = Json::array();
  for (const TypeSpec& t : kTypes) list.push_back(Json::object({{"_id", t.id}, {"_typeName", t.name}}));
  return Json::object({{"$type", "Traffic.Roads.TrafficVehicleTypes"}, {"vehicleTypes", list}});
}

// Lists every model, whereas TrafficSystemMapJson lists only those of one map.
Json ContainerJson() {
  Json list = Json::array();
  for (const ModelSpec& m : Models()) list.push_back(ContentGuid(TrafficVehicleAddress(m.name)));
  return Json::object({{"$type", "Traffic.Roads.TrafficVehicleContainer"}, {"_dataList", list}});
}

// Lane speeds (km/h) and type weights (car, van, truck) per traffic road and lane: the inner
// lanes are quicker and mostly cars, the outer lanes slower with the heavy vehicles.
struct LaneTraffic {
  int speed;
  // Indexed by position in kTypes, not by type id. Each row adds up to 100.
  float weights[3];
};
// First index is the road, second the lane. Both are taken modulo 2 by the reader, so a third road
// or lane repeats the first.
const LaneTraffic kLanes[2][2] = {{{75, {70, 20, 10}}, {55, {40, 30, 30}}}, {{80, {75, 15, 10}}, {60, {45, 30, 25}}}};
constexpr int kSegmentWaypoints = 400;  // 800 m of the player's lane

}  // namespace

std::string TrafficVehicleAddress(const std::string& model) { return "TrafficVehicles/" + model; }
std::string TrafficTemplateAddress(const std::string& model) { return "TrafficVehicles/" + model + "_Template"; }

// Maps alternate between the two lists: map 2 gets the same models as map 0, and map 1 goes
// without CompactHatch. mapIndex must not be negative, because the remainder is used as an array
// index.
Json TrafficSystemMapJson(int mapIndex) {
  Json list = Json::array();
  for (int m : kMapModels[static_cast<std::size_t>(mapIndex % 2)])
    list.push_back(ContentGuid(TrafficVehicleAddress(Models()[static_cast<std::size_t>(m)].name)));
  return Json::object({{"spawnableTrafficVehicles", list}});
}

// Writes one entry per traffic road with its lanes and segments. The segments come from the main
// road, not from the traffic road, so the main road must exist and have at least one lane.
Json TrafficSystemLevelJson(const MapLayout& layout, const MapRoads& roads, int mapIndex) {
  Json trafficRoads = Json::array();
  for (int t = 0; t < static_cast<int>(roads.trafficRoads.size()); ++t) {
    const auto& road = *roads.trafficRoads[static_cast<std::size_t>(t)];
    Json lanes = Json::array();
    for (int k = 0; k < road.lanes.size(); ++k) {
      const LaneTraffic& laneTraffic = kLanes[t % 2][k % 2];
      Json permitted = Json::array();
      // Pairs each type id with the weight in the same position; the bound must match the lengths
      // of kTypes and weights.
      for (int type = 0; type < 3; ++type)
        permitted.push_back(Json::object({{"vehicleType", Json::object({{"_id", kTypes[type].id}})},
                                          {"chanceOfSpawning", F(laneTraffic.weights[type])}}));
      lanes.push_back(Json::object(
          {{"laneIndex", k}, {"laneSpeed", laneTraffic.speed}, {"permittedTrafficVehicleTypes", permitted}}));
    }
    // The player's lane on the main road picks a segment's entry, so every segment has one entry
    // per main-road lane, oncoming lanes included; entry k fills traffic lane k (entries past this
    // road's lanes only place the player). The segments cut all lanes at the same places along
    // the road, each lane counted in its own direction: an oncoming lane's waypoints start at the
    // far end, so its first segment holds its last waypoints.
    const traffic::roads::RoadData& main = *roads.mainRoad;
    // Lane 0 is the yardstick: cuts are counted in its waypoints, and another lane is oncoming
    // when its direction differs from this one.
    const traffic::roads::LaneData& raceLane = main.lanes[0];
    std::vector<int> cuts;
    // Stopping short of the count and then adding it once keeps the end from appearing twice. 1000
    // waypoints give cuts 0, 400, 800, 1000 and so three segments, the last one shorter; 800 give
    // 0, 400, 800 and two segments.
    for (int c = 0; c < raceLane.WaypointCount(); c += kSegmentWaypoints) cuts.push_back(c);
    cuts.push_back(raceLane.WaypointCount());
    const int laneCount = main.lanes.size();
    // bounds[k][j]: the waypoint of main-road lane k at cut j.
    std::vector<std::vector<int>> bounds(static_cast<std::size_t>(laneCount));
    for (int k = 0; k < laneCount; ++k) {
      const traffic::roads::LaneData& lane = main.lanes[k];
      const bool oncoming = lane.direction != raceLane.direction;
      auto& b = bounds[static_cast<std::size_t>(k)];
      for (std::size_t j = 0; j < cuts.size(); ++j) {
        int index = 0;
        // The two ends are set directly rather than searched for, so the segments together cover
        // every lane in full. Between them, the lane's waypoint closest to the cut on lane 0 is
        // used. An oncoming lane of 1000 waypoints beside a lane 0 of equal length gets bounds of
        // about 1000, 600, 200, 0.
        if (j == 0) index = oncoming ? lane.WaypointCount() : 0;
        else if (j + 1 == cuts.size()) index = oncoming ? 0 : lane.WaypointCount();
        else lane.GetClosestWaypoint(raceLane.laneWaypoints[static_cast<std::size_t>(cuts[j])], index);
        b.push_back(index);
      }
    }
    Json segments = Json::array();
    const int densities[] = {4, 5, 6, 5};
    for (int s = 0; s + 1 < static_cast<int>(cuts.size()); ++s) {
      // Shifting by segment, map and road varies the pattern, and road 1 is one lower throughout.
      // Map 1, road 1, segment 2 gives index 4 % 4 = 0, so 4 - 1 = 3. All lanes of a segment share
      // the value.
      const int density = densities[(s + mapIndex + t) % 4] - (t == 1 ? 1 : 0);
      Json props = Json::array();
      for (int k = 0; k < laneCount; ++k) {
        const auto& b = bounds[static_cast<std::size_t>(k)];
        // Bounds fall along an oncoming lane, so the smaller is written as the start below. The
        // end is exclusive: it equals the neighbouring segment's start, or the lane's waypoint
        // count.
        const int a = b[static_cast<std::size_t>(s)], z = b[static_cast<std::size_t>(s + 1)];
        // Every third segment along a lane gets wider gaps, staggered between lanes: lane 0 at
        // segment 2, lane 1 at segment 1, lane 2 at segment 0.
        const bool wide = (s + k) % 3 == 2;
        props.push_back(Json::object({{"laneIndex", k},
                                      {"isActive", true},
                                      {"startWaypointIndex", std::min(a, z)},
                                      {"endWaypointIndex", std::max(a, z)},
                                      {"trafficDensity", density},
                                      {"spawnDistanceMin", Meter(wide ? 10 : 8)},
                                      {"spawnDistanceMax", Meter(wide ? 14 : 10)}}));
      }
      // The length is measured along lane 0, even though the other lanes may have a different
      // number of waypoints between the same cuts.
      const int start = cuts[static_cast<std::size_t>(s)], end = cuts[static_cast<std::size_t>(s + 1)];
      segments.push_back(Json::object({{"roadIndex", t},
                                       {"segmentIndex", s},
                                       {"segmentLength", F(static_cast<float>((end - start) * kWaypointStep))},
                                       {"laneProperties", props}}));
    }
    trafficRoads.push_back(Json::object(
        {{"trafficRoadDataField", Json::object({{"roadData", ContentGuid(RoadAddress(TrafficRoadName(layout, t)))}})},
         {"lanes", lanes},
         {"segments", segments}}));
  }
  return Json::object({{"trafficRoads", trafficRoads}});
}

// Returns the shared settings first, then the data, template and model files of each vehicle. The
// per-map and per-level JSON is not among them; it comes from the two functions above.
std::vector<GeneratedFile> BuildTrafficContent() {
  std::vector<GeneratedFile> files;
  files.push_back({"resources/TrafficSystemConfig.json", ConfigJson()});
  files.push_back({"resources/TrafficVehicleTypes.json", TypesJson()});
  files.push_back({"resources/TrafficVehicleContainer.json", ContainerJson()});
  for (const ModelSpec& m : Models()) {
    files.push_back({ModelPath(m.name), ModelJson(m)});
    files.push_back({TemplatePath(m.name), TemplateJson(m)});
    // The templates name body files for levels 0, 1 and 2, so kModelLodCount must be at least 3
    // for all of them to be written.
    for (int lod = 0; lod < kModelLodCount; ++lod) {
      // Built afresh for each level, because the list below moves the parts and texture out of
      // both models.
      PaintedModel body = BodyModel(m.size, m.style, lod);
      PaintedModel wheel = WheelModel(m.wheelRadius, 0.25f, lod);
      for (const ModelFile& model :
           {ModelFile{ModelFilePath(m.name, "Body", lod), std::move(body.parts), std::move(body.texture)},
            ModelFile{ModelFilePath(m.name, "Wheel", lod), std::move(wheel.parts), std::move(wheel.texture)}}) {
        const auto bytes = ModelFileBytes(model);
        // Model files carry no JSON; their bytes go in the third field. Building the string from a
        // range keeps zero bytes, which a binary file may contain.
        files.push_back({model.path, nullptr, std::string(bytes.begin(), bytes.end())});
      }
    }
  }
  return files;
}

// Two entries per model, using the same path helpers as BuildTrafficContent so that each entry
// names a file that is written there. The settings files and the .glb files get no entry here;
// templates refer to the latter by path.
std::vector<Json> TrafficCatalogEntries() {
  std::vector<Json> entries;
  for (const ModelSpec& m : Models()) {
    entries.push_back(Entry(TrafficVehicleAddress(m.name), ModelPath(m.name), "DataAsset"));
    entries.push_back(Entry(TrafficTemplateAddress(m.name), TemplatePath(m.name), "Prefab"));
  }
  return entries;
}

}  // namespace tools::content_gen

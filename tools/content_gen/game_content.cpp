/*
 * Builds the game's content as data: JSON for materials, car templates, scenes, levels, race
 * props, tutorials and settings, along with the binary model files. BuildGameContent returns the
 * files and GameCatalogEntries the catalog lines for the addressable ones; both walk the same
 * tables through the same address and path helpers, so an entry and its file agree. Small helpers
 * turn a name, components and children into an object, and the larger builders nest those into
 * whole trees. Objects point at each other by path strings that begin with the tree's root name,
 * while files are pointed at by a GUID made from their address. Nothing here checks either kind,
 * so a renamed object or address must be changed wherever its string appears.
 */
#include "tools/content_gen/game_content.h"

#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "tools/content_gen/car_generator.h"
#include "tools/content_gen/driver_figure.h"
#include "tools/content_gen/model_generator.h"
#include "tools/content_gen/road_generator.h"
#include "tools/content_gen/traffic_content.h"

namespace tools::content_gen {

namespace {
// The computer opponents' tuning asset (AI/DefaultDriver), by its catalog key.
constexpr const char* kDefaultDriverGuid = "5b1d0c9a7e3f4a2b8c6d9e0f1a2b3c4d";
}  // namespace

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::serialization::Json;

namespace {

Json V3(const Vector3& v) {
  Json j;
  engine::serialization::WriteValue(j, v);
  return j;
}
double F(float v) { return engine::serialization::FloatToJsonNumber(v); }
Json Col(const Color& c) {
  Json j;
  engine::serialization::WriteValue(j, c);
  return j;
}
// Empty component and child lists are left out of the result altogether, so Obj("LOD_Single") is
// an object with nothing but a name. Code that later reaches into "components" of a result must
// know that at least one was passed.
Json Obj(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
  Json o = Json::object();
  o["name"] = name;
  if (!components.empty()) o["components"] = std::move(components);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}
// Works on its own copy and hands it back, so it can wrap an Obj call inside a larger expression.
// The position is relative to whichever object the result is nested in.
Json At(Json o, const Vector3& p) {
  o["position"] = V3(p);
  return o;
}
// Pictures are boxes: a box mesh of the given size (one unit when the object's scale sizes it).
std::string BoxShape(const Vector3& size) {
  return engine::render::MeshShape{engine::render::MeshShape::Kind::Box, size}.ToString();
}
// The colour is written into the renderer itself, so each object gets a material of its own. Leave
// the box at one unit when the object's "scale" gives the size, as the race props do; passing a
// size as well would multiply the two.
Json InlineRenderer(const Color& c, const Vector3& box = Vector3(1)) {
  return Json::object({{"$type", "Engine.Render.Renderer"},
                       {"_mesh", BoxShape(box)},
                       {"_materials", Json::array({Json::object({{"color", Col(c)}})})}});
}
// Names the material by catalog address instead of writing out a colour, so all renderers with
// that address share one material file. The address has to be one that GameCatalogEntries lists,
// which MaterialAddress with a name from kMaterials gives.
Json AddressRenderer(const std::string& address, const Vector3& box = Vector3(1)) {
  return Json::object({{"$type", "Engine.Render.Renderer"},
                       {"_mesh", BoxShape(box)},
                       {"_materials", Json::array({Json::object({{"address", address}})})}});
}

// A renderer showing a model file, tinted by an inline colour (white keeps the model's own).
Json ModelRenderer(const std::string& file, const Color& c = Color::White()) {
  // The same "_mesh" field holds a box description in the other renderers; here it is the word
  // "model", one space and the file's path.
  return Json::object({{"$type", "Engine.Render.Renderer"},
                       {"_mesh", "model " + file},
                       {"_materials", Json::array({Json::object({{"color", Col(c)}})})}});
}

// The GUID comes from the address alone, which is why LevelJson or SeriesJson can refer to a file
// with ContentGuid(address) and no lookup. Changing an address therefore changes the GUID, and
// both sides must build it from the same helper. A null label leaves "labels" out.
Json Entry(const std::string& address, const std::string& file, const char* type, const char* label = nullptr) {
  Json e = Json::object();
  e["address"] = address;
  e["guid"] = ContentGuid(address);
  e["file"] = file;
  e["type"] = type;
  if (label) e["labels"] = Json::array({label});
  return e;
}

// Materials the car templates share.
struct MaterialSpec {
  const char* name;
  Color color;
  // Black means the surface gives off no light of its own.
  Color emission;
};
// A new row here gets both its file and its catalog entry, as both builders loop over the table.
// The names are also spelled out where renderers ask for them, such as "HeadLight" in
// CarTemplateJson and "GarageFloor" in SceneJson, and the compiler won't notice a mismatch.
const MaterialSpec kMaterials[] = {{"Tyre", Color(0.05f, 0.05f, 0.05f), Color(0, 0, 0)},
                                   {"HeadLight", Color(1, 1, 0.9f), Color(1, 1, 0.85f)},
                                   {"BrakeLight", Color(0.6f, 0, 0), Color(1, 0, 0)},
                                   {"GarageFloor", Color(0.35f, 0.35f, 0.38f), Color(0, 0, 0)},
                                   // The maps' surfaces, shared so the weather wets or snows them all.
                                   {"Road", Color(0.24f, 0.24f, 0.27f), Color(0, 0, 0)},
                                   {"Ground", Color(0.33f, 0.52f, 0.3f), Color(0, 0, 0)}};
// The address is what other content asks for and the path is where the file lies; "Road" gives
// "Materials/Road" and "materials/Road.json". The scene, level, series and prop helpers further
// down come in the same pairs.
std::string MaterialAddress(const std::string& name) { return "Materials/" + name; }
std::string MaterialPath(const std::string& name) { return "materials/" + name + ".json"; }

Json MaterialJson(const MaterialSpec& m) {
  return Json::object(
      {{"$type", "Engine.Render.MaterialAsset"}, {"color", Col(m.color)}, {"emissionColor", Col(m.emission)}});
}

std::string CarPath(const std::string& id) { return "cars/" + id + "/" + id + ".json"; }

// ---- The cockpit's instruments ----
// On the two dial faces of the dashboard model (the rev counter on the left, the speedometer on
// the right): a needle each, the gear under the rev needle and the speed under the speed needle.
constexpr float kDialHeight = kDashboardDialHeight, kDialFront = kDashboardDialFront;
// The three Display_Speed digits are also listed by name in kDashboardInstrumentRenderers, so a
// change here needs the same change there.
constexpr int kSpeedDigits = 3;
// The dials sit 0.08 either side of a point on the car's left, at 0.225 of the body's width from
// the middle. For a body 2 wide that point is x = -0.45, the rev counter is at -0.53 and the
// speedometer at -0.37.
float DialX(const CarSpec& car, bool speed) { return -car.tuning.bodySize.x * 0.9f * 0.25f + (speed ? 0.08f : -0.08f); }

// Paths below the dashboard of what DashboardInstrumentsJson draws. CarTemplateJson puts them in
// the close detail level, so that the instruments go away together with the dashboard; a drawn
// part added there has to be added here too.
const char* const kDashboardInstrumentRenderers[] = {"Needle_Rpm/Pointer",    "Needle_Speed/Pointer",
                                                     "Display_Gear/Digit_1",  "Display_Speed/Digit_1",
                                                     "Display_Speed/Digit_2", "Display_Speed/Digit_3"};

// Returns the dashboard's children, placed in the dashboard's own space. Their names are used
// again as paths in DashboardBehaviourJson and kDashboardInstrumentRenderers, so the three places
// must be changed together.
Json DashboardInstrumentsJson(const CarSpec& car) {
  // The pointer is 0.032 tall and raised by half of that, 0.016, which puts its lower end on the
  // pivot. Without the raise it would spin about its middle like a propeller.
  auto needle = [&](const char* name, bool speed) {
    // The pivot turns; the pointer stands up from it.
    Json pointer =
        At(Obj("Pointer", Json::array({InlineRenderer(Color(0.85f, 0.1f, 0.05f), Vector3(0.003f, 0.032f, 0.002f))})),
           Vector3(0, 0.016f, 0));
    // The pivot is 0.003 nearer the driver than the dial's front. The pointer is 0.002 thick, so
    // it reaches from 0.002 to 0.004 off the face and never shares a plane with it.
    return At(Obj(name, Json::array(), Json::array({pointer})),
              Vector3(DialX(car, speed), kDialHeight, kDialFront - 0.003f));
  };
  auto display = [&](const char* name, bool speed, int count) {
    // References are written from the car's root, not from the object that holds them, so this
    // path has to spell out the same nesting that CarTemplateJson builds: car, Interior,
    // Dashboard, then this display.
    const std::string root = car.id + "/Interior/Dashboard/" + name;
    Json digits = Json::array(), refs = Json::array();
    const float pitch = 0.02f;
    for (int i = 0; i < count; ++i) {
      std::string digit = "Digit_";
      // One character is appended, so names run from Digit_1 to Digit_9 and a display can have
      // nine digits at most.
      digit += static_cast<char>('1' + i);
      // Subtracting half of count - 1 centres the row on the display. Three digits sit at -0.02, 0
      // and 0.02; a single digit sits at 0.
      digits.push_back(At(Obj(digit, Json::array({InlineRenderer(Color(0.05f, 0.05f, 0.05f))})),
                          Vector3(pitch * (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f), 0, 0)));
      // Kept in the order the digits are laid out, from left to right, so the component can tell a
      // digit's place by its index.
      refs.push_back(Json::object({{"$ref", root + "/" + digit}}));
    }
    // The text and the digits component share this object, and "text" points back at the object
    // itself. The dashboard behaviour writes to the text by the same path, and the digit boxes
    // stand for it in the scene.
    Json components = Json::array(
        {Json::object({{"$type", "Engine.UI.Text"}}), Json::object({{"$type", "Vehicle.Dashboard.DashboardDigits"},
                                                                    {"text", Json::object({{"$ref", root}})},
                                                                    {"digits", refs}})});
    // Placed 0.025 below the needle's pivot on the same dial, and 0.001 closer to the driver than
    // the needle.
    return At(Obj(name, components, digits), Vector3(DialX(car, speed), kDialHeight - 0.025f, kDialFront - 0.004f));
  };
  return Json::array({needle("Needle_Rpm", false), needle("Needle_Speed", true), display("Display_Gear", false, 1),
                      display("Display_Speed", true, kSpeedDigits)});
}

// The needles sweep from the lower left up over the top to the lower right.
Json DashboardBehaviourJson(const CarSpec& car) {
  auto ref = [&](const std::string& path) { return Json::object({{"$ref", car.id + "/Interior/Dashboard/" + path}}); };
  // Both kinds of display use the same numbering for what they show: 0 goes with speed, 1 with the
  // revs and 2 with the gear, as the pairs further down have it.
  auto analog = [&](int type, const char* needle) {
    // The sweep covers 240 degrees, and its middle is angle 0, the upright pose in which the
    // pointer is built.
    return Json::object(
        {{"displayType", type}, {"analogNeedle", ref(needle)}, {"minAngle", 120.0}, {"maxAngle", -120.0}});
  };
  auto digital = [&](int type, const char* label) {
    return Json::object({{"displayType", type}, {"digitalText", ref(label)}, {"valueSuffix", ""}});
  };
  Json component =
      Json::object({{"$type", "Vehicle.Dashboard.VehicleDashboardBehaviour"},
                    {"analogDisplays", Json::array({analog(1, "Needle_Rpm"), analog(0, "Needle_Speed")})},
                    {"digitalDisplays", Json::array({digital(2, "Display_Gear"), digital(0, "Display_Speed")})}});
  return Obj("VehicleDashboardBehaviour", Json::array({component}));
}

// The behaviours every car carries; the race adds the scoring behaviour to the player's car.
Json CarBehavioursJson(const CarSpec& car) {
  // The object takes the short type name, while the component's type gets the
  // "Vehicle.Behaviours." prefix. The given fields are then copied in beside "$type". The
  // dashboard behaviour belongs to another namespace, so it is built by its own function.
  auto behaviour = [](const char* type, const Json& fields = Json::object()) {
    Json component = Json::object({{"$type", std::string("Vehicle.Behaviours.") + type}});
    for (const auto& [key, value] : fields.items()) component[key] = value;
    return Obj(type, Json::array({component}));
  };
  const std::string root = car.id;
  auto ref = [&](const std::string& path) { return Json::object({{"$ref", root + "/" + path}}); };
  // The paint copy goes on the body of every level.
  Json pickers = Json::array();
  // Each detail level has a separate body renderer, so a level missing here would keep its old
  // paint when the car changes level. Index 0 is the one material that ModelRenderer writes.
  for (const char* body : {"Body", "Body_LOD1", "Body_LOD2"})
    pickers.push_back(Json::object({{"renderer", ref(body)}, {"materialIndex", 0}}));
  // The bodies by level, for the presets that do not use the car's own group.
  auto bodies = [&] {
    // A key is a detail level and may occur more than once, since one level can hold several
    // renderers; the driver's bones are added under key 0 in this way. Each call returns a new
    // object, so adding to one copy leaves the others alone.
    return Json::object({{"lods", Json::array({Json::object({{"key", 0}, {"value", ref("Body")}}),
                                               Json::object({{"key", 1}, {"value", ref("Body_LOD1")}}),
                                               Json::object({{"key", 2}, {"value", ref("Body_LOD2")}})})}});
  };
  // The garage and the cockpit show the finest body; the chase view the car's group; a computer
  // driver's car a group of its own that starts one level coarser.
  auto single = [&] {
    // Shows level 0 alone, under the LOD_Single object. That empty object is created in
    // CarTemplateJson at the body's centre, and the reference depends on its name.
    return Json::object({{"_useMainLodGroup", false},
                         {"properties", Json::array({Json::object({{"lodParent", ref("LOD_Single")},
                                                                   {"definition", bodies()},
                                                                   {"showSingleLodObject", true},
                                                                   {"activeLod", 0}})})}});
  };
  // A computer driver's car starts one level coarser, so its driver figure, listed at the close
  // level, is never drawn: from the chase view it hides behind the glass anyway.
  Json aiBodies = bodies();
  // The bones' paths come from DriverBonePath, which has to match the nesting that DriverBoneJson
  // produces from the same bone list.
  for (const DriverBone& b : DriverBones())
    aiBodies["lods"].push_back(Json::object({{"key", 0}, {"value", ref("Driver/" + DriverBonePath(b.name))}}));
  // A dictionary written as two parallel arrays: the value at an index belongs to the key at that
  // index. Adding a preset means adding to both at the same place, four entries each at present.
  Json presets = Json::object(
      {{"keyData", Json::array({0, 1, 2, 3})},  // Garage, cockpit, chase view, computer driver
       {"valueData",
        Json::array({single(), single(), Json::object({{"_useMainLodGroup", true}, {"properties", Json::array()}}),
                     Json::object({{"_useMainLodGroup", false},
                                   {"properties", Json::array({Json::object({{"lodParent", ref("LOD_AI")},
                                                                             {"definition", aiBodies},
                                                                             {"showSingleLodObject", false},
                                                                             {"activeLod", 1}})})}})})}});
  // The main group reference is the car's root because CarTemplateJson puts the LODGroup component
  // there. The entries are siblings under "Behaviours", each an object of its own.
  return Json::array(
      {behaviour("VehicleInitializerBehaviour", Json::object({{"_vehicleConfig", car.id}})),
       behaviour("VehiclePathBehaviour"), behaviour("VehicleCrashBehaviour"), behaviour("VehicleCollisionBehaviour"),
       behaviour("FlipOverBehaviour"), behaviour("VehicleParticleBehaviour"),
       behaviour("VehicleRendererBehaviour", Json::object({{"bodyMaterialPickers", pickers}})),
       behaviour("VehicleLODBehaviour",
                 Json::object({{"_mainLodGroup", Json::object({{"$ref", root}})}, {"_presets", presets}})),
       DashboardBehaviourJson(car)});
}

}  // namespace

// The race's touch controls: the arrow, throttle and brake buttons, the layout sources the
// schemes move the arrows and the brake to, the gas-and-brake pad, the swerve slider, the tilt
// reader, and the keyboard as their source in a window.
Json TouchControlsJson() {
  // Returns a fresh tree on each call. BuildGameContent writes it as a prefab, and SceneJson puts
  // a copy into the Game scene and switches that copy off. References start at "TouchControls" in
  // both, so the root must keep this name.
  auto v2 = [](float x, float y) { return Json::object({{"x", F(x)}, {"y", F(y)}}); };
  // With both anchors at one point, the last argument is the control's size. With anchors (0, 0)
  // and (1, 1) and a zero size the control fills its parent, which is how the labels, fills and
  // group objects are laid out.
  auto rect = [&](Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
    return Json::object({{"$type", "Engine.UI.RectTransform"},
                         {"_anchorMin", v2(anchorMin.x, anchorMin.y)},
                         {"_anchorMax", v2(anchorMax.x, anchorMax.y)},
                         {"_anchoredPosition", v2(pos.x, pos.y)},
                         {"_sizeDelta", v2(size.x, size.y)}});
  };
  // Transparency doesn't decide who gets a press; the raycast flag does. The swerve slider and the
  // screen-wide brake have alpha 0 and still take touches, whereas the handles and arrows are
  // visible and pass false so as not to catch them.
  auto image = [](const Color& c, bool raycast = true) {
    return Json::object({{"$type", "Engine.UI.Image"}, {"_color", Col(c)}, {"_raycastTarget", raycast}});
  };
  // An empty path means the root object itself. The special case avoids a trailing slash after
  // "TouchControls".
  auto ref = [](const std::string& path) {
    return Json::object({{"$ref", path.empty() ? std::string("TouchControls") : "TouchControls/" + path}});
  };
  const Vector2 bottomLeft(0, 0), bottomRight(1, 0), middleLeft(0, 0.5f), middleRight(1, 0.5f);
  const Vector2 buttonSize(180, 180);
  const Color button(1, 1, 1, 0.35f);
  // Each kit button is pressed by the fingers on it.
  auto pressable = [] {
    return std::vector<Json>{Json::object({{"$type", "Engine.VehicleKit.MobileInputButton"}}),
                             Json::object({{"$type", "Vehicle.Input.TouchControlButton"}})};
  };
  // The one anchor is used for both corners, so the button keeps its size on any screen shape and
  // stays near its corner or edge. Without a label the button has no children, and the font size
  // is not used.
  auto buttonObj = [&](const char* name, Vector2 anchor, Vector2 pos, Vector2 size, const Color& color,
                       const char* label = nullptr, int fontSize = 0) {
    // The rectangle must stay first: the screen-wide brake below is made by changing components[0]
    // of a finished button.
    Json components = Json::array({rect(anchor, anchor, pos, size), image(color)});
    for (auto& c : pressable()) components.push_back(std::move(c));
    Json children = Json::array();
    // What the button does, written on it; the text lets the press through to the button.
    if (label)
      children.push_back(Obj("Label", Json::array({rect({0, 0}, {1, 1}, {0, 0}, {0, 0}),
                                                   Json::object({{"$type", "Engine.UI.Text"},
                                                                 {"_text", label},
                                                                 {"_font", "DejaVuSans-Bold"},
                                                                 {"_fontSize", fontSize},
                                                                 {"_alignment", 4},
                                                                 {"_color", Col(Color(1, 1, 1, 0.9f))}})})));
    return Obj(name, components, children);
  };
  // A layout source holds a rectangle and nothing else, so it draws nothing and takes no presses.
  // It exists to be copied from when a scheme moves a button.
  auto layout = [&](const char* name, Vector2 anchor, Vector2 pos) {
    return Obj(name, Json::array({rect(anchor, anchor, pos, buttonSize)}));
  };
  // The bottom row has its buttons 220 apart, at x = 150, 370 and 590; at 180 wide that leaves 40
  // between neighbours. Positions on the right are negative because they are measured from the
  // right-hand corner.
  Json buttons = Json::array({buttonObj("Button_SteerLeft", bottomLeft, {150, 150}, buttonSize, button, "\u25C0", 80),
                              buttonObj("Button_SteerRight", bottomLeft, {370, 150}, buttonSize, button, "\u25B6", 80),
                              buttonObj("Button_Throttle", bottomRight, {-150, 150}, buttonSize, button, "GAS", 48),
                              buttonObj("Button_Brake", bottomLeft, {590, 150}, buttonSize, button, "BRAKE", 40)});
  // The screen-wide brake lies under every other control, so the arrows and the throttle on it
  // still take their own presses.
  Json fullScreenBrake = buttonObj("Button_FullScreenBrake", {0, 0}, {0, 0}, {0, 0}, Color(1, 1, 1, 0));
  // buttonObj gave both corners the anchor (0, 0) and the size zero. Moving the upper corner to
  // (1, 1) stretches the button over the whole parent.
  fullScreenBrake["components"][0]["_anchorMax"] = v2(1, 1);
  // Some places repeat a button's starting position: LeftLeftBottom and RightLeftBottom the two
  // arrows, RightRightBottom the throttle and BrakeLeft the brake. Move such a button and its
  // layout source together, or it will jump when a scheme puts it back in its usual place.
  Json layouts = Json::array(
      {layout("Position_LeftLeftBottom", bottomLeft, {150, 150}), layout("Position_LeftLeftMid", middleLeft, {150, 0}),
       layout("Position_RightLeftBottom", bottomLeft, {370, 150}),
       layout("Position_RightRightMid", middleRight, {-150, 0}),
       layout("Position_RightRightBottom", bottomRight, {-150, 150}),
       layout("Position_BrakeLeft", bottomLeft, {590, 150}), layout("Position_BrakeRight", bottomRight, {-370, 150})});
  Json gasArrows = Json::array(), gasArrowRefs = Json::array();
  // The arrows hang from the pad's top edge, at 40, 90, 140, 190 and 240 below it, so GasArrow1 is
  // the topmost. The reference list is filled in the same loop and keeps that order.
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Image_GasArrow" + std::to_string(i + 1);
    gasArrows.push_back(Obj(name, Json::array({rect({0.5f, 1}, {0.5f, 1}, {0, -40.0f - 50.0f * i}, {120, 30}),
                                               image(Color(0.3f, 1, 0.3f, 0.03f), false)})));
    gasArrowRefs.push_back(ref("GasBrakePad/GasArrows/" + name));
  }
  Json brakeArrows = Json::array(), brakeArrowRefs = Json::array();
  // These count up from the pad's bottom edge instead, at 30 and 70, so BrakeArrow1 is the lowest.
  for (int i = 0; i < 2; ++i) {
    const std::string name = "Image_BrakeArrow" + std::to_string(i + 1);
    brakeArrows.push_back(Obj(name, Json::array({rect({0.5f, 0}, {0.5f, 0}, {0, 30.0f + 40.0f * i}, {120, 30}),
                                                 image(Color(1, 0.3f, 0.3f, 0.03f), false)})));
    brakeArrowRefs.push_back(ref("GasBrakePad/BrakeArrows/" + name));
  }
  // The controller sits on the pad and is handed its own rectangle, the two fill pictures and both
  // arrow lists. The fills start at an amount of 0, and they come before the arrows among the
  // children so that the arrows lie on top of them.
  Json pad =
      Obj("GasBrakePad",
          Json::array({rect(bottomRight, bottomRight, {-150, 420}, {180, 600}), image(Color(1, 1, 1, 0.2f)),
                       Json::object({{"$type", "Vehicle.Input.GasBrakeController"},
                                     {"gasImage", ref("GasBrakePad/Image_GasFill")},
                                     {"brakeImage", ref("GasBrakePad/Image_BrakeFill")},
                                     {"_rectTransform", ref("GasBrakePad")},
                                     {"_gasArrowImageList", gasArrowRefs},
                                     {"_brakeArrowImageList", brakeArrowRefs}})}),
          Json::array({Obj("Image_GasFill", Json::array({rect({0, 0}, {1, 1}, {0, 0}, {0, 0}),
                                                         Json::object({{"$type", "Engine.UI.Image"},
                                                                       {"_color", Col(Color(0.3f, 1, 0.3f, 0.4f))},
                                                                       {"_raycastTarget", false},
                                                                       {"_type", 1},
                                                                       {"_fillAmount", 0.0}})})),
                       Obj("Image_BrakeFill", Json::array({rect({0, 0}, {1, 1}, {0, 0}, {0, 0}),
                                                           Json::object({{"$type", "Engine.UI.Image"},
                                                                         {"_color", Col(Color(1, 0.3f, 0.3f, 0.4f))},
                                                                         {"_raycastTarget", false},
                                                                         {"_type", 1},
                                                                         {"_fillAmount", 0.0}})})),
                       Obj("GasArrows", Json::array({rect({0, 0}, {1, 1}, {0, 0}, {0, 0})}), gasArrows),
                       Obj("BrakeArrows", Json::array({rect({0, 0}, {1, 1}, {0, 0}, {0, 0})}), brakeArrows)}));
  // The slider's own rectangle is the lower half of the screen, invisible but open to touches. The
  // track and both handles below it are pictures with raycasting off, so a press on them still
  // reaches the slider. The rotating handle is referenced twice, once as the part to turn and once
  // for its picture.
  Json swerve = Obj(
      "SwerveSlider",
      Json::array({rect({0, 0}, {1, 0.5f}, {0, 0}, {0, 0}), image(Color(1, 1, 1, 0)),
                   Json::object({{"$type", "Vehicle.Input.SwerveSlider"},
                                 {"handle", ref("SwerveSlider/SliderArea/Handle")},
                                 {"rotatingHandle", ref("SwerveSlider/SliderArea/RotatingHandle")},
                                 {"sliderArea", ref("SwerveSlider/SliderArea")},
                                 {"rotatingHandleImage", ref("SwerveSlider/SliderArea/RotatingHandle")}})}),
      // Anchored at the centre, where a local point of the slider's area starts,
      // so a press puts the track right under the finger.
      Json::array(
          {Obj("SliderArea",
               Json::array({rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 120}), image(Color(1, 1, 1, 0.2f), false)}),
               Json::array({Obj("Handle", Json::array({rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110}),
                                                       image(Color(1, 1, 1, 0.5f), false)})),
                            Obj("RotatingHandle", Json::array({rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 160}, {140, 140}),
                                                               image(Color(1, 1, 1, 0.6f), false)}))}))}));
  // The order of the children decides what lies on top, later over earlier. The swerve slider
  // covers the lower half of the screen, so it has to come before the buttons, which stand in that
  // same area.
  Json children =
      Json::array({Obj("Layout", Json::array({rect({0, 0}, {1, 1}, {0, 0}, {0, 0})}), layouts), fullScreenBrake, swerve,
                   pad, Obj("Gyro", Json::array({Json::object({{"$type", "Vehicle.Input.GyroCarController"}})}))});
  for (auto& b : buttons) children.push_back(b);
  // In the position names the first word is the steering button and the rest is the place:
  // RightLeftBottom is the right arrow in the left bottom corner, and LeftLeftMid the left arrow
  // halfway up the left side. The ordinary brake is given twice, as the current brake button and
  // as the one to return to from the screen-wide brake.
  Json provider = Json::object({{"$type", "Vehicle.Input.MobileVehicleInputProviderForPrototype"},
                                {"steerLeftButton", ref("Button_SteerLeft")},
                                {"steerRightButton", ref("Button_SteerRight")},
                                {"throttleButton", ref("Button_Throttle")},
                                {"brakeButton", ref("Button_Brake")},
                                {"_normalBrakeButton", ref("Button_Brake")},
                                {"_fullScreenBrakeButton", ref("Button_FullScreenBrake")},
                                {"_rightButtonPositionLeftBottom", ref("Layout/Position_RightLeftBottom")},
                                {"_rightButtonPositionRightMid", ref("Layout/Position_RightRightMid")},
                                {"_leftButtonPositionLeftBottom", ref("Layout/Position_LeftLeftBottom")},
                                {"_leftButtonPositionLeftMid", ref("Layout/Position_LeftLeftMid")},
                                {"_brakeButtonPositionLeft", ref("Layout/Position_BrakeLeft")},
                                {"_brakeButtonPositionRight", ref("Layout/Position_BrakeRight")},
                                {"_rightButtonPositionRightBottom", ref("Layout/Position_RightRightBottom")},
                                {"_gasAndBrakeSlider", ref("GasBrakePad")},
                                {"steeringSwerveSlider", ref("SwerveSlider")},
                                {"gyroCarController", ref("Gyro")}});
  // Laid out for 1920x1080 and scaled to the screen as the game's other canvases are.
  Json scaler = Json::object({{"$type", "Engine.UI.CanvasScaler"},
                              {"_uiScaleMode", 1},
                              {"_referenceResolution", v2(1920, 1080)},
                              {"_matchWidthOrHeight", 0.5}});
  // The provider is a component of this root, so the keyboard component reaches it with the empty
  // path.
  return Obj("TouchControls",
             Json::array({rect({0, 0}, {1, 1}, {0, 0}, {0, 0}), Json::object({{"$type", "Engine.UI.Canvas"}}), scaler,
                          provider,
                          Json::object({{"$type", "Vehicle.Input.KeyboardVehicleControls"}, {"provider", ref("")}})}),
             children);
}

namespace {

// Overtake, crash and speed scoring: traffic on its layer, a three-second combo window.
// The crash effects the cars take from the shared pool: sparks at a side hit, sparks and a puff
// at a hit along the car, a stream of sparks while a car scrapes along a wall.
Json ParticleEffectPoolJson() {
  auto colour = [](float r, float g, float b, float a) {
    return Json::object({{"r", r}, {"g", g}, {"b", b}, {"a", a}});
  };
  // Two ways of giving off sparks share one look. A hit passes a burst and a rate of 0, so its
  // sparks come at once and end; the scrape passes a burst of 0 and a steady rate, and loops. With
  // 60 a second living 0.55 seconds, about 33 sparks are alive at a time, well under the limit of
  // 80, as are the bursts of 40 and 60.
  auto sparks = [&](int burst, float rate, bool looping) {
    return Json::object({{"maxParticles", 80},
                         {"duration", 0.8},
                         {"looping", looping},
                         {"rate", rate},
                         {"burst", burst},
                         {"lifetime", 0.55},
                         {"speed", 6.0},
                         {"spread", 60.0},
                         {"gravity", 9.81},
                         {"startSize", 0.16},
                         {"endSize", 0.05},
                         {"startColor", colour(1.0f, 0.85f, 0.3f, 1.0f)},
                         {"endColor", colour(1.0f, 0.35f, 0.05f, 0.2f)}});
  };
  return Json::object({{"$type", "Foundation.Pooling.ParticleEffectPool"},
                       {"_vehicleHitParticle", sparks(40, 0, false)},
                       {"_vehicleHitParticleFront", sparks(60, 0, false)},
                       {"_frictionParticle", sparks(0, 60, true)}});
}

// The mask has one bit per layer: 1u << 10 is 1024, which selects layer 10 and no other. A layer
// number written here without the shift would select the wrong layers.
Json GameplayDynamicsSettingsJson() {
  return Json::object({{"$type", "Vehicle.Behaviours.GameplayDynamicsSettings"},
                       {"trafficLayerMask", 1u << 10},
                       {"chainOvertakeResetDuration", 3.0}});
}

// The bone and the bones below it, each drawn with its own block. A hand also carries the
// targets its digits reach for, which the driver places when it starts and which move with it.
Json DriverBoneJson(std::size_t index) {
  // Each call finds the children by scanning the whole list for bones whose parent is this index,
  // then calls itself for them. Bones not reachable from the starting index are left out, and a
  // loop in the parent indices would never end.
  const auto& bones = DriverBones();
  const DriverBone& b = bones[index];
  Json children = Json::array();
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].parent == static_cast<int>(index)) children.push_back(DriverBoneJson(i));
  // The targets are named after the digits, which gives the ".../FingerTargets/<digit>" paths that
  // DriverJson refers to. They get no position here and so start at the hand's origin.
  if (b.name == "HandLeft" || b.name == "HandRight") {
    Json targets = Json::array();
    for (const char* digit : DriverDigits()) targets.push_back(Obj(digit));
    children.push_back(Obj("FingerTargets", Json::array(), targets));
  }
  // The bone list stores positions relative to the parent bone, which fits because each bone is
  // nested in its parent.
  return At(Obj(b.name, Json::array({ModelRenderer(DriverModelPath(b.model))}), children), b.localPosition);
}

// The driver figure: its bones, the free targets its hands and feet reach for and the elbow
// hints, the limb solvers and the driver that moves the targets with the car.
Json DriverJson(const CarSpec& car) {
  // References to the driver's parts, with the empty path meaning the driver object, where the
  // solver and driver components sit.
  auto ref = [&](const std::string& path) {
    return Json::object({{"$ref", car.id + "/Driver" + (path.empty() ? "" : "/" + path)}});
  };
  auto bone = [&](const char* name) { return ref(DriverBonePath(name)); };
  Json targets = Json::array();
  for (const char* side : {"Left", "Right"}) {
    // Left is negative x. The sign pushes each elbow hint away from the body.
    const float out = std::string(side) == "Left" ? -0.15f : 0.15f;
    // Hand and foot targets start exactly where those bones rest, so solving the limbs before
    // anything has moved a target keeps the seated pose. The "Targets" object has no position of
    // its own, so positions in the driver's space can be used as they are.
    targets.push_back(At(Obj(std::string(side) + "Hand"), DriverBonePosition(std::string("Hand") + side)));
    // The hint lies 0.15 outwards, 0.1 below and 0.1 behind the resting elbow. That offset tells
    // the solver which way to bend the arm; with a hint on the line from shoulder to hand the
    // direction would be undecided.
    targets.push_back(At(Obj(std::string(side) + "Elbow"),
                         DriverBonePosition(std::string("Elbow") + side) + Vector3(out, -0.1f, -0.1f)));
    targets.push_back(At(Obj(std::string(side) + "Foot"), DriverBonePosition(std::string("Foot") + side)));
  }
  auto arm = [&](const std::string& side) {
    // The chain runs from the body outwards: bone1 is the shoulder, bone2 the elbow and bone3 the
    // hand that is brought to the target. The legs follow the same order, but have no bend goal.
    return Json::object({{"root", ref("")},
                         {"target", ref("Targets/" + side + "Hand")},
                         {"bone1", bone(("Shoulder" + side).c_str())},
                         {"bone2", bone(("Elbow" + side).c_str())},
                         {"bone3", bone(("Hand" + side).c_str())},
                         {"bendGoal", ref("Targets/" + side + "Elbow")}});
  };
  auto leg = [&](const std::string& side) {
    return Json::object({{"root", ref("")},
                         {"target", ref("Targets/" + side + "Foot")},
                         {"bone1", bone(("Thigh" + side).c_str())},
                         {"bone2", bone(("Knee" + side).c_str())},
                         {"bone3", bone(("Foot" + side).c_str())}});
  };
  // Each digit's chain hangs off its hand, which its target is placed relative to.
  auto fingers = [&](const std::string& side) {
    const std::string hand = DriverBonePath("Hand" + side);
    Json list = Json::array();
    for (const char* digit : DriverDigits()) {
      // The root here is the hand, unlike the arms and legs, whose root is the driver. The target
      // is a child of the same hand, so a grip stays valid when the arm solver moves the hand.
      list.push_back(Json::object({{"root", ref(hand)},
                                   {"target", ref(hand + "/FingerTargets/" + digit)},
                                   {"bone1", ref(DriverBonePath(DriverDigitBone(digit, side, 1)))},
                                   {"bone2", ref(DriverBonePath(DriverDigitBone(digit, side, 2)))},
                                   {"bone3", ref(DriverBonePath(DriverDigitBone(digit, side, 3)))}}));
    }
    return list;
  };
  // The digits are solved every frame after the arms: their targets are placed only once the
  // driver has found its car, which may be after the character started.
  Json components = Json::array({Json::object({{"$type", "Vehicle.IK.HumanoidCharacterIK"},
                                               {"leftArmIK", arm("Left")},
                                               {"rightArmIK", arm("Right")},
                                               {"leftLeftIK", leg("Left")},
                                               {"rightLegIK", leg("Right")},
                                               {"leftFingers", fingers("Left")},
                                               {"rightFingers", fingers("Right")},
                                               {"updateFingers", true}}),
                                 Json::object({{"$type", "Vehicle.IK.DriverCharacter"},
                                               {"ik", Json::object({{"$ref", car.id + "/Driver"}})},
                                               {"vehicleController", Json::object({{"$ref", car.id}})}})});
  // Index 0 must be the hips, the figure's root bone, since the recursion takes in only what hangs
  // below the bone it starts from.
  Json children = Json::array({DriverBoneJson(0), Obj("Targets", Json::array(), targets)});
  // The seat position is also given to the empty DriverPose object in CarTemplateJson.
  return At(Obj("Driver", components, children), DriverSeatPosition(car));
}

Json CarTemplateJson(const CarSpec& car) {
  const auto& t = car.tuning;
  // Height of the body's top above the car's origin. A body centred at 0.6 and 1.2 tall has its
  // roof at 1.2. The cameras outside the cockpit are placed from it.
  const float roof = t.bodyCenter.y + t.bodySize.y * 0.5f;
  Json components = Json::array();
  components.push_back({{"$type", "Engine.Physics.Rigidbody"},
                        {"_mass", F(t.mass)},
                        {"_angularDrag", F(t.angularDrag)},
                        {"_interpolation", 1},
                        {"_centerOfMass", V3(t.centerOfMass)}});
  components.push_back(
      {{"$type", "Engine.Physics.BoxCollider"}, {"_center", V3(t.bodyCenter)}, {"_size", V3(t.bodySize)}});
  // The tuning is named by address, so the template holds no copy of it beyond the values written
  // into the other components here, such as the mass and the collider's size.
  components.push_back({{"$type", "Engine.VehicleKit.VehicleController"},
                        {"_tuningAddress", CarTuningAddress(car.id)},
                        {"_steeringWheel", Json::object({{"$ref", car.id + "/Interior/SteeringWheel"}})}});
  components.push_back({{"$type", "Engine.Audio.AudioSource"}, {"_playOnAwake", false}, {"_spatialBlend", 1.0}});
  components.push_back({{"$type", "Vehicle.Behaviours.VehicleBehaviourController"}});

  // The three bodies share one position and colour, so the car neither shifts nor changes paint
  // when it passes from one level to the next.
  Json body = At(Obj("Body", Json::array({ModelRenderer(CarModelPath(car.id, "Body", 0), car.color)})), t.bodyCenter);
  Json body1 =
      At(Obj("Body_LOD1", Json::array({ModelRenderer(CarModelPath(car.id, "Body", 1), car.color)})), t.bodyCenter);
  Json body2 =
      At(Obj("Body_LOD2", Json::array({ModelRenderer(CarModelPath(car.id, "Body", 2), car.color)})), t.bodyCenter);
  // Close: the detailed body, its wheels and cockpit; farther: the plainer body and the wheels;
  // far: the plainest body alone. Shares of the screen's height.
  {
    auto ref = [&](const std::string& path) { return Json::object({{"$ref", car.id + "/" + path}}); };
    Json wheelRefs = Json::array();
    for (const char* w : {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"})
      wheelRefs.push_back(ref(std::string("Wheels/") + w));
    Json close = Json::array({ref("Body"), ref("Interior/SteeringWheel"), ref("Interior/Dashboard")});
    for (const char* part : kDashboardInstrumentRenderers)
      close.push_back(ref(std::string("Interior/Dashboard/") + part));
    // All bones are drawn in the close level alone, so the figure is gone as soon as the plainer
    // body takes over.
    for (const DriverBone& b : DriverBones()) close.push_back(ref("Driver/" + DriverBonePath(b.name)));
    Json middle = Json::array({ref("Body_LOD1")});
    // The comma joins two calls into the loop's single statement: each wheel goes into both lists.
    // The far level has no wheels.
    for (const auto& w : wheelRefs) close.push_back(w), middle.push_back(w);
    // On a screen 1080 lines high these shares are 216, 54 and 5.4 lines. The levels must stay
    // ordered from the largest share to the smallest, and their place in the array is the level
    // number the LOD presets use.
    components.push_back(
        {{"$type", "Engine.Render.LODGroup"},
         {"_lods", Json::array({Json::object({{"screenRelativeTransitionHeight", 0.2}, {"renderers", close}}),
                                Json::object({{"screenRelativeTransitionHeight", 0.05}, {"renderers", middle}}),
                                Json::object({{"screenRelativeTransitionHeight", 0.005},
                                              {"renderers", Json::array({ref("Body_LOD2")})}})})}});
  }
  const char* wheelNames[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  Json wheels = Json::array();
  // The names are given by index, so the tuning has to list its wheels front left, front right,
  // rear left, rear right. The bound of 4 is the length of the name array; further wheels in a
  // tuning would be left out.
  for (std::size_t i = 0; i < t.wheels.size() && i < 4; ++i) {
    Json w = At(Obj(wheelNames[i], Json::array({ModelRenderer(CarModelPath(car.id, "Wheel", 0))})), t.wheels[i].center);
    wheels.push_back(std::move(w));
  }
  // What the cockpit view shows: the wheel leans back towards the driver.
  Json steering = At(Obj("SteeringWheel", Json::array({ModelRenderer(CarModelPath(car.id, "SteeringWheel", 0))})),
                     SteeringWheelPosition(car));
  steering["rotation"] = Json::object({{"euler", Json::object({{"x", -22.0}, {"y", 0.0}, {"z", 0.0}})}});
  Json dashboard = At(Obj("Dashboard", Json::array({ModelRenderer(CarModelPath(car.id, "Dashboard", 0))}),
                          DashboardInstrumentsJson(car)),
                      DashboardPosition(car));
  // The interior has no position, so the steering wheel and the dashboard are placed directly in
  // the car's space.
  Json interior = Obj("Interior", Json::array(), Json::array({steering, dashboard}));
  // The outside and the cockpit engine sounds, one object each: the bridge switches them by
  // turning their objects on and off with the camera angle and the ignition.
  auto engineSound = [&](const char* name) {
    // Both sounds have the same settings and differ in name alone. The top of the rev range is the
    // car's own limiter, so the pitch range follows the tuning.
    return Obj(name, Json::array({Json::object({{"$type", "Engine.Audio.EngineSound"},
                                                {"_maxCarSpeed", 250.0},
                                                {"_maxEngineRpm", F(t.revLimiterRpm)},
                                                {"_simulatedGasPedal", false}})}));
  };
  Json cockpitSound = engineSound("EngineSound_Interior");
  // Just one of the two may be active at the start, or both would sound together until the bridge
  // makes its first switch.
  cockpitSound["active"] = false;
  Json engineSounds =
      Obj("EngineSounds", Json::array({Json::object({{"$type", "Vehicle.Behaviours.EngineSoundBridge"}})}),
          Json::array({engineSound("EngineSound_Exterior"), cockpitSound}));
  // A trigger just ahead of the bumper: what the car is about to hit.
  Json front =
      At(Obj("Collider_Front", Json::array({Json::object({{"$type", "Engine.Physics.BoxCollider"},
                                                          {"_isTrigger", true},
                                                          {"_size", V3(Vector3(t.bodySize.x, t.bodySize.y, 1.0f))}})})),
         Vector3(0, t.bodyCenter.y, t.bodySize.z * 0.5f + 0.5f));
  // Half the body's length, measured from the car's origin: the head lamps sit at +half and the
  // brake lamps at -half. Each lamp is 0.05 deep and centred there, so half of it shows outside
  // the body's box.
  const float half = t.bodySize.z * 0.5f;
  const Vector3 lamp(0.3f, 0.12f, 0.05f);
  // On a body 2 wide the lamps are centred at 0.7 to either side. Being 0.3 wide, they reach from
  // 0.55 to 0.85 and stay within the side at 1.0.
  const float side = t.bodySize.x * 0.35f;
  Json lights =
      Json::array({At(Obj("Light_HeadLeft", Json::array({AddressRenderer(MaterialAddress("HeadLight"), lamp)})),
                      Vector3(-side, t.bodyCenter.y, half)),
                   At(Obj("Light_HeadRight", Json::array({AddressRenderer(MaterialAddress("HeadLight"), lamp)})),
                      Vector3(side, t.bodyCenter.y, half)),
                   At(Obj("Light_BrakeLeft", Json::array({AddressRenderer(MaterialAddress("BrakeLight"), lamp)})),
                      Vector3(-side, t.bodyCenter.y, -half)),
                   At(Obj("Light_BrakeRight", Json::array({AddressRenderer(MaterialAddress("BrakeLight"), lamp)})),
                      Vector3(side, t.bodyCenter.y, -half))});
  // Camera distances scale with the car, measured from its origin and not from the bumper. A car
  // 4.4 long has the far camera at z = -6.16 and the close one at -4.4. The cockpit point depends
  // on the seat height instead, about where the driver's eyes would be.
  Json cameras = Json::array({At(Obj("Camera_Far"), Vector3(0, roof + 0.2f, -t.bodySize.z * 1.4f)),
                              At(Obj("Camera_Close"), Vector3(0, roof + 0.05f, -t.bodySize.z)),
                              At(Obj("Camera_Cockpit"), Vector3(-0.36f, car.seatHeight + 0.72f, -0.15f)),
                              At(Obj("Camera_Hood"), Vector3(0, roof + 0.05f, t.bodySize.z * 0.18f))});
  // LOD_Single and LOD_AI are empty parents that the presets in CarBehavioursJson refer to by
  // name. Both stand at the body's centre, like the bodies themselves.
  Json children = Json::array(
      {body, body1, body2, At(Obj("LOD_Single"), t.bodyCenter), At(Obj("LOD_AI"), t.bodyCenter),
       Obj("Wheels", Json::array(), wheels), interior, Obj("Colliders", Json::array(), Json::array({front})),
       Obj("Behaviours", Json::array(), CarBehavioursJson(car)), At(Obj("DriverPose"), DriverSeatPosition(car)),
       DriverJson(car), Obj("CameraPoints", Json::array(), cameras), Obj("Lights", Json::array(), lights),
       engineSounds});
  // The root must be named after the car's id, because all references inside the template begin
  // with it.
  Json root = Obj(car.id, components, children);
  root["layer"] = "PlayerVehicle";
  return root;
}

// The scenes by name; each holds the object where the core components will live.
const char* kScenes[] = {"Starter", "Game", "Garage"};
// SceneJson decides what to add by comparing these same names, so a name added to kScenes without
// a branch there gives a scene with the core object alone.
std::string SceneAddress(const std::string& name) { return "Scenes/" + name; }
std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }

// The start-up's persistent objects; the start-up components join them as they are built.
// The scope of the whole run and the pause checker come with the start scene (and with the
// built-in copy for a start elsewhere); the other scenes only carry their event system.
Json CoreComponentsJson(bool withStartup = true) {
  // The event system goes into each result, whatever the argument, since the scenes need it for
  // their controls.
  Json children = Json::array({Obj("EventSystem", Json::array({Json::object({{"$type", "Engine.UI.EventSystem"}})}))});
  if (withStartup) {
    children.push_back(
        Obj("MainLifetimeScope", Json::array({Json::object({{"$type", "Core.Startup.MainLifetimeScope"}})})));
    children.push_back(Obj("ApplicationPauseStatusChecker",
                           Json::array({Json::object({{"$type", "Core.Startup.ApplicationPauseStatusChecker"}})})));
  }
  return Obj("CoreComponents", Json::array(), children);
}

// Objects are added by scene name on top of the core object. The start-up parts are asked for in
// the start scene alone.
Json SceneJson(const std::string& name) {
  Json objects = Json::array({CoreComponentsJson(name == "Starter")});
  if (name == "Starter")
    objects.push_back(
        Obj("GameStarter", Json::array({Json::object({{"$type", "Core.Startup.GameStarterBehaviour"}})})));
  if (name == "Game") {
    // Compiles the renderer's shader variants under the menu's loading screen, which waits for it.
    objects.push_back(
        Obj("ShaderWarmUp", Json::array({Json::object({{"$type", "Services.Quality.ShaderWarmUpBehaviour"}})})));
    // The race's touch controls wait hidden under the menu; a level's map shows them.
    Json controls = TouchControlsJson();
    // Switches off this copy only; the prefab file comes from another call and stays active.
    controls["active"] = false;
    objects.push_back(controls);
    // A separate object that stays active and holds the reference, so there is something running
    // that can show the controls while they are switched off.
    objects.push_back(
        Obj("RaceInterface", Json::array({Json::object({{"$type", "Vehicle.Input.RaceTouchControls"},
                                                        {"controls", Json::object({{"$ref", "TouchControls"}})}})})));
  }
  if (name == "Garage") {
    // The collider is 0.1 thick and centred at -0.05, which puts its top exactly at height 0,
    // where the spawn point is.
    Json floor =
        Obj("GarageFloor", Json::array({Json::object({{"$type", "Engine.Physics.BoxCollider"},
                                                      {"_center", V3(Vector3(0, -0.05f, 0))},
                                                      {"_size", V3(Vector3(1, 0.1f, 1))}}),
                                        AddressRenderer(MaterialAddress("GarageFloor"), Vector3(1, 0.1f, 1))}));
    floor["layer"] = "Road";
    // Stretches the floor to 12 by 12 units. The height keeps a scale of 1, so the thickness and
    // the collider's offset stay as written.
    floor["scale"] = V3(Vector3(12, 1, 12));
    objects.push_back(floor);
    objects.push_back(Obj("VehicleSpawnPoint"));
    // Three-quarter view of the spot until the garage camera of the camera service takes over.
    Json camera = Obj("Main Camera", Json::array({Json::object({{"$type", "Engine.Camera.Camera"},
                                                                {"_lens", Json::object({{"fieldOfView", 45.0}})}}),
                                                  Json::object({{"$type", "Engine.Camera.CameraBrain"}}),
                                                  Json::object({{"$type", "Engine.Audio.AudioListener"}})}));
    camera["tag"] = "MainCamera";
    // The camera stands about 7.1 units from the origin across the floor. A yaw of -140 degrees
    // points it back along x and z at the spawn point, and 12 degrees down lowers the line of
    // sight by about 1.5 on the way, so it passes roughly 0.3 above the floor there.
    camera["position"] = V3(Vector3(4.5f, 1.8f, 5.5f));
    camera["rotation"] = Json::object({{"euler", V3(Vector3(12, -140, 0))}});
    objects.push_back(camera);
  }
  return Json::object({{"name", name}, {"objects", objects}});
}

// ---- Levels ----

struct LevelSpec {
  // Has to equal one of the names in kSeries: SeriesJson collects levels by comparing it, and a
  // level with any other name would be in no series. Levels fills these structs by position, so
  // the order of the fields matters.
  std::string series;
  std::string name;
  std::string displayName;
  int map = 0;  // index into DefaultMaps()
  // Chooses the case in RaceJson. The value 0 has no case and leaves the default finish at 2000
  // metres with no limits.
  int raceType = 0;
  // The three flags are independent of each other; Levels sets exactly one of them for each level,
  // and clears "sunny" by hand when it sets another.
  bool rainy = false;
  bool sunny = true;
  bool snowy = false;
};

std::string LevelAddress(const std::string& name) { return "Levels/" + name; }
std::string LevelPath(const std::string& name) { return "levels/" + name + ".json"; }
std::string SeriesAddress(const std::string& name) { return "RaceSeries/" + name; }
std::string SeriesPath(const std::string& name) { return "levels/series/" + name + ".json"; }

// Builds the full list anew on each call. The order within a series matters, because SeriesJson
// keeps it and the rewards count levels by it. The map indices in use are 0 and 1, so DefaultMaps
// has to return at least two maps.
std::vector<LevelSpec> Levels() {
  std::vector<LevelSpec> levels;
  levels.push_back({"Tutorial", "Tutorial_0", "Tutorial", 0, 8});
  const char* names[] = {"Beat The Clock", "Catch And Break", "Checkpoint Chase", "Risk It All", "Pace Keeper",
                         "Classic Race",   "Knockout",        "Free Drive",       "Time Score"};
  // k is the race type, so the names above must stay in race type order. For k = 4 this gives
  // Progression_3, "Risk It All", on map 1 and in the rain; k = 7 gives Progression_6, "Knockout",
  // on map 0, also in the rain.
  for (int k = 1; k <= 9; ++k) {
    LevelSpec l{"Progression", "Progression_" + std::to_string(k - 1), names[k - 1], (k - 1) % 2, k};
    l.rainy = k == 4 || k == 7;
    l.sunny = !l.rainy;
    levels.push_back(l);
  }
  levels.push_back({"Loop", "Loop_0", "Night Clock", 1, 1});
  levels.push_back({"Loop", "Loop_1", "Score Run", 0, 9});
  LevelSpec grand{"Loop", "Loop_2", "Grand Race", 1, 6};
  grand.snowy = true;  // the one snowy level: flakes and frost over the picture
  grand.sunny = false;
  levels.push_back(grand);
  return levels;
}

// A placed point on a lane of the main road.
Json Point(const traffic::roads::RoadData& road, int lane, int waypoint, const Vector3& scale = Vector3(0)) {
  const auto& points = road.lanes[static_cast<std::size_t>(lane)].laneWaypoints;
  // Stops at the last point but one, because the direction is taken towards the next point. On a
  // lane of 400 points a request for 500 becomes 398. The lane must have at least two points, and
  // callers must not pass a negative index.
  waypoint = std::min<int>(waypoint, static_cast<int>(points.size()) - 2);
  const Vector3 p = points[static_cast<std::size_t>(waypoint)];
  const Vector3 ahead = points[static_cast<std::size_t>(waypoint) + 1] - p;
  // The angle is measured from +z towards +x, hence x before z: a road running along +x gives 90
  // degrees. The factor turns radians into degrees.
  const float yaw = std::atan2(ahead.x, ahead.z) * 57.29578f;
  // The yaw is rounded to hundredths of a degree and the position, just below, to thousandths of a
  // unit, so tiny float differences seldom reach the written files.
  const engine::Quaternion q = engine::Quat::Euler(0, std::round(yaw * 100) / 100, 0);
  Json j = Json::object();
  j["position"] =
      V3(Vector3(std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000, std::round(p.z * 1000) / 1000));
  engine::serialization::WriteValue(j["rotation"], q);
  j["scale"] = V3(scale);
  j["laneIndex"] = lane;
  // Writes the index after the limit above, so it agrees with the position even where the request
  // ran past the lane's end.
  j["waypointIndex"] = waypoint;
  j["direction"] = static_cast<int>(road.lanes[static_cast<std::size_t>(lane)].direction);
  return j;
}

constexpr int kStartWaypoint = 30;  // inside every map's straight run-in
// Rounds down to a whole waypoint; with a step of 5 metres, 2204 metres would give 440. It holds
// because BuildGameContent builds the roads with the same kWaypointStep.
int WaypointsFor(double metres) { return static_cast<int>(metres / kWaypointStep); }

// Each case sets just the values its race type uses. The rest stay 0 and are still written, so a
// level's race data has the same fields for all types.
Json RaceJson(const LevelSpec& l, const traffic::roads::RoadData& road) {
  const Vector3 gate(12, 5, 1);
  Json race = Json::object();
  race["raceType"] = l.raceType;
  float timeLimit = 0, bonus = 0, speedTrap = 0, minSpeed = 0, score = 0, cooldown = 0;
  double finishMetres = 2000;
  Json checkpoints = Json::array();
  Json opponents = Json::array();
  switch (l.raceType) {
    case 1:
      timeLimit = 75;
      finishMetres = 2200;
      break;  // beat the clock
    case 2:
      timeLimit = 70;
      speedTrap = 140;
      finishMetres = 1800;
      break;  // catch and break
    case 3:   // checkpoint chase
      timeLimit = 30;
      finishMetres = 2400;
      // Gates at 600, 1200, 1800 and 2400 metres past the start waypoint. The spacing is repeated
      // as a number in "distanceBetweenCheckpoints" below and has to be changed there as well.
      for (int c = 1; c <= 4; ++c)
        checkpoints.push_back(Point(road, 1, kStartWaypoint + WaypointsFor(600.0 * c), gate));
      break;
    case 4:
      timeLimit = 40;
      bonus = 3;
      finishMetres = 2600;
      break;  // risk it all
    case 5:
      minSpeed = 80;
      cooldown = 5;
      finishMetres = 2000;
      break;  // pace keeper
    case 6:
    case 7:  // classic race and knockout: three opponents on the other lanes
      finishMetres = l.raceType == 6 ? 2500 : 3000;
      // A knockout drops the last car at each checkpoint: one checkpoint per opponent.
      if (l.raceType == 7)
        for (int c = 1; c <= 3; ++c)
          checkpoints.push_back(Point(road, 1, kStartWaypoint + WaypointsFor(900.0 * c), gate));
      // The opponents start on lanes 0, 1 and 0 at waypoints 36, 42 and 48, while the player
      // starts on lane 1 at waypoint 30. The middle one is thus straight ahead of the player, 12
      // waypoints on.
      for (int o = 0; o < 3; ++o) {
        Json opp = Json::object();
        opp["opponentStartPosition"] = Point(road, o % 2 == 0 ? 0 : 1, kStartWaypoint + 6 + 6 * o);
        // The remainder is taken before the addition, so the cars used are numbers 1, 2 and 3 of
        // DefaultCars and number 0 is never picked. That list needs at least four cars.
        opp["opponentVehicle"] = Json::object({{"vehicleId", DefaultCars()[static_cast<std::size_t>(1 + o % 3)].id}});
        // 180, 210 and 240: the further ahead an opponent starts, the stronger it is.
        opp["opponentPower"] = 180.0 + 30.0 * o;
        opp["vehicleAIData"] = kDefaultDriverGuid;  // content/ai/DefaultDriver.json
        opponents.push_back(opp);
      }
      break;
    case 8: finishMetres = 3000; break;  // free drive
    case 9:
      timeLimit = 90;
      score = 15000;
      finishMetres = 2800;
      break;  // time score
    default: break;
  }
  race["timeLimit"] = F(timeLimit);
  race["overtakeBonusSeconds"] = F(bonus);
  race["speedTrap"] = F(speedTrap);
  race["paceCooldown"] = F(cooldown);
  race["minimumSpeedLimit"] = F(minSpeed);
  // The finish is counted from the start waypoint, not from the road's beginning. On a road too
  // short for it, Point places it on the last usable waypoint, while "distanceFromStart" still
  // gives the full metres.
  race["finishLineTransformData"] = Point(road, 1, kStartWaypoint + WaypointsFor(finishMetres), gate);
  race["checkpoints"] = checkpoints;
  race["distanceFromStart"] = finishMetres;
  race["checkpointCount"] = static_cast<int>(checkpoints.size());
  // Must repeat the spacing used in the switch, 900 for a knockout and 600 for a checkpoint chase.
  // Races without checkpoints get 0.
  race["distanceBetweenCheckpoints"] = checkpoints.empty() ? 0.0 : (l.raceType == 7 ? 900.0 : 600.0);
  race["opponentSpawnPoints"] = opponents;
  race["minScoreTarget"] = F(score);
  return race;
}

// The layout and the roads must be those of l.map, as the traffic data is looked up by that index
// and the rest is taken from the arguments. The main road is dereferenced without a test, so it
// has to be set.
Json LevelJson(const LevelSpec& l, const MapLayout& layout, const MapRoads& roads) {
  Json j = Json::object();
  j["$type"] = "Core.Level.LevelData";
  j["name"] = l.name;
  j["levelName"] = l.name;
  j["displayName"] = l.displayName;
  j["map"] = Json::object({{"$type", "Core.Level.GameMapData"},
                           {"name", layout.name},
                           {"mapName", layout.displayName},
                           {"trafficSystemGameMapData", TrafficSystemMapJson(l.map)}});
  // The scene and the road data are referred to by GUID, whereas the map description above is
  // written out inside the level.
  j["levelScene"] = ContentGuid(MapSceneAddress(layout.name));
  j["roadDataField"] = Json::object({{"roadData", ContentGuid(RoadAddress(MainRoadName(layout)))}});
  // Lane 1 at the start waypoint, the same lane and the same zero point from which RaceJson counts
  // its gates and finish line.
  j["mainPlayerStartPosition"] = Point(*roads.mainRoad, 1, kStartWaypoint);
  j["raceData"] = RaceJson(l, *roads.mainRoad);
  j["weatherConditions"] = Json::object({{"rainy", l.rainy}, {"snowy", l.snowy}, {"sunny", l.sunny}});
  j["trafficSystemLevelData"] = TrafficSystemLevelJson(layout, roads, l.map);
  j["propertyOverriders"] = Json::object({{"overriders", Json::array()}});
  return j;
}

const char* kSeries[] = {"Tutorial", "Progression", "Loop"};  // series 0 is the tutorial series

// Goes through Levels in order and keeps the ones of this series, so their order there becomes
// their order in the game. A name that no level carries gives an empty list and no error.
Json SeriesJson(const std::string& series) {
  Json levels = Json::array();
  for (const LevelSpec& l : Levels())
    if (l.series == series) levels.push_back(ContentGuid(LevelAddress(l.name)));
  return Json::object(
      {{"$type", "Core.Level.RaceSeriesData"}, {"name", series}, {"seriesName", series}, {"levels", levels}});
}

Json SeriesContainerJson() {
  Json list = Json::array();
  for (const char* s : kSeries) list.push_back(ContentGuid(SeriesAddress(s)));
  Json j = Json::object();
  j["$type"] = "Core.Level.RaceSeriesDataContainer";
  j["_dataList"] = list;
  // Has to agree with LevelRewardsJson, whose keys for the loop begin one above it, at 63.
  j["loopStartLevelIndex"] = 62;
  j["loopRaceSeriesDataAsset"] = ContentGuid(SeriesAddress("Loop"));
  j["progressionRaceSeriesDataAsset"] = ContentGuid(SeriesAddress("Progression"));
  j["tutorialRaceSeriesDataAsset"] = ContentGuid(SeriesAddress("Tutorial"));
  return j;
}

// ---- Race props ----

// The objects the race modes place: a gate across the road with a trigger the race's checkpoint
// and finish-line components will watch.
struct PropSpec {
  const char* name;
  Color color;
};
// PropContainerJson asks for these three by name, so a renamed row needs the same change there, or
// the reference leads to no file.
const PropSpec kProps[] = {{"Checkpoint", Color(0.1f, 0.6f, 1.0f, 0.6f)},
                           {"FinishLine", Color(1, 1, 1, 0.8f)},
                           {"SpeedTrap", Color(1.0f, 0.45f, 0.05f, 0.7f)}};
std::string PropAddress(const std::string& name) { return "Props/" + name; }
std::string PropPath(const std::string& name) { return "props/" + name + ".json"; }

Json PropJson(const PropSpec& p) {
  // Centred at half its height of 5, the trigger reaches from the ground up to 5, and its width of
  // 16 is the distance between the posts.
  Json trigger = Json::object({{"$type", "Engine.Physics.BoxCollider"},
                               {"_isTrigger", true},
                               {"_center", V3(Vector3(0, 2.5f, 0))},
                               {"_size", V3(Vector3(16, 5, 1))}});
  // The banner is 0.6 tall and centred at 5.2, so it covers 4.9 to 5.5 and overlaps the tops of
  // the posts, which end at 5, leaving no gap. Its renderer is a unit box, and the scale gives the
  // size, as with the posts.
  Json banner = At(Obj("Banner", Json::array({InlineRenderer(p.color)})), Vector3(0, 5.2f, 0));
  banner["scale"] = V3(Vector3(16, 0.6f, 0.3f));
  Json left = At(Obj("Post_Left", Json::array({InlineRenderer(p.color)})), Vector3(-8, 2.5f, 0));
  left["scale"] = V3(Vector3(0.3f, 5, 0.3f));
  Json right = At(Obj("Post_Right", Json::array({InlineRenderer(p.color)})), Vector3(8, 2.5f, 0));
  right["scale"] = V3(Vector3(0.3f, 5, 0.3f));
  return Obj(p.name, Json::array({trigger}), Json::array({banner, left, right}));
}

Json PropContainerJson() {
  return Json::object({{"$type", "Core.Level.LevelPropReferenceContainer"},
                       {"checkpointReference", ContentGuid(PropAddress("Checkpoint"))},
                       {"finishLineReference", ContentGuid(PropAddress("FinishLine"))},
                       {"speedTrapReference", ContentGuid(PropAddress("SpeedTrap"))}});
}

// ---- Tutorials ----

Json Step(const std::string& id, const std::string& title, bool autoProceed, bool last = false) {
  // "last" marks the step that ends the whole tutorial, not just a checkpoint. The controller
  // choice leaves it false because a second checkpoint follows it.
  return Json::object({{"$type", "Tutorial.Data.TutorialStepData"},
                       {"stepId", id},
                       {"stepTitle", title},
                       {"isAutoProceed", autoProceed},
                       {"isLastStepForTutorial", last}});
}
// "lists" is an array of step arrays, and each is wrapped in an object of its own. An empty array
// is kept as an entry with no steps, so the entries after it don't move to another index.
Json Checkpoint(const std::string& id, const std::string& title, Json lists) {
  Json stepLists = Json::array();
  for (auto& steps : lists) stepLists.push_back(Json::object({{"steps", steps}}));
  return Json::object({{"$type", "Tutorial.Data.TutorialCheckpointData"},
                       {"checkpointId", id},
                       {"checkpointTitle", title},
                       {"isSaveablePoint", true},
                       {"stepDataList", stepLists}});
}
Json Tutorial(const std::string& id, Json checkpoints) {
  return Json::object(
      {{"$type", "Tutorial.Data.TutorialData"}, {"name", id}, {"tutorialId", id}, {"checkpoints", checkpoints}});
}

Json TutorialContainerJson() {
  Json list = Json::array();
  list.push_back(Tutorial(
      "NewUserOpening",
      Json::array(
          {Checkpoint("1", "Welcome", Json::array({Json::array({Step("1.0", "Welcome popup", false, true)})}))})));
  // Condition lists of "ControllerSelection.2", by the saved control scheme: 0 auto-gas arrows,
  // 1 its mid-screen layout, 2 its third layout, 3 auto-gas swerve, 4 manual arrows, 5 the
  // schemes without an explanation of their own.
  Json explain = Json::array({Json::array({Step("1.1", "Auto gas arrows", false, true)}),
                              Json::array({Step("1.2", "Auto gas arrows, mid screen", false, true)}),
                              Json::array({Step("1.3", "Auto gas arrows, third layout", false, true)}),
                              Json::array({Step("1.4", "Auto gas swerve", false, true)}),
                              Json::array({Step("1.5", "Manual arrows", false, true)}), Json::array()});
  // The second checkpoint gets the six lists built above, and the saved control scheme picks one
  // by its index. Inserting a list in the middle would therefore show players the explanation of
  // another scheme.
  list.push_back(
      Tutorial("ControllerSelection",
               Json::array({Checkpoint("1", "Choose the controls",
                                       Json::array({Json::array({Step("1.0", "Controller choice", false)})})),
                            Checkpoint("2", "Explain the controls", explain)})));
  // The first step moves on by itself once it is done; the popup after it waits, and it closes the
  // tutorial.
  list.push_back(
      Tutorial("OvertakeExplanation",
               Json::array({Checkpoint("1", "Overtakes",
                                       Json::array({Json::array({Step("1.0", "Detect traffic", true),
                                                                 Step("2.0", "Overtake popup", false, true)})}))})));
  return Json::object({{"$type", "Tutorial.Data.TutorialContainer"}, {"_dataList", list}});
}

}  // namespace

std::string CarTemplateAddress(const std::string& carId) { return "Cars/" + carId; }
// CarTemplateJson writes this address into the vehicle controller, and GameCatalogEntries lists
// the tuning file under it.
std::string CarTuningAddress(const std::string& carId) { return "Cars/" + carId + "/Tuning"; }

Json LevelRewardsJson() {
  // Level numbers of the series (index + 1), then of the loop (plus the loop start, 62).
  Json keys = Json::array(), values = Json::array();
  // The nine Progression levels pay from 600 for the first to 2200 for the ninth. The count has to
  // follow the number of levels that Levels creates.
  for (int n = 1; n <= 9; ++n) {
    keys.push_back(n);
    values.push_back(400 + 200 * n);
  }
  // The three Loop levels, 62 + 1 to 62 + 3, pay 3000, 3250 and 3500. Keys and values are parallel
  // arrays, so each key needs its value pushed in the same step.
  for (int n = 63; n <= 65; ++n) {
    keys.push_back(n);
    values.push_back(3000 + 250 * (n - 63));
  }
  return Json::object({{"keyData", keys}, {"valueData", values}});
}

// Returns the files in memory and writes nothing to disk. The paths are relative, and the order in
// the list has no meaning to the code here.
std::vector<GeneratedFile> BuildGameContent() {
  std::vector<GeneratedFile> files;
  for (const MaterialSpec& m : kMaterials) files.push_back({MaterialPath(m.name), MaterialJson(m)});
  for (const CarSpec& car : DefaultCars()) {
    files.push_back({CarPath(car.id), CarTemplateJson(car)});
    for (const ModelFile& model : CarModels(car)) {
      const auto bytes = ModelFileBytes(model);
      // A binary file has null for its JSON and carries its bytes in the third field, a string
      // used as a plain byte buffer.
      files.push_back({model.path, nullptr, std::string(bytes.begin(), bytes.end())});
    }
  }
  // Written once, outside the loop over the cars, because all the cars' driver figures refer to
  // the same model files.
  for (const ModelFile& model : DriverModels()) {
    const auto bytes = ModelFileBytes(model);
    files.push_back({model.path, nullptr, std::string(bytes.begin(), bytes.end())});
  }
  for (const char* scene : kScenes) files.push_back({ScenePath(scene), SceneJson(scene)});
  for (const PropSpec& p : kProps) files.push_back({PropPath(p.name), PropJson(p)});
  files.push_back({"resources/LevelPropReferenceContainer.json", PropContainerJson()});
  const std::vector<MapLayout> maps = DefaultMaps();
  std::vector<MapRoads> roads;
  // roads[i] belongs to maps[i], and the levels below pick from both with the same index, so all
  // roads are built before the first level. Levels on one map share its roads instead of building
  // them again.
  for (const MapLayout& layout : maps) roads.push_back(BuildRoads(layout, kWaypointStep));
  for (const LevelSpec& l : Levels())
    files.push_back({LevelPath(l.name),
                     LevelJson(l, maps[static_cast<std::size_t>(l.map)], roads[static_cast<std::size_t>(l.map)])});
  for (const char* s : kSeries) files.push_back({SeriesPath(s), SeriesJson(s)});
  files.push_back({"resources/RaceSeriesDataContainer.json", SeriesContainerJson()});
  files.push_back({"resources/TutorialContainer.json", TutorialContainerJson()});
  // The same container as a built-in prefab, for a start outside the start scene.
  files.push_back({"resources/CoreComponents.json", CoreComponentsJson()});
  files.push_back({"resources/GameplayDynamicsSettings.json", GameplayDynamicsSettingsJson()});
  files.push_back({"resources/ParticleEffectPool.json", ParticleEffectPoolJson()});
  // The standalone copy, left active; the catalog lists it as "UI/TouchControls".
  files.push_back({"controls/TouchControls.json", TouchControlsJson()});
  // Only the garage is listed as a scene to load on top of another. The reference uses the GUID of
  // the address under which the catalog lists that scene.
  files.push_back(
      {"resources/AdditiveSceneReferencesHolder.json",
       Json::object(
           {{"$type", "Core.Scenes.AdditiveSceneReferencesHolder"},
            {"_loadableAdditiveScenes",
             Json::array({Json::object({{"sceneType", 0}, {"scene", ContentGuid(SceneAddress("Garage"))}})})}})});
  return files;
}

// Repeats the loops of BuildGameContent for the files that are found by address. Files below
// "resources/" get no entry here, and neither do the models, which renderers name by path. A new
// kind of addressable file needs a line in both functions.
std::vector<Json> GameCatalogEntries() {
  std::vector<Json> entries;
  for (const MaterialSpec& m : kMaterials)
    entries.push_back(Entry(MaterialAddress(m.name), MaterialPath(m.name), "DataAsset"));
  for (const CarSpec& car : DefaultCars()) {
    // Cars, levels and series carry a label besides their address, which allows a whole group to
    // be asked for at once; the other entries have none.
    entries.push_back(Entry(CarTemplateAddress(car.id), CarPath(car.id), "Prefab", "Vehicle"));
    entries.push_back(Entry(CarTuningAddress(car.id), CarTuningPath(car.id), "DataAsset"));
  }
  for (const char* scene : kScenes) entries.push_back(Entry(SceneAddress(scene), ScenePath(scene), "Scene"));
  for (const PropSpec& p : kProps) entries.push_back(Entry(PropAddress(p.name), PropPath(p.name), "Prefab"));
  for (const LevelSpec& l : Levels())
    entries.push_back(Entry(LevelAddress(l.name), LevelPath(l.name), "DataAsset", "LevelData"));
  for (const char* s : kSeries) entries.push_back(Entry(SeriesAddress(s), SeriesPath(s), "DataAsset", "RaceSeries"));
  entries.push_back(Entry("UI/TouchControls", "controls/TouchControls.json", "Prefab"));
  return entries;
}

}  // namespace tools::content_gen

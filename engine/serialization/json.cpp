/*
 * Parses JSON text into a tree and converts the math types to and from objects of named
 * components. Float components are written through FloatToJsonNumber; readers demand an object
 * first, then fetch components by name and fill in a default for an absent one. A wrong kind or an
 * out-of-range number leaves as SerializationError, whereas a parse failure is caught and becomes
 * a false result.
 */
#include "engine/serialization/json.h"

#include <charconv>
#include <cstring>

namespace engine::serialization {

double FloatToJsonNumber(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[64];
  // Goes through the shortest decimal text because a plain cast would show widening noise: 0.1f
  // would become 0.10000000149011612, while the text "0.1" gives the double 0.1, which still
  // narrows to the same float.
  auto res = std::to_chars(buf, buf + sizeof(buf), f);
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

void ThrowKind(const char* expected, const Json& got) {
  throw SerializationError(std::string("expected ") + expected + ", found " + got.type_name());
}

bool TryParse(std::string_view text, Json& out, std::string* error) {
  try {
    // Parsing throws before the assignment happens, so out keeps its former value when the text is
    // bad.
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

namespace {
float ReadComponent(const Json& j, const char* name) {
  auto it = j.find(name);
  // Only an absent component counts as 0; one that is present but null or a text throws below.
  if (it == j.end()) return 0.0f;
  if (!it->is_number()) ThrowKind("a number", *it);
  return ReadFloatingPoint<float>(it->get<double>());
}
void RequireObject(const Json& j) {
  if (!j.is_object()) ThrowKind("an object", j);
}
// Vectors of four and quaternions are written alike, by their x, y, z and w.
template <class V>
void WriteXyzw(Json& j, const V& v) {
  j = Json::object();
  j["x"] = FloatToJsonNumber(v.x);
  j["y"] = FloatToJsonNumber(v.y);
  j["z"] = FloatToJsonNumber(v.z);
  j["w"] = FloatToJsonNumber(v.w);
}
}  // namespace

void JsonTraits<Vector2>::Write(Json& j, const Vector2& v) {
  j = Json::object();
  j["x"] = FloatToJsonNumber(v.x);
  j["y"] = FloatToJsonNumber(v.y);
}
void JsonTraits<Vector2>::Read(const Json& j, Vector2& v) {
  RequireObject(j);
  v = {ReadComponent(j, "x"), ReadComponent(j, "y")};
}
void JsonTraits<Vector3>::Write(Json& j, const Vector3& v) {
  j = Json::object();
  j["x"] = FloatToJsonNumber(v.x);
  j["y"] = FloatToJsonNumber(v.y);
  j["z"] = FloatToJsonNumber(v.z);
}
void JsonTraits<Vector3>::Read(const Json& j, Vector3& v) {
  RequireObject(j);
  v = {ReadComponent(j, "x"), ReadComponent(j, "y"), ReadComponent(j, "z")};
}
void JsonTraits<Vector2Int>::Write(Json& j, const Vector2Int& v) {
  j = Json::object();
  j["x"] = v.x;
  j["y"] = v.y;
}
void JsonTraits<Vector2Int>::Read(const Json& j, Vector2Int& v) {
  RequireObject(j);
  // Both coordinates go into locals first, so v stays untouched if either one throws. ReadInteger
  // also takes whole floats: 3.0 gives 3, 3.5 throws.
  int x = 0, y = 0;
  if (auto it = j.find("x"); it != j.end()) ReadInteger(*it, x);
  if (auto it = j.find("y"); it != j.end()) ReadInteger(*it, y);
  v = {x, y};
}
void JsonTraits<Vector4>::Write(Json& j, const Vector4& v) { WriteXyzw(j, v); }
void JsonTraits<Vector4>::Read(const Json& j, Vector4& v) {
  RequireObject(j);
  v = {ReadComponent(j, "x"), ReadComponent(j, "y"), ReadComponent(j, "z"), ReadComponent(j, "w")};
}
void JsonTraits<Quaternion>::Write(Json& j, const Quaternion& v) { WriteXyzw(j, v); }
void JsonTraits<Quaternion>::Read(const Json& j, Quaternion& v) {
  RequireObject(j);
  // Authored content may give euler angles in degrees instead of a quaternion.
  if (j.contains("euler")) {
    // Euler angles win even when x, y, z or w are present too. Absent angles are 0, so {"euler":
    // {"y": 90}} is read as (0, 90, 0).
    Vector3 e;
    JsonTraits<Vector3>::Read(j["euler"], e);
    v = Quat::Euler(e);
    return;
  }
  // A missing w means 1, so an empty object reads as the identity rotation. The constructor takes
  // w first, although it is written last.
  float w = j.contains("w") ? ReadComponent(j, "w") : 1.0f;
  v = Quaternion(w, ReadComponent(j, "x"), ReadComponent(j, "y"), ReadComponent(j, "z"));
}
void JsonTraits<Color>::Write(Json& j, const Color& v) {
  j = Json::object();
  j["r"] = FloatToJsonNumber(v.r);
  j["g"] = FloatToJsonNumber(v.g);
  j["b"] = FloatToJsonNumber(v.b);
  j["a"] = FloatToJsonNumber(v.a);
}
void JsonTraits<Color>::Read(const Json& j, Color& v) {
  RequireObject(j);
  // A missing alpha means 1 while the other channels fall back to 0: {"r": 1} becomes (1, 0, 0,
  // 1).
  v = {ReadComponent(j, "r"), ReadComponent(j, "g"), ReadComponent(j, "b"),
       j.contains("a") ? ReadComponent(j, "a") : 1.0f};
}

}  // namespace engine::serialization

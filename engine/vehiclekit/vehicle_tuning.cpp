#include "engine/vehiclekit/vehicle_tuning.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace engine::vehiclekit {
namespace {
using nlohmann::json;

struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Read(const json& j, float& out, const std::string& name) {
  if (!j.is_number()) throw FieldError(name + " must be a number");
  // Beyond a float's range it would become an infinity that drives nothing and writes as null.
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    throw FieldError(name + " is out of range");
  out = static_cast<float>(d);
}
void Read(const json& j, bool& out, const std::string& name) {
  if (!j.is_boolean()) throw FieldError(name + " must be true or false");
  out = j.get<bool>();
}
void Read(const json& j, Vector3& out, const std::string& name) {
  if (!j.is_array() || j.size() != 3) throw FieldError(name + " must be [x, y, z]");
  for (int i = 0; i < 3; ++i) Read(j[static_cast<std::size_t>(i)], out[i], name);
}
void Read(const json& j, Vector2& out, const std::string& name) {
  if (!j.is_array() || j.size() != 2) throw FieldError(name + " must be [x, y]");
  for (int i = 0; i < 2; ++i) Read(j[static_cast<std::size_t>(i)], out[i], name);
}
void Read(const json& j, std::vector<float>& out, const std::string& name) {
  if (!j.is_array()) throw FieldError(name + " must be a list of numbers");
  out.clear();
  for (const auto& e : j) {
    float f = 0;
    Read(e, f, name);
    out.push_back(f);
  }
}
template <class T>
void ReadObject(const json& j, T& out, const std::string& name);
void Read(const json& j, std::vector<WheelSetup>& out, const std::string& name) {
  if (!j.is_array()) throw FieldError(name + " must be a list of wheels");
  out.clear();
  for (const auto& e : j) {
    WheelSetup w;
    ReadObject(e, w, name);
    out.push_back(w);
  }
}

struct Reader {
  const json& j;
  std::string prefix;
  template <class T>
  void operator()(const char* key, T& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    Read(*it, field, prefix + key);
  }
};
template <class T>
void ReadObject(const json& j, T& out, const std::string& name) {
  if (!j.is_object()) throw FieldError(name + " must be an object");
  Reader r{j, name.empty() ? std::string() : name + "."};
  out.VisitFields(r);
}

using ojson = nlohmann::ordered_json;
// The shortest text that reads back as the same float, so the file shows 0.3, not 0.30000001.
ojson Write(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}
ojson Write(bool b) { return b; }
ojson Write(const Vector3& v) { return ojson::array({Write(v.x), Write(v.y), Write(v.z)}); }
ojson Write(const Vector2& v) { return ojson::array({Write(v.x), Write(v.y)}); }
ojson Write(const std::vector<float>& v) {
  ojson a = ojson::array();
  for (float f : v) a.push_back(Write(f));
  return a;
}
template <class T>
ojson WriteObject(T& obj);
ojson Write(const std::vector<WheelSetup>& v) {
  ojson a = ojson::array();
  for (WheelSetup w : v) a.push_back(WriteObject(w));
  return a;
}
struct Writer {
  ojson& j;
  template <class T>
  void operator()(const char* key, T& field) {
    j[key] = Write(field);
  }
};
template <class T>
ojson WriteObject(T& obj) {
  ojson j = ojson::object();
  Writer w{j};
  obj.VisitFields(w);
  return j;
}

}  // namespace

VehicleTuning VehicleTuning::Parse(std::string_view text, std::string_view source) {
  VehicleTuning t;
  try {
    const json j = json::parse(text.begin(), text.end());
    ReadObject(j, t, "");
  } catch (const std::exception& e) {
    Debug::LogError("[VehicleTuning] Could not read " + std::string(source) + ": " + e.what() +
                    ". Using the default tuning.");
    return VehicleTuning{};
  }
  std::string why;
  if (!t.IsValid(&why)) {
    Debug::LogError("[VehicleTuning] " + std::string(source) + " is not a drivable tuning (" + why +
                    "). Using the default tuning.");
    return VehicleTuning{};
  }
  return t;
}

VehicleTuning VehicleTuning::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("[VehicleTuning] Could not open " + path + ". Using the default tuning.");
    return VehicleTuning{};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path);
}

std::string VehicleTuning::ToJson() const {
  VehicleTuning copy = *this;
  return WriteObject(copy).dump(2);
}

bool VehicleTuning::IsValid(std::string* why) const {
  auto fail = [why](const char* text) {
    if (why) *why = text;
    return false;
  };
  if (!(mass > 0)) return fail("mass must be positive");
  if (wheels.empty()) return fail("a car needs wheels");
  if (!(wheelRadius > 0)) return fail("wheelRadius must be positive");
  if (!(suspensionRestLength > 0)) return fail("suspensionRestLength must be positive");
  if (!(revLimiterRpm > idleRpm) || !(idleRpm > 0)) return fail("revLimiterRpm must be above idleRpm");
  if (!(finalRatio > 0)) return fail("finalRatio must be positive");
  int neutral = 0, forward = 0;
  bool ordered = true;
  for (std::size_t i = 0; i < gearRatios.size(); ++i) {
    const float r = gearRatios[i];
    if (r == 0) ++neutral;
    if (r > 0) ++forward;
    if (i > 0 && gearRatios[i - 1] >= 0 && r < 0) ordered = false;
    if (i > 0 && gearRatios[i - 1] > 0 && r == 0) ordered = false;
  }
  if (neutral != 1 || forward == 0 || !ordered)
    return fail("gearRatios must list reverse ratios, one neutral 0, then forward ratios");
  return true;
}

}  // namespace engine::vehiclekit

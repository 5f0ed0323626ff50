/*
 * Turns JSON text or a file into a vehicle tuning and writes one back, whole or as differences
 * from a base. Parse and LoadFile only obtain the JSON and hand it to FromJson, which fills a
 * default tuning and checks it with IsValid. A failure reported at one of these stages is logged
 * and answered with a fresh default tuning.
 */
#include "engine/vehiclekit/vehicle_tuning.h"

#include "engine/core/log.h"
#include "engine/serialization/content_file.h"

namespace engine::vehiclekit {

using serialization::Json;

VehicleTuning VehicleTuning::FromJson(const Json& json, std::string_view source) {
  VehicleTuning t;
  try {
    // A throw here can leave t half filled, so the catch returns a new object instead of t.
    serialization::Populate(json, t);
  } catch (const std::exception& e) {
    Debug::LogError(engine::LogTag{"VehicleTuning"},
                    "Could not read " + std::string(source) + ": " + e.what() + ". Using the default tuning.");
    return VehicleTuning{};
  }
  std::string why;
  if (!t.IsValid(&why)) {
    Debug::LogError(engine::LogTag{"VehicleTuning"},
                    "" + std::string(source) + " is not a drivable tuning (" + why + "). Using the default tuning.");
    return VehicleTuning{};
  }
  return t;
}

VehicleTuning VehicleTuning::Parse(std::string_view text, std::string_view source) {
  Json json;
  std::string why;
  if (!serialization::TryParse(text, json, &why)) {
    Debug::LogError(engine::LogTag{"VehicleTuning"},
                    "Could not read " + std::string(source) + ": " + why + ". Using the default tuning.");
    return VehicleTuning{};
  }
  return FromJson(json, source);
}

VehicleTuning VehicleTuning::LoadFile(const std::string& path) {
  Json json;
  std::string error;
  if (!serialization::ReadJsonFile(path, json, &error)) {
    Debug::LogError(engine::LogTag{"VehicleTuning"}, "" + error + ". Using the default tuning.");
    return VehicleTuning{};
  }
  return FromJson(json, path);
}

std::string VehicleTuning::ToJson() const { return serialization::ToJson(*this).dump(2); }

Json VehicleTuning::DifferencesFrom(const VehicleTuning& base) const {
  const Json mine = serialization::ToJson(*this);
  const Json theirs = serialization::ToJson(base);
  Json out = Json::object();
  // Compares top-level fields whole: mass 1500 against a base of 1300 writes just mass, but one
  // changed wheel writes the full wheels list.
  for (const auto& [key, value] : mine.items())
    if (theirs[key] != value) out[key] = value;
  return out;
}

bool VehicleTuning::IsValid(std::string* why) const {
  auto fail = [why](const char* text) {
    if (why) *why = text;
    return false;
  };
  // The form !(x > 0) also refuses NaN, which x <= 0 would let through.
  if (!(mass > 0)) return fail("mass must be positive");
  if (wheels.empty()) return fail("a car needs wheels");
  if (!(wheelRadius > 0)) return fail("wheelRadius must be positive");
  if (!(suspensionRestLength > 0)) return fail("suspensionRestLength must be positive");
  if (!(revLimiterRpm > idleRpm) || !(idleRpm > 0)) return fail("revLimiterRpm must be above idleRpm");
  if (!(finalRatio > 0)) return fail("finalRatio must be positive");
  int neutral = 0, forward = 0;
  bool ordered = true;
  // {-3.2, 0, 3.4} passes; {0, -3.2, 3.4} fails at i = 1, where a negative ratio follows 0.
  // Reverse ratios are optional, so {0, 3.4} passes.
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

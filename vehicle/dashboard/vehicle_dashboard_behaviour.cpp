/*
 * Drives the cockpit's needles and text displays from the car's speed, revolutions and gear.
 * OnInitialized gathers both kinds of display into one list and initializes them, which fixes each
 * gauge's scale and the needle's resting x and y angles. Update then passes the car to each
 * display every frame. A gauge turns its value into a fraction of the scale and that into an
 * angle, while a text display formats it through DashboardText into its own buffer.
 */
#include "vehicle/dashboard/vehicle_dashboard_behaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/serialization/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "vehicle/dashboard/dashboard_digits.h"
#include "vehicle/dashboard/dashboard_text.h"

namespace vehicle::dashboard {
namespace {

// The magnitude, so reversing at 10 m/s reads 36 km/h; a negative number would be written without
// digits.
float SpeedKmh(const engine::vehiclekit::VehicleController& vehicle) { return std::abs(vehicle.ForwardSpeed()) * 3.6f; }

}  // namespace

float AnalogDisplay::ComputeMaxSpeed(engine::vehiclekit::VehicleController& vehicle) {
  if (auto* limiter = vehicle.SpeedLimiter()) return limiter->SpeedLimit();
  const auto& t = vehicle.Transmission();
  const auto& ratios = t.GearRatios();
  // A car without wheels gets a radius of 0 and so a top speed of 0, which Fraction handles as an
  // empty scale.
  const float radius = vehicle.Wheels().empty() ? 0.0f : vehicle.Wheels().front()->Radius();
  const float rpm = vehicle.Engine().RevLimiterRpm();
  float best = 0.0f;
  // Every forward gear, the last (the fastest) included: the needle must reach the top speed.
  for (std::size_t i = 0; i < ratios.size(); ++i) {
    if (static_cast<int>(i) == t.ReverseGearCount()) continue;  // neutral
    const float ratio = ratios[i] * t.FinalRatio();
    // Leaves out reverse gears, whose ratios are negative here, and keeps zero out of the division
    // below.
    if (!(ratio > 0.0f)) continue;
    // 0.10471976 is 2π/60, from revolutions per minute to radians per second; 3.6 turns m/s into
    // km/h. A 0.3 m wheel at 6000 rpm and a total ratio of 4 gives about 169.6.
    best = std::max(best, radius * 0.10471976f * rpm / ratio * 3.6f);
  }
  return best;
}

void AnalogDisplay::Initialize(engine::vehiclekit::VehicleController& vehicle) {
  if (displayType == DisplayType::Rpm) {
    _minValue = vehicle.Engine().IdleRpm();
    _maxValue = vehicle.Engine().RevLimiterRpm();
  } else if (displayType == DisplayType::Speed) {
    _minValue = 0;
    _maxValue = ComputeMaxSpeed(vehicle);
  }
  if (engine::Transform* needle = analogNeedle.Get()) {
    const engine::Vector3 e = needle->LocalEulerAngles();
    // UpdateDisplay writes all three angles at once, so the model's own x and y tilt is kept here
    // and only z changes.
    _needleBaseX = e.x, _needleBaseY = e.y;
  }
}

float AnalogDisplay::Fraction(float v) const {
  // An empty scale would divide by zero; the needle rests at minAngle instead.
  if (_maxValue == _minValue) return 0.0f;
  const float t = (v - _minValue) / (_maxValue - _minValue);
  return t < 0 ? 0.0f : std::min(t, 1.0f);
}

float AnalogDisplay::ComputeSpeedAngle(engine::vehiclekit::VehicleController& vehicle, float kmh) {
  float t = Fraction(kmh);
  const float input = vehicle.Input().VerticalInput();
  // The dip is a share of the scale, not degrees: 0.07 of a 240 degree sweep is 16.8 degrees.
  // Below a fifth of the scale there is none.
  if (input > 0 && t > 0.2f && vehicle.Transmission().IsShifting()) t -= _shiftDip;
  const float target = minAngle + (maxAngle - minAngle) * std::clamp(t, 0.0f, 1.0f);
  // InQuad at 0.3 of the gap per frame at 60 frames a second, the same over a second at any rate.
  const float perFrame = 0.3f * 0.3f;
  const float dt = engine::Time::DeltaTime();
  // At 60 frames a second the exponent is 1 and k is 0.09; at 30 it is 2 and k is about 0.172, the
  // same as two short steps. A zero step leaves the needle where it is.
  const float k = 1.0f - std::pow(1.0f - perFrame, std::max(dt, 0.0f) * 60.0f);
  _currentAngle += (target - _currentAngle) * k;
  float tremble = 0;
  if (input > 0 && (t < 0.1f || t > _speedShakeThreshold))
    tremble = shakeAmplitude * std::sin(static_cast<float>(engine::Time::TimeAsDouble()) * shakeFrequency);
  // The tremble is added to the result only, so it doesn't feed into the next frame's easing.
  return _currentAngle + tremble;
}

float AnalogDisplay::ComputeRpmAngle(engine::vehiclekit::VehicleController& vehicle, float rpm) const {
  const float t = Fraction(rpm);
  float angle = minAngle + t * (maxAngle - minAngle);
  if (vehicle.Input().VerticalInput() > 0 && t > _rpmShakeThreshold)
    angle += shakeAmplitude * std::sin(static_cast<float>(engine::Time::TimeAsDouble()) * shakeFrequency);
  return angle;
}

void AnalogDisplay::UpdateDisplay(engine::vehiclekit::VehicleController& vehicle) {
  engine::Transform* needle = analogNeedle.Get();
  if (!needle) return;
  float angle = 0;
  if (displayType == DisplayType::Rpm) angle = ComputeRpmAngle(vehicle, vehicle.Engine().Rpm());
  else if (displayType == DisplayType::Speed) angle = ComputeSpeedAngle(vehicle, SpeedKmh(vehicle));
  needle->SetLocalEulerAngles({_needleBaseX, _needleBaseY, angle});
}

void DigitalDisplay::UpdateDisplay(engine::vehiclekit::VehicleController& vehicle) {
  engine::ui::Text* label = digitalText.Get();
  if (!label) return;
  switch (displayType) {
    case DisplayType::Speed:
      // The cast cuts the fraction off, so the number changes only when a whole km/h is reached.
      DashboardText::WriteNumberWithSuffix(label, static_cast<long long>(SpeedKmh(vehicle)), _buffer, valueSuffix);
      break;
    case DisplayType::Rpm:
      DashboardText::WriteNumberWithSuffix(label, static_cast<long long>(vehicle.Engine().Rpm()), _buffer, valueSuffix);
      break;
    case DisplayType::Gear: DashboardText::SetGear(label, vehicle.Transmission().Gear(), _buffer); break;
  }
}

void VehicleDashboardBehaviour::RemapReferences(const engine::ObjectMap& map) {
  for (auto& d : analogDisplays) map.Remap(d.analogNeedle);
  for (auto& d : digitalDisplays) map.Remap(d.digitalText);
}

void VehicleDashboardBehaviour::OnInitialized() {
  // The list holds addresses of elements in the two vectors, so adding or removing displays later
  // would leave them dangling until this runs again. Clearing first keeps a second initialization
  // from listing a display twice.
  _displays.clear();
  for (auto& d : analogDisplays) _displays.push_back(&d);
  for (auto& d : digitalDisplays) _displays.push_back(&d);
  if (engine::vehiclekit::VehicleController* vehicle = GetVehicleController())
    for (IDashboardDisplay* d : _displays) d->Initialize(*vehicle);
}

void VehicleDashboardBehaviour::Update() {
  engine::vehiclekit::VehicleController* vehicle = GetVehicleController();
  // Before initialization the list is empty and the gauges have no scale.
  if (!vehicle || !IsInitialized()) return;
  for (IDashboardDisplay* d : _displays) d->UpdateDisplay(*vehicle);
}

void RegisterDashboardTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<VehicleDashboardBehaviour, DashboardDigits>();
}

}  // namespace vehicle::dashboard

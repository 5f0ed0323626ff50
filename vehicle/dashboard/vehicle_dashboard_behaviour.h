#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_name.h"
#include "vehicle/behaviours/vehicle_behaviour.h"

namespace engine::ui {
class Text;
}

namespace vehicle::dashboard {

enum class DisplayType : std::int32_t { Speed = 0, Rpm = 1, Gear = 2 };

class IDashboardDisplay {
 public:
  virtual ~IDashboardDisplay() = default;
  virtual void Initialize(engine::vehiclekit::VehicleController& vehicle) = 0;
  virtual void UpdateDisplay(engine::vehiclekit::VehicleController& vehicle) = 0;
};

// A gauge: a needle turned about its local z between two angles. The speed needle eases towards
// its value, dips while the gearbox shifts and trembles at both ends of the scale under
// throttle; the rev needle trembles near the limiter.
struct AnalogDisplay final : IDashboardDisplay {
  DisplayType displayType = DisplayType::Speed;
  engine::Ref<engine::Transform> analogNeedle;
  float minAngle = 0, maxAngle = 0;
  float shakeFrequency = 40;  // radians per second of game time
  float shakeAmplitude = 1.3f;

  void Initialize(engine::vehiclekit::VehicleController& vehicle) override;
  void UpdateDisplay(engine::vehiclekit::VehicleController& vehicle) override;
  [[nodiscard]] float MinValue() const { return _minValue; }
  [[nodiscard]] float MaxValue() const { return _maxValue; }
  // The top of the speed scale: the limiter's speed, else the fastest gear's speed at the limiter.
  [[nodiscard]] static float ComputeMaxSpeed(engine::vehiclekit::VehicleController& vehicle);

  template <class V>
  void VisitFields(V& v) {
    v("displayType", displayType);
    v("analogNeedle", analogNeedle);
    v("minAngle", minAngle);
    v("maxAngle", maxAngle);
    v("shakeFrequency", shakeFrequency);
    v("shakeAmplitude", shakeAmplitude);
  }

 private:
  [[nodiscard]] float Fraction(float v) const;
  float ComputeSpeedAngle(engine::vehiclekit::VehicleController& vehicle, float kmh);
  float ComputeRpmAngle(engine::vehiclekit::VehicleController& vehicle, float rpm) const;
  float _minValue = 0, _maxValue = 0;
  float _needleBaseX = 0, _needleBaseY = 0;
  float _currentAngle = 0;
  float _rpmShakeThreshold = 0.945f;
  float _speedShakeThreshold = 0.9f;
  float _shiftDip = 0.07f;
};

// A text display of the speed, the revolutions or the gear, written every frame without
// making text objects.
struct DigitalDisplay final : IDashboardDisplay {
  DisplayType displayType = DisplayType::Speed;
  engine::Ref<engine::ui::Text> digitalText;
  std::string valueSuffix;

  void Initialize(engine::vehiclekit::VehicleController&) override {}
  void UpdateDisplay(engine::vehiclekit::VehicleController& vehicle) override;

  template <class V>
  void VisitFields(V& v) {
    v("displayType", displayType);
    v("digitalText", digitalText);
    v("valueSuffix", valueSuffix);
  }

 private:
  std::array<char, 30> _buffer{};
};

// The cockpit's gauges and displays of the car.
class VehicleDashboardBehaviour final : public behaviours::VehicleBehaviour {
 public:
  VehicleDashboardBehaviour() = default;
  VehicleDashboardBehaviour(const VehicleDashboardBehaviour& other)
      : VehicleBehaviour(other), analogDisplays(other.analogDisplays), digitalDisplays(other.digitalDisplays) {}
  ENGINE_CLONEABLE(VehicleDashboardBehaviour)

  std::vector<AnalogDisplay> analogDisplays;
  std::vector<DigitalDisplay> digitalDisplays;

  template <class V>
  void VisitFields(V& v) {
    v("analogDisplays", analogDisplays);
    v("digitalDisplays", digitalDisplays);
  }
  void RemapReferences(const engine::ObjectMap& map) override;

 protected:
  void OnInitialized() override;
  void Update() override;

 private:
  std::vector<IDashboardDisplay*> _displays;
};

void RegisterDashboardTypes();

}  // namespace vehicle::dashboard

ENGINE_TYPE_NAME(vehicle::dashboard::VehicleDashboardBehaviour, "Vehicle.Dashboard.VehicleDashboardBehaviour");

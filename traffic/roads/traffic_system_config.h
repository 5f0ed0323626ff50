#pragma once
#include "engine/core/type_name.h"
#include "foundation/scriptable/reference.h"
#include "foundation/utilities/singleton_data_asset.h"
#include "traffic/roads/waypoint_meter.h"

namespace traffic::roads {

// Tuning of the whole traffic system; one instance, the built-in resource "TrafficSystemConfig".
class TrafficSystemConfig : public foundation::utilities::SingletonDataAsset<TrafficSystemConfig> {
 public:
  ~TrafficSystemConfig() override;

  // Used when the content holds no usable sensor length.
  static constexpr float DefaultSensorLength = 10.0f;

  int _maxTrafficVehicleCount = 100;                       // slots per traffic road
  float _spawnCheckPeriodTime = 1.0f;                      // seconds between spawn passes
  foundation::scriptable::Reference<float> _sensorLength;  // metres of the forward sensor rays
  WaypointMeter _initialSpawnOffsetDistance{30};
  WaypointMeter _spawnOffsetDistance{70};
  WaypointMeter _spawnRandomRange{60};
  WaypointMeter _despawnBackDistance{10};
  WaypointMeter _despawnForwardDistance{135};

  [[nodiscard]] int MaxTrafficVehicleCount() const { return _maxTrafficVehicleCount; }
  // The reference's value; DefaultSensorLength, logged, when it has no variable to read.
  [[nodiscard]] float SensorLength() const;
  [[nodiscard]] const WaypointMeter& InitialSpawnOffsetDistance() const { return _initialSpawnOffsetDistance; }

  template <class V>
  void VisitFields(V& v) {
    v("_maxTrafficVehicleCount", _maxTrafficVehicleCount);
    v("_spawnCheckPeriodTime", _spawnCheckPeriodTime);
    v("_sensorLength", _sensorLength);
    v("_initialSpawnOffsetDistance", _initialSpawnOffsetDistance);
    v("_spawnOffsetDistance", _spawnOffsetDistance);
    v("_spawnRandomRange", _spawnRandomRange);
    v("_despawnBackDistance", _despawnBackDistance);
    v("_despawnForwardDistance", _despawnForwardDistance);
  }
};

}  // namespace traffic::roads

ENGINE_TYPE_NAME(traffic::roads::TrafficSystemConfig, "Traffic.Roads.TrafficSystemConfig");

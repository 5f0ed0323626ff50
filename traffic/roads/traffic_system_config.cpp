/*
 * Reads the sensor length afresh on each call, so an unreadable reference logs an error every time
 * and yields the default instead of throwing.
 */
#include "traffic/roads/traffic_system_config.h"

#include <exception>

#include "engine/core/log.h"

namespace traffic::roads {

TrafficSystemConfig::~TrafficSystemConfig() = default;

float TrafficSystemConfig::SensorLength() const {
  try {
    return _sensorLength.Value();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[TrafficSystemConfig] sensor length unreadable: ") + e.what(), this);
    return DefaultSensorLength;
  }
}

}  // namespace traffic::roads

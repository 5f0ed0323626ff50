/*
 * Looks up the "_Color" property id on first use and holds VehicleConfig's destructor definition.
 */
#include "core/vehicles/vehicle_config.h"

#include "engine/render/shader.h"

namespace core::vehicles {

int VehicleConfig::BodyColorHash() {
  static const int id = engine::render::Shader::PropertyToID("_Color");
  return id;
}

VehicleConfig::~VehicleConfig() = default;

}  // namespace core::vehicles

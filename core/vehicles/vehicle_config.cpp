#include "core/vehicles/vehicle_config.h"

#include "engine/render/shader.h"
#include "engine/serialization/type_registry.h"

namespace core::vehicles {

int VehicleConfig::BodyColorHash() {
  static const int id = engine::render::Shader::PropertyToID("_Color");
  return id;
}

VehicleConfig::~VehicleConfig() = default;

}  // namespace core::vehicles

ENGINE_REGISTER_TYPE(core::vehicles::VehicleConfig);

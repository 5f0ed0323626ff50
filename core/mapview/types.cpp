/*
 * Adds the road surface component to the shared type registry under its registered name.
 */
#include "core/mapview/types.h"

#include "core/mapview/road_surface_mesh.h"
#include "engine/serialization/type_registry.h"

namespace core::mapview {

void RegisterMapViewTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<RoadSurfaceMesh>(); }

}  // namespace core::mapview

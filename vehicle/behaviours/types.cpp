/*
 * Enters a car's behaviour classes in the shared type registry. The registrations it depends on
 * run first, and one class then serves as the marker that tells whether this library's own set is
 * already in.
 */
#include "vehicle/behaviours/types.h"

#include "engine/serialization/type_registry.h"
#include "engine/indicators/types.h"
#include "vehicle/behaviours/engine_sound_bridge.h"
#include "vehicle/behaviours/flip_over_behaviour.h"
#include "vehicle/behaviours/gameplay_dynamics_settings.h"
#include "vehicle/behaviours/vehicle_ai_behaviour.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/behaviours/vehicle_collision_behaviour.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"
#include "vehicle/behaviours/vehicle_gameplay_dynamics.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"
#include "vehicle/behaviours/vehicle_lod_behaviour.h"
#include "vehicle/behaviours/vehicle_particle_behaviour.h"
#include "vehicle/behaviours/vehicle_path_behaviour.h"
#include "vehicle/behaviours/vehicle_renderer_behaviour.h"
#include "vehicle/behaviours/vehicle_target_indicator_behaviour.h"
#include "vehicle/behaviours/vehicle_traffic_detector_behaviour.h"
#include "vehicle/ik/types.h"

namespace vehicle::behaviours {

void RegisterBehavioursTypes() {
  // This call and the next come before the guard, so they run again on each repeat call and have
  // to tolerate it.
  engine::indicators::RegisterIndicatorsTypes();
  vehicle::ik::RegisterIKTypes();  // the car's driver figure
  auto& registry = engine::serialization::TypeRegistry::Instance();
  // The marker belongs to the first batch below. Registering it somewhere else on its own would
  // make this return early and leave the other classes out.
  if (registry.FindOf<VehicleBehaviourController>()) return;
  registry.RegisterAll<VehicleBehaviourController, VehicleInitializerBehaviour, VehiclePathBehaviour,
                       VehicleCrashBehaviour, VehicleCollisionBehaviour, FlipOverBehaviour, VehicleGameplayDynamics,
                       GameplayDynamicsSettings, VehicleAIBehaviour, VehicleTargetIndicatorBehaviour>();
  registry.RegisterAll<VehicleTrafficDetectorBehaviour, VehicleRendererBehaviour, VehicleLODBehaviour,
                       VehicleParticleBehaviour, EngineSoundBridge>();
}

}  // namespace vehicle::behaviours

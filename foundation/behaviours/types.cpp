/*
 * Puts BehaviourController into the shared type registry, then registers its set-refs under its
 * qualified class name; the behaviour tests call this before building any object.
 */
#include "foundation/behaviours/types.h"

#include "engine/serialization/type_registry.h"
#include "foundation/behaviours/behaviour_controller.h"
#include "foundation/utilities/set_ref_attribute.h"

namespace foundation::behaviours {

void RegisterBehavioursTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<BehaviourController>();
  foundation::utilities::RegisterSetRefs<BehaviourController>("foundation::behaviours::BehaviourController");
}

}  // namespace foundation::behaviours

/*
 * Enters the listener and the variable classes in the engine's type registry, so that JSON content
 * can create them by name; a class left out of the list is not registered here.
 */
#include "foundation/scriptable/types.h"

#include "engine/serialization/type_registry.h"
#include "foundation/scriptable/time_scale_scriptable_event.h"
#include "foundation/scriptable/typed_variables.h"

namespace foundation::scriptable {

void RegisterScriptableTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<TimeScaleScriptableEvent, FloatVariable, IntVariable, BoolVariable, Vector2Variable, Vector3Variable,
                   ColorVariable, StringVariable>();
}

}  // namespace foundation::scriptable

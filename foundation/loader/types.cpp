#include "foundation/loader/types.h"

#include "engine/serialization/type_registry.h"
#include "foundation/loader/addressable_loader_debugger.h"
#include "foundation/loader/scene_object_tracker.h"

namespace foundation::loader {

void RegisterLoaderTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<AddressableLoaderDebugger, SceneObjectTracker>();
}

}  // namespace foundation::loader

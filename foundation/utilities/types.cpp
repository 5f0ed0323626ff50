/*
 * Hooks ResolveSetRefs into object tree building; the function-local static makes repeated calls
 * add the hook just once.
 */
#include "foundation/utilities/types.h"

#include "engine/assets/prefab.h"
#include "foundation/utilities/set_ref_attribute.h"

namespace foundation::utilities {

void RegisterUtilitiesTypes() {
  static const bool added = [] {
    engine::assets::AddObjectTreeHook([](engine::GameObject& root) { ResolveSetRefs(root); });
    return true;
  }();
  (void)added;
}

}  // namespace foundation::utilities

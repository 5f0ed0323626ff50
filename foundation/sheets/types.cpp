/*
 * Registers the settings class by type, so that content naming it can be loaded.
 */
#include "foundation/sheets/types.h"

#include "engine/serialization/type_registry.h"
#include "foundation/sheets/tabrel_settings.h"

namespace foundation::sheets {

void RegisterSheetsTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<TabrelSettings>(); }

}  // namespace foundation::sheets

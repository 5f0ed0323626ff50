#include "foundation/sheets/tabrel_settings.h"

#include "engine/assets/resources.h"
#include "engine/core/object.h"

namespace foundation::sheets {
namespace {
// Reads as null once the world that loaded it is gone.
engine::Ref<TabrelSettings> g_instance;
}  // namespace

TabrelSettings* TabrelSettings::Instance() {
  if (!g_instance) g_instance = dynamic_cast<TabrelSettings*>(engine::assets::Resources::TryLoad("TabrelSettings"));
  return g_instance.Get();
}

}  // namespace foundation::sheets

#include "foundation/localdata/storage.h"

#include "engine/core/world.h"

namespace foundation::localdata {

std::map<std::string, std::unique_ptr<LocalDataRecord>, std::less<>>& Storage::Instances() {
  return engine::World::Current().GetExtension<Records>().instances;
}

}  // namespace foundation::localdata

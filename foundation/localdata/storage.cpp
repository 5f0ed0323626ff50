#include "foundation/localdata/storage.h"

#include "engine/core/application.h"

namespace foundation::localdata {
namespace {
std::string& LoadedFrom() {
  static std::string folder;
  return folder;
}
}  // namespace

std::map<std::string, std::unique_ptr<LocalDataRecord>, std::less<>>& Storage::Instances() {
  static std::map<std::string, std::unique_ptr<LocalDataRecord>, std::less<>> instances;
  return instances;
}

void Storage::DropIfDataFolderChanged() {
  const std::string& current = engine::Application::PersistentDataPath();
  if (LoadedFrom() != current) {
    Instances().clear();
    LoadedFrom() = current;
  }
}

void Storage::Reset() {
  Instances().clear();
  LoadedFrom().clear();
}

}  // namespace foundation::localdata

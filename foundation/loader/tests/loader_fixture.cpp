/*
 * Prepares the engine for every loader test: registers the test types, then points content at the
 * fixture's data and resources at an empty folder.
 */
#include "foundation/loader/tests/loader_fixture.h"

#include "engine/serialization/type_registry.h"

ENGINE_TYPE_NAME(loader_test::LevelInfo, "Tests.Loader.LevelInfo");
ENGINE_TYPE_NAME(loader_test::Marker, "Tests.Loader.Marker");
namespace {
void RegisterTestTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<loader_test::LevelInfo, loader_test::Marker>();
}
}  // namespace

namespace loader_test {

// The temporary folder is a member, so it already exists when this body runs.
LoaderFixture::LoaderFixture() {
  RegisterTestTypes();
  engine::assets::Addressables::SetContentRoot(DataDir());
  engine::assets::Resources::SetRoot(noResources.Str());
}

}  // namespace loader_test

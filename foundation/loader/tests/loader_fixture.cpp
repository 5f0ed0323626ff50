#include "foundation/loader/tests/loader_fixture.h"

#include "engine/serialization/type_registry.h"

ENGINE_TYPE_NAME(loader_test::LevelInfo, "Tests.Loader.LevelInfo");
ENGINE_TYPE_NAME(loader_test::Marker, "Tests.Loader.Marker");
ENGINE_REGISTER_TYPE(loader_test::LevelInfo);
ENGINE_REGISTER_TYPE(loader_test::Marker);

namespace loader_test {

LoaderFixture::LoaderFixture() {
  engine::assets::Addressables::SetContentRoot(DataDir());
  engine::assets::Resources::SetRoot(noResources.Str());
}

}  // namespace loader_test

#include "engine/assets/tests/test_types.h"

#include "engine/assets/addressables.h"
#include "engine/serialization/type_registry.h"

ENGINE_TYPE_NAME(assets_test::Tuning, "Tests.Addressables.Tuning");
ENGINE_TYPE_NAME(assets_test::Wheel, "Tests.Addressables.Wheel");
ENGINE_TYPE_NAME(assets_test::CarBody, "Tests.Addressables.CarBody");
ENGINE_REGISTER_TYPE(assets_test::Tuning);
ENGINE_REGISTER_TYPE(assets_test::Wheel);
ENGINE_REGISTER_TYPE(assets_test::CarBody);

namespace assets_test {

ContentFixture::ContentFixture() {
  engine::assets::Addressables::SetContentRoot(engine::testing::SourceDir() + "/engine/assets/tests/data");
}

}  // namespace assets_test

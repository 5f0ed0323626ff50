/*
 * Gives the test types their content names and registers them before the fixture points
 * Addressables at the test data, so that every "$type" in those files can be resolved when a test
 * loads them.
 */
#include "engine/assets/tests/test_types.h"

#include "engine/assets/addressables.h"
#include "engine/serialization/type_registry.h"

ENGINE_TYPE_NAME(assets_test::Tuning, "Tests.Addressables.Tuning");
ENGINE_TYPE_NAME(assets_test::Wheel, "Tests.Addressables.Wheel");
ENGINE_TYPE_NAME(assets_test::CarBody, "Tests.Addressables.CarBody");

namespace assets_test {

void RegisterTestTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<Tuning, Wheel, CarBody>(); }

ContentFixture::ContentFixture() {
  RegisterTestTypes();
  engine::assets::Addressables::SetContentRoot(engine::testing::SourceDir() + "/engine/assets/tests/data");
}

}  // namespace assets_test

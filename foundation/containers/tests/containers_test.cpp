/*
 * Checks the two kinds of catalogue, one that owns its items and one that holds references loaded
 * on request, along with the build environment constant. The test items name their serialised
 * fields through VisitFields, and the fixture registers the types and sets the data roots before a
 * test asks for an instance. Loading then runs from Instance() to the item list and, for the
 * addressable kind, on through a load task whose handle the caller releases.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/addressables.h"
#include "engine/assets/resources.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "foundation/containers/data_container.h"
#include "foundation/containers/game_environment.h"
#include "foundation/loader/addressable_loader.h"

using namespace foundation::containers;
using foundation::loader::AddressableLoader;
using foundation::loader::AssetLoadParams;

namespace {

// Item and catalogue name each other as template arguments, so one has to be declared ahead; an
// incomplete type is enough for the item's base.
class CarCatalogue;
class CarItem : public DataContainerItemBaseSO<CarCatalogue, CarItem> {
 public:
  std::string id;
  int price = 0;
  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("price", price);
  }
};
class CarCatalogue : public DataContainerBaseSO<CarCatalogue, CarItem> {};
// Reuses CarItem although that item's base names CarCatalogue; the container template does not
// require the two to match.
class EmptyCatalogue : public DataContainerBaseSO<EmptyCatalogue, CarItem> {};

class MapCatalogue;
class MapItem : public DataContainerItemBaseSOAddressable<MapCatalogue, MapItem> {
 public:
  int roads = 0;
  template <class V>
  void VisitFields(V& v) {
    v("roads", roads);
  }
};
class MapCatalogue : public DataContainerBaseSOAddressable<MapCatalogue, MapItem> {};

}  // namespace

ENGINE_TYPE_NAME(CarItem, "Tests.Containers.CarItem");
ENGINE_TYPE_NAME(CarCatalogue, "Tests.Containers.CarCatalogue");
ENGINE_TYPE_NAME(EmptyCatalogue, "Tests.Containers.EmptyCatalogue");
ENGINE_TYPE_NAME(MapItem, "Tests.Containers.MapItem");
ENGINE_TYPE_NAME(MapCatalogue, "Tests.Containers.MapCatalogue");
namespace {
void RegisterTestTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<CarItem, CarCatalogue, EmptyCatalogue, MapItem, MapCatalogue>();
}
}  // namespace

namespace {

class ContainersTest : public engine::testing::WorldFixture {
 protected:
  ContainersTest() {
    RegisterTestTypes();
    const std::string data = engine::testing::SourceDir() + "/foundation/containers/tests/data";
    // The two roots differ: resources are read from the "resources" folder inside the data folder,
    // addressable content from the data folder itself.
    engine::assets::Resources::SetRoot(data + "/resources");
    engine::assets::Addressables::SetContentRoot(data);
  }
};

TEST_F(ContainersTest, APlainCatalogueHoldsItsItemsInAuthoredOrder) {
  CarCatalogue* catalogue = CarCatalogue::Instance();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(CarCatalogue::Instance(), catalogue) << "one instance";
  auto& list = catalogue->DataList();
  // Fatal on a mismatch, because the lines below index the list directly.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->id, "car_0");
  EXPECT_EQ(list[1], nullptr) << "a missing entry stays in its place";
  EXPECT_EQ(list[2]->price, 1500);

  // The list is the container's own.
  list.erase(list.begin() + 1);
  auto extra = std::make_unique<CarItem>();
  extra->id = "car_3";
  list.push_back(std::move(extra));
  // Erasing the null entry leaves two items and the push makes three again, so finding car_3 at
  // index 2 through a fresh Instance() call shows that the edits reached the shared container.
  ASSERT_EQ(CarCatalogue::Instance()->DataList().size(), 3u);
  EXPECT_EQ(CarCatalogue::Instance()->DataList()[2]->id, "car_3");
}

TEST_F(ContainersTest, WithoutEditorDataTheListIsEmpty) {
  ASSERT_NE(EmptyCatalogue::Instance(), nullptr);
  EXPECT_TRUE(EmptyCatalogue::Instance()->DataList().empty());
  // Constructed directly instead of through Instance(), so the list stays as default-initialised.
  CarCatalogue madeInCode;
  EXPECT_TRUE(madeInCode.DataList().empty());
  MapCatalogue maps;
  EXPECT_TRUE(maps.DataList().empty());
}

TEST_F(ContainersTest, AnAddressableCatalogueLoadsItemsOnlyWhenAsked) {
  MapCatalogue* maps = MapCatalogue::Instance();
  ASSERT_NE(maps, nullptr);
  ASSERT_EQ(maps->DataList().size(), 2u);
  // Checking a reference's key must not start a load, which the two empty collections below
  // confirm.
  EXPECT_TRUE(maps->DataList()[1].RuntimeKeyIsValid());
  EXPECT_TRUE(AddressableLoader::LoadedHandlers().empty());
  EXPECT_TRUE(engine::assets::Addressables::GetAllOperations().empty()) << "items stay unloaded";

  auto load = maps->DataList()[0].LoadAssetAsync(std::make_shared<AssetLoadParams>());
  // The load finishes over later frames, so the world is advanced until then and the result is
  // read only afterwards.
  ASSERT_TRUE(FramesUntil([&] { return load.IsCompleted(); }));
  auto response = load.Result();
  ASSERT_TRUE(response.IsSuccess());
  EXPECT_EQ(response.Result()->roads, 12);
  // The item is read before this release, after which no operation may remain open.
  response.ProvidedAssetHandle()->Release();
  EXPECT_TRUE(engine::assets::Addressables::GetAllOperations().empty());
}

TEST(GameEnvironmentTest, ThisBuildIsProduction) {
  // Fails at compile time if the build's environment changes; the run-time checks pin the numeric
  // values 1 and 0.
  static_assert(GameEnvironment::CurrentEnvironment() == GameEnvironmentType::Production);
  EXPECT_EQ(static_cast<int>(GameEnvironment::CurrentEnvironment()), 1);
  EXPECT_EQ(static_cast<int>(GameEnvironmentType::Development), 0);
}

}  // namespace

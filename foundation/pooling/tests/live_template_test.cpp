/*
 * Checks that a PoolItem given only a prefab address yields an inactive template which
 * ObjectPoolLowLevel can copy. The fixture writes a small content folder, with one prefab and a
 * catalog, and points Addressables at it; the test then resolves the address, fills a pool from
 * the result and counts the components that came to life.
 */
#include <gtest/gtest.h>

#include "engine/assets/addressables.h"
#include "engine/core/game_object.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "foundation/pooling/object_pool_low_level.h"
#include "foundation/pooling/pool_item.h"

using namespace foundation::pooling;
using engine::GameObject;

namespace {

// Global because the copies are made by the pool and cannot reach the fixture; the fixture resets
// it for each test.
int g_created = 0;

// Counts how many of its kind came to life.
class Beacon : public engine::Component {
 public:
  ENGINE_CLONEABLE(Beacon)
  int strength = 0;
  template <class V>
  void VisitFields(V& v) {
    v("strength", strength);
  }

 protected:
  void OnCreated() override {
    Component::OnCreated();
    ++g_created;
  }
};

}  // namespace

// Must match the "$type" written into the prefab's JSON, or the component cannot be resolved on
// loading.
ENGINE_TYPE_NAME(Beacon, "Tests.Pooling.Beacon");

namespace {

class LiveTemplateTest : public engine::testing::WorldFixture {
 protected:
  LiveTemplateTest() {
    g_created = 0;
    // Has to happen before the prefab is loaded, since loading finds the component type by its
    // registered name.
    engine::serialization::TypeRegistry::Instance().Register<Beacon>();
    const auto content = dataDir.Path() / "content";
    std::filesystem::create_directories(content);
    engine::testing::WriteFile(
        content / "beacon.json",
        R"({"name": "Beacon", "components": [{"$type": "Tests.Pooling.Beacon", "strength": 7}]})");
    engine::testing::WriteFile(
        content / "catalog.json",
        R"({"entries": [{"address": "Props/Beacon", "file": "beacon.json", "type": "Prefab"}]})");
    engine::assets::Addressables::SetContentRoot(content.string());
  }
};

}  // namespace

TEST_F(LiveTemplateTest, PoolCopiesTheLiveTemplateOfAPrefabAddress) {
  PoolItem item;
  item.prefabAddress = "Props/Beacon";
  GameObject* templ = item.Template();
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(item.Template(), templ);  // built once
  EXPECT_FALSE(templ->ActiveSelf());

  auto* pool = GameObject::Create("Pool")->AddComponent<ObjectPoolLowLevel>();
  // Two items to start with, growth by one and a maximum of 0. The first two takes empty the pool
  // and the third makes it grow.
  pool->Initialize(2, 1, 0, PoolOptions::None, templ);
  GameObject* a = pool->Get();
  GameObject* b = pool->Get();
  GameObject* c = pool->Get();  // the pool grows from the same template
  for (GameObject* go : {a, b, c}) {
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(go->GetComponent<Beacon>()->strength, 7);
  }
  // Two initial copies plus one from growth.
  EXPECT_EQ(g_created, 3);  // the copies, never the template
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);

  // An address that the catalog does not list gives null and an error naming the address.
  PoolItem missing;
  missing.prefabAddress = "Props/Nowhere";
  EXPECT_EQ(missing.Template(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Props/Nowhere"));
}

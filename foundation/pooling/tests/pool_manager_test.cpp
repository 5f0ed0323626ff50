/*
 * Exercises PoolManager, which finds its pools by enum and takes their settings from
 * PoolContainer. The fixture fills the container with two categories and three items that share
 * one template; tests then start the manager, load a scene, clear or transfer pools, and look the
 * results up with FindPool. A cleared pool is forgotten at once, while its objects disappear only
 * after a frame. The last test drives both managers through the demo component.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "foundation/pooling/independent_pool_manager.h"
#include "engine/serialization/type_registry.h"
#include "foundation/pooling/tests/object_pool_demo.h"
#include "foundation/pooling/pool_container.h"
#include "foundation/pooling/pool_manager.h"
#include "pool_test_support.h"

using namespace foundation::pooling;
using engine::GameObject;
using engine::LogType;
using engine::Ref;

namespace {

class PoolManagerTest : public pooling_tests::PoolFixture {
 protected:
  // The order matters: the container file has to exist before Instance() asks for it, and the
  // dictionary can be rebuilt only after the categories and items are in place.
  PoolManagerTest() {
    engine::assets::Resources::SetRoot(dataDir.Str());
    std::ofstream(dataDir.Str() + "/PoolContainer.json") << R"({"$type":"Foundation.Pooling.PoolContainer"})";
    // Templates outlive scene changes, as loaded content does.
    world->Scenes().DontDestroyOnLoad(carTemplate);
    container = PoolContainer::Instance();
    enemies = AddCategory("EnemyPool");
    items = AddCategory("ItemPool");
    zombie = AddItem(*enemies, EnemyPool::Zombie, 2);
    vampire = AddItem(*enemies, EnemyPool::Vampire, 0);
    potion = AddItem(*items, ItemPool::HealthPotion, 1);
    container->ReCreatePoolObjectDictionary();
  }

  // The fixture owns the category and the container only refers to it. The unique_ptr keeps the
  // address fixed when the vector grows.
  PoolCategory* AddCategory(const std::string& name) {
    auto& c = categories.emplace_back(std::make_unique<PoolCategory>());
    c->categoryType = name;
    container->poolCategoryList.emplace_back(c.get());
    return c.get();
  }
  // Changes the category's list only; the container's dictionary does not know the item until it
  // is rebuilt.
  PoolItem* AddItem(PoolCategory& category, const PoolEnum& type, int initial, int max = 0) {
    auto& item = poolItems.emplace_back(std::make_unique<PoolItem>());
    item->type = type;
    item->prefab = carTemplate;
    item->initialPoolSize = initial;
    item->maxPoolSize = max;
    category.poolItemList.emplace_back(item.get());
    return item.get();
  }

  PoolContainer* container = nullptr;
  std::vector<std::unique_ptr<PoolCategory>> categories;
  std::vector<std::unique_ptr<PoolItem>> poolItems;
  PoolCategory* enemies = nullptr;
  PoolCategory* items = nullptr;
  PoolItem* zombie = nullptr;
  PoolItem* vampire = nullptr;
  PoolItem* potion = nullptr;
};

TEST_F(PoolManagerTest, ContainerDictionaryIsRebuiltFromTheCategoriesLaterItemsWinning) {
  // Lists the zombie enum a second time, in the later category. The rebuilt dictionary still has
  // three entries: the key keeps its first place and its value becomes the later item.
  PoolItem* laterZombie = AddItem(*items, EnemyPool::Zombie, 5);
  container->ReCreatePoolObjectDictionary();
  ASSERT_EQ(container->poolObjectDictionary.Count(), 3);
  auto it = container->poolObjectDictionary.begin();
  EXPECT_EQ(it->first, EnemyPool::Zombie);
  EXPECT_EQ(it->second.Get(), laterZombie);
  EXPECT_EQ((++it)->second.Get(), vampire);
  EXPECT_EQ((++it)->second.Get(), potion);
  // Keys are copies that stand for the static values.
  EXPECT_EQ(container->poolObjectDictionary.Find(PoolEnum(EnemyPool::Vampire))->Get(), vampire);
}

TEST_F(PoolManagerTest, StartUpMakesPoolsWithAnInitialSizeOthersOnFirstUse) {
  PoolManager::Initialize();
  BasicObjectPool* zombies = PoolManager::FindPool(EnemyPool::Zombie);
  ASSERT_NE(zombies, nullptr);
  // The holder's name is the enum's text, "EnemyPool_Zombie_1", followed by "_Pool".
  EXPECT_EQ(zombies->GetGameObject()->Name(), "EnemyPool_Zombie_1_Pool");
  EXPECT_EQ(zombies->GetTransform()->Parent()->GetGameObject()->Name(), "PoolParent");
  EXPECT_EQ(zombies->Size(), 2);
  EXPECT_EQ(*zombies->PoolEnum(), EnemyPool::Zombie);
  EXPECT_EQ(zombies->PoolItem(), zombie);
  EXPECT_EQ(zombies->Options(), PoolOptions::None);
  EXPECT_NE(PoolManager::FindPool(ItemPool::HealthPotion), nullptr);
  // The vampire item has an initial size of 0, so start-up passes it over; the first take below
  // makes its pool and one item, which then returns as the only free one.
  EXPECT_EQ(PoolManager::FindPool(EnemyPool::Vampire), nullptr);

  GameObject* bat = PoolManager::Get(EnemyPool::Vampire);
  ASSERT_NE(bat, nullptr);
  BasicObjectPool* vampires = PoolManager::FindPool(EnemyPool::Vampire);
  ASSERT_NE(vampires, nullptr);
  PoolManager::Return(bat, EnemyPool::Vampire);
  EXPECT_EQ(vampires->Size(), 1);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(PoolManagerTest, EnumsWithoutAPoolAreLoggedAndReturnedObjectsDestroyed) {
  // The container does not list this enum, so the take gives null, logs the enum's name and leaves
  // no holder object behind.
  EXPECT_EQ(PoolManager::Get(ItemPool::ManaPotion), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "ItemPool_ManaPotion_2"));
  EXPECT_EQ(GameObject::Find("ItemPool_ManaPotion_2_Pool"), nullptr);

  EXPECT_EQ(PoolManager::InitializeObjectPool(nullptr), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Pool enum to initialize is null"));

  Ref<GameObject> stray = GameObject::Create("Thing");
  PoolManager::Return(stray.Get(), ItemPool::ManaPotion);
  EXPECT_TRUE(
      log.Contains(LogType::Error, "Object pool not found for enum 'ItemPool_ManaPotion_2'. Destroying Thing."));
  Frames(1);
  EXPECT_FALSE(stray);
}

TEST_F(PoolManagerTest, ClearsByEnumByCategoryAndAll) {
  // No explicit Initialize here: the first take starts the manager, which also makes the health
  // potion pool checked further down.
  Ref<GameObject> out = PoolManager::Get(EnemyPool::Zombie);
  PoolManager::Get(EnemyPool::Vampire);
  Ref<GameObject> zombiePool = PoolManager::FindPool(EnemyPool::Zombie)->GetGameObject();
  PoolManager::Clear(EnemyPool::Zombie);
  Frames(1);
  EXPECT_FALSE(out);
  EXPECT_FALSE(zombiePool);
  EXPECT_EQ(PoolManager::FindPool(EnemyPool::Zombie), nullptr);

  // Makes the zombie pool again after its clear, so that the category clear has two pools to
  // remove.
  PoolManager::Get(EnemyPool::Zombie);
  PoolManager::ClearCategory("EnemyPool");
  // True without running a frame, because the pools are forgotten immediately.
  EXPECT_EQ(PoolManager::FindPool(EnemyPool::Zombie), nullptr);
  EXPECT_EQ(PoolManager::FindPool(EnemyPool::Vampire), nullptr);
  EXPECT_NE(PoolManager::FindPool(ItemPool::HealthPotion), nullptr);

  PoolManager::ClearAll();
  EXPECT_EQ(PoolManager::FindPool(ItemPool::HealthPotion), nullptr);
  Frames(1);
  EXPECT_EQ(world->FindObjectsOfType<BasicObjectPool>(true).size(), 0u);
}

TEST_F(PoolManagerTest, SceneLoadsDropDestroyedPoolsAndMergeScenePoolsPerEnum) {
  PoolManager::Initialize();
  // The builder runs when the level loads. Each scene pool takes its size from the container's
  // entry for its enum, so both zombie pools start with 2 items.
  world->Scenes().RegisterScene("Level", [](engine::Scene&) {
    for (const char* name : {"ZombiesA", "ZombiesB"})
      GameObject::Create(name)->AddComponent<BasicObjectPool>()->Initialize(EnemyPool::Zombie);
    GameObject::Create("Potions")->AddComponent<BasicObjectPool>()->Initialize(ItemPool::HealthPotion);
    // A pool without an enum cannot be keyed, and the merge must get past it.
    GameObject::Create("NoEnum")->AddComponent<BasicObjectPool>();
  });
  world->Scenes().LoadScene("Level");
  Frames(1);

  // The pools of the start-up scene went with it; the level's two zombie pools are now one.
  BasicObjectPool* zombies = PoolManager::FindPool(EnemyPool::Zombie);
  ASSERT_NE(zombies, nullptr);
  EXPECT_EQ(zombies->GetGameObject()->Name(), "ZombiesA");
  // Two items of its own plus the two moved over from ZombiesB.
  EXPECT_EQ(zombies->Size(), 4);
  EXPECT_EQ(GameObject::Find("ZombiesB"), nullptr);
  EXPECT_EQ(PoolManager::FindPool(ItemPool::HealthPotion)->GetGameObject()->Name(), "Potions");
  EXPECT_EQ(PoolManager::FindPool(EnemyPool::Vampire), nullptr);

  // The moved items are the target's own now: clearing it takes them all.
  std::vector<Ref<GameObject>> taken;
  // Exactly four takes, so the pool is emptied without growing and both moved items are among
  // those taken.
  for (int i = 0; i < 4; ++i) taken.emplace_back(PoolManager::Get(EnemyPool::Zombie));
  EXPECT_EQ(zombies->Size(), 0);
  PoolManager::Clear(EnemyPool::Zombie);
  Frames(1);
  for (auto& item : taken) EXPECT_FALSE(item);
}

TEST_F(PoolManagerTest, TransferPoolRefusesToMoveAPoolIntoItself) {
  BasicObjectPool* zombies = PoolManager::InitializeObjectPool(&EnemyPool::Zombie);
  // A transfer ends by destroying the source's object, so moving a pool into itself would destroy
  // the target as well; it is refused and both items stay.
  PoolManager::TransferPool(zombies, zombies);
  EXPECT_TRUE(
      log.Contains(LogType::Error, "Object pools are the same - EnemyPool_Zombie_1_Pool, EnemyPool_Zombie_1_Pool"));
  EXPECT_EQ(zombies->Size(), 2);

  auto* empty = GameObject::Create("Empty")->AddComponent<BasicObjectPool>();
  PoolManager::TransferPool(empty, zombies);
  Frames(1);
  EXPECT_TRUE(empty->IsAlive());  // nothing to move: left alone
}

TEST_F(PoolManagerTest, DemoForwardsToBothManagersAndItsItemReportsCallbacks) {
  // Samples of the pools' use, registered by this test only.
  engine::serialization::TypeRegistry::Instance().RegisterAll<ObjectPoolDemo, ObjectPoolTestItem>();
  carTemplate->AddComponent<ObjectPoolTestItem>();
  // The pool is made by the first Get below, so the flag and the extra component on the template
  // have to be in place before it.
  zombie->activatePoolCallbacks = true;
  auto* demo = GameObject::Create("Demo")->AddComponent<ObjectPoolDemo>();
  demo->poolEnum = EnemyPool::Zombie;

  GameObject* item = demo->Get();
  ASSERT_NE(item, nullptr);
  demo->Return(item);
  ASSERT_GE(log.Entries().size(), 2u);
  const auto& entries = log.Entries();
  // Read from the end, since other entries may come before these two: the take's callback is last
  // but one and the return's is last.
  EXPECT_EQ(entries[entries.size() - 2].message, "OnPoolObjectDequeued");
  EXPECT_EQ(entries[entries.size() - 2].context, item);
  EXPECT_EQ(entries.back().message, "OnPoolObjectEnqueued");
  EXPECT_EQ(entries.back().type, LogType::Error);

  demo->IndependentRegister(42, carTemplate);
  GameObject* loose = demo->IndependentGet(42);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->GetTransform()->Parent(), nullptr);
  demo->IndependentReturn(loose, 42);
  // rfind with position 0 gives 0 only when the name starts with "Test_"; the digits after it are
  // random. After the return, the item's parent is the pool's holder.
  EXPECT_EQ(loose->GetTransform()->Parent()->GetGameObject()->Name().rfind("Test_", 0), 0u);

  demo->ClearAll();
  EXPECT_EQ(PoolManager::FindPool(EnemyPool::Zombie), nullptr);
  log.Clear();
  // The demo's ClearAll covers the independent pools too, so the id is unknown again.
  EXPECT_EQ(demo->IndependentGet(42), nullptr);
  EXPECT_TRUE(log.Contains("_poolDictionary don't have this id: 42"));
}

}  // namespace

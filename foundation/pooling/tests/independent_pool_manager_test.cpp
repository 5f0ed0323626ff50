/*
 * Exercises IndependentPoolManager, which keeps pools under integer ids, together with the
 * ObjectPoolLowLevel components it creates. Each test builds pools from carTemplate, mostly
 * through the fixture's helper, moves items out and back by id, and reads the result from pool
 * sizes, transforms, the journal of probe callbacks and the captured log. Destroyed objects go
 * away when a frame runs, so tests call Frames(1) before expecting a Ref to be empty. Several
 * tests clear the log or journal midway, so that later checks see only the calls under test.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/world.h"
#include "foundation/pooling/independent_pool_manager.h"
#include "pool_test_support.h"

using namespace foundation::pooling;
using engine::GameObject;
using engine::LogType;
using engine::Ref;
using engine::Vector3;
using pooling_tests::Probe;
using pooling_tests::Wheel;

namespace {

// Expected log texts spell this id out as "id: 7", so changing the number means changing those
// strings too.
constexpr std::int32_t kCars = 7;

// carTemplate, journal, log and world are inherited; the helpers here only register pools, look
// them up and count items.
class IndependentPoolTest : public pooling_tests::PoolFixture {
 protected:
  // Registration hands back no pool here, so the new one is found through its holder object's
  // name. A name still used by another live object could give the wrong holder.
  ObjectPoolLowLevel* Register(PoolObjectProperties props, const std::string& name = "Cars", std::int32_t id = kCars) {
    IndependentPoolManager::RegisterObjectPool(name, id, carTemplate, props);
    return PoolNamed(name);
  }
  // Null both when no object has the name and when the object found carries no pool component.
  static ObjectPoolLowLevel* PoolNamed(const std::string& name) {
    GameObject* holder = GameObject::Find(name);
    return holder ? holder->GetComponent<ObjectPoolLowLevel>() : nullptr;
  }
  // Fills the struct by position, so the argument order has to follow the field order of
  // PoolObjectProperties.
  static PoolObjectProperties Props(int initial, int increase, int max,
                                    PoolOptions options = PoolOptions::TriggerPoolCallbacks) {
    return {initial, increase, max, options};
  }
  // Counts Probe components rather than objects: an item with two probes would count twice. The
  // template carries a probe of its own and is left out, so 0 means that no copy is left, free or
  // in use.
  int CountCars() const {
    int n = 0;
    for (auto* p : world->FindObjectsOfType<Probe>(true)) n += p->GetGameObject() != carTemplate;
    return n;
  }
};

// No settings are passed, so the expected size of 1, maximum of 50 and enabled callbacks are the
// defaults of PoolObjectProperties.
TEST_F(IndependentPoolTest, DefaultRegistrationHoldsOneInactiveItemUnderTheSharedParent) {
  IndependentPoolManager::RegisterObjectPool("Cars", kCars, carTemplate);
  ObjectPoolLowLevel* pool = PoolNamed("Cars");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Size(), 1);
  EXPECT_EQ(pool->MaxPoolSize(), 50);
  EXPECT_EQ(pool->Options(), PoolOptions::TriggerPoolCallbacks);
  EXPECT_EQ(pool->GetTransform()->Parent(), IndependentPoolManager::PoolParent());
  EXPECT_EQ(IndependentPoolManager::PoolParent()->GetGameObject()->Name(), "_IndependentPoolParent");
  ASSERT_EQ(pool->GetTransform()->ChildCount(), 1);
  GameObject* item = pool->GetTransform()->GetChild(0)->GetGameObject();
  EXPECT_EQ(item->Name(), "Car(Clone)");
  EXPECT_FALSE(item->ActiveSelf());
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(IndependentPoolTest, AnEmptyPoolGrowsByItsIncreaseSizeAndAtLeastOne) {
  struct Case {
    int increase;
    int freeAfterTwoTakes;
  };
  // The first take uses the initial item, the second finds the pool empty and makes it grow. An
  // increase of 3 adds three and hands one out, leaving 2 free; increases of 1, 0 and -3 all add
  // one, leaving 0. The ids are 101, 100, 97 and 103.
  for (Case c : {Case{1, 0}, Case{0, 0}, Case{-3, 0}, Case{3, 2}}) {
    ObjectPoolLowLevel* pool = Register(Props(1, c.increase, 50), "Grow", 100 + c.increase);
    GameObject* a = IndependentPoolManager::Get(100 + c.increase);
    GameObject* b = IndependentPoolManager::Get(100 + c.increase);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf());
    EXPECT_EQ(pool->Size(), c.freeAfterTwoTakes) << "increase " << c.increase;
    IndependentPoolManager::DeregisterObjectPool(100 + c.increase);
    // Lets the old holder disappear before the next case looks up the name "Grow" again.
    Frames(1);
  }
  // Both taken items of each case were never returned, so this shows that deregistering destroys
  // items in use.
  EXPECT_EQ(CountCars(), 0);
}

TEST_F(IndependentPoolTest, FreeItemsBeyondTheMaximumAreDestroyedOldestFirst) {
  ObjectPoolLowLevel* pool = Register(Props(1, 1, 50));
  // Refs rather than raw pointers, because ten of these items are destroyed below and the test
  // must be able to see which.
  std::vector<Ref<GameObject>> taken;
  for (int i = 0; i < 60; ++i) taken.emplace_back(IndependentPoolManager::Get(kCars));
  EXPECT_EQ(pool->Size(), 0);  // items in use never count against the maximum
  EXPECT_EQ(log.CountContaining("Max size reached"), 0);

  // Returns go in the order of taking. The first 50 fill the pool; each of the last 10 pushes it
  // to 51 and costs the item that has been free longest, so indexes 0 to 9 are lost and 10 to 59
  // survive.
  for (auto& item : taken) IndependentPoolManager::Return(item.Get(), kCars);
  EXPECT_EQ(pool->Size(), 50);
  EXPECT_EQ(log.CountContaining("Max size reached. Destroying Car(Clone)"), 10);
  Frames(1);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(static_cast<bool>(taken[i]), i >= 10) << i;
  EXPECT_EQ(log.CountContaining("in queue is not referenced in active objects"), 0);

  // A disabled pool does not trim; the next change after it is enabled again does.
  pool->SetEnabled(false);
  // Made outside the pool, which adopts it on return; with trimming off, the size may pass the
  // maximum and reach 51.
  GameObject* extra = GameObject::Instantiate(carTemplate);
  pool->Return(extra);
  EXPECT_EQ(pool->Size(), 51);
  pool->SetEnabled(true);
  // A take followed by a return leaves the count unchanged by itself, so the drop from 51 to 50
  // comes from trimming.
  IndependentPoolManager::Return(IndependentPoolManager::Get(kCars), kCars);
  EXPECT_EQ(pool->Size(), 50);
  // The adopted item was the newest; the oldest one went, and it was the pool's own.
  EXPECT_EQ(log.CountContaining("in queue is not referenced in active objects"), 0);
}

TEST_F(IndependentPoolTest, AnItemIsNeverHandedOutTwice) {
  ObjectPoolLowLevel* pool = Register(Props(1, 1, 50));
  GameObject* item = IndependentPoolManager::Get(kCars);
  IndependentPoolManager::Return(item, kCars);
  // Drops earlier entries so that the second return can be shown to log exactly one.
  log.Clear();
  // The item is already free. Queuing it again would let two later takes receive the same object,
  // so the return is refused and the size stays 1.
  IndependentPoolManager::Return(item, kCars);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].type, LogType::Error);
  EXPECT_EQ(log.Entries()[0].message, "Car(Clone) is already in the pool");
  EXPECT_EQ(log.Entries()[0].context, item);
  EXPECT_EQ(pool->Size(), 1);

  // A set folds equal pointers together, so a size of 3 proves that three takes gave three
  // different items.
  std::set<GameObject*> handed;
  for (int i = 0; i < 3; ++i) handed.insert(IndependentPoolManager::Get(kCars));
  EXPECT_EQ(handed.size(), 3u);

  // A free item put into another pool belongs to that pool only.
  ObjectPoolLowLevel* other = Register(Props(0, 1, 50), "Other", 8);
  GameObject* moved = pool->Get();
  pool->Return(moved);
  // The item is still free in the first pool at this point. That pool has to lose it, or both
  // pools could hand it out; its size of 0 and its next take, a different item, show that it did.
  other->Return(moved);
  EXPECT_EQ(pool->Size(), 0);
  EXPECT_NE(pool->Get(), moved);
  EXPECT_EQ(IndependentPoolManager::Get(8), other->GetTransform()->GetChild(0)->GetGameObject());
}

TEST_F(IndependentPoolTest, DestroyedItemsAreDroppedNotHandedOut) {
  ObjectPoolLowLevel* pool = Register(Props(2, 1, 50));
  // Out of the pool, destroyed with the object it was parented to.
  GameObject* trailer = GameObject::Create("Trailer");
  // Parented to the trailer, the item is destroyed along with it while it is outside the pool.
  Ref<GameObject> out = IndependentPoolManager::Get(kCars, trailer->GetTransform());
  engine::Object::Destroy(trailer);
  Frames(1);
  EXPECT_FALSE(out);
  // Free in the pool, destroyed directly; and one destroyed in the frame it was put back.
  Ref<GameObject> freeItem = pool->GetTransform()->GetChild(0)->GetGameObject();
  engine::Object::Destroy(freeItem.Get());
  Frames(1);
  EXPECT_EQ(pool->Size(), 0);
  GameObject* fresh = IndependentPoolManager::Get(kCars);
  ASSERT_NE(fresh, nullptr);
  IndependentPoolManager::Return(fresh, kCars);
  // The object is only marked for destruction until the frame runs, yet the pool must already
  // leave it out of its size and its takes.
  engine::Object::Destroy(fresh);
  EXPECT_EQ(pool->Size(), 0);
  // No frame has run since the destroy, so the old pointer can still be compared; the pool has to
  // make a new item instead of reviving the marked one.
  GameObject* next = IndependentPoolManager::Get(kCars);
  EXPECT_NE(next, fresh);
  EXPECT_FALSE(next->IsDestroyPending());
  Frames(1);
  // The last item is still in use; clearing takes it too, which leaves no copies.
  pool->Clear();
  Frames(1);
  EXPECT_EQ(CountCars(), 0);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(IndependentPoolTest, GetByComponentGivesTheComponentOrPutsTheItemBack) {
  ObjectPoolLowLevel* pool = Register(Props(1, 1, 50));
  Probe* probe = IndependentPoolManager::GetByComponent<Probe>(kCars);
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->GetGameObject()->ActiveInHierarchy());
  IndependentPoolManager::Return(probe->GetGameObject(), kCars);

  // Forgets the calls of the successful take, so the two entries counted below belong to the
  // failed one.
  journal->calls.clear();
  // The items have no Wheel. The item is taken, the component is looked up and not found, and the
  // item goes back, so the caller gets null and the pool loses nothing; the journal holds one
  // "get" and one "return".
  EXPECT_EQ(IndependentPoolManager::GetByComponent<Wheel>(kCars), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Component not found on Car(Clone) for T component. Will return to pool."));
  EXPECT_EQ(pool->Size(), 1);
  EXPECT_EQ(pool->GetTransform()->GetChild(0)->GetGameObject(), probe->GetGameObject());
  EXPECT_FALSE(probe->GetGameObject()->ActiveSelf());
  ASSERT_EQ(journal->calls.size(), 2u);
  EXPECT_EQ(journal->calls[1].what, "return");
}

TEST_F(IndependentPoolTest, CallbacksRunWhileTheItemIsInactiveAndOnlyWhenAskedFor) {
  // Added before registering, because the pool's items are copies of the template as it is when
  // they are made.
  auto* second = carTemplate->AddComponent<Probe>();
  second->journal = journal;
  second->label = "second";
  Register(Props(1, 1, 50));
  GameObject* item = IndependentPoolManager::Get(kCars);
  IndependentPoolManager::Return(item, kCars);
  // Two probes on one item and two moves, out and back, make four calls, in component order within
  // each move.
  ASSERT_EQ(journal->calls.size(), 4u);
  const char* expected[][2] = {{"get", "probe"}, {"get", "second"}, {"return", "probe"}, {"return", "second"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(journal->calls[i].what, expected[i][0]);
    EXPECT_EQ(journal->calls[i].probe, expected[i][1]);
  }
  EXPECT_FALSE(journal->calls[0].activeSelf);  // taken: called before activation
  EXPECT_TRUE(journal->calls[2].activeSelf);   // returned: called before deactivation

  journal->calls.clear();
  // Items from this pool carry the same probes, so the empty journal is due to the option alone.
  Register(Props(1, 1, 50, PoolOptions::None), "Quiet", 9);
  IndependentPoolManager::Return(IndependentPoolManager::Get(9), 9);
  EXPECT_TRUE(journal->calls.empty());
}

TEST_F(IndependentPoolTest, AFailingCallbackIsLoggedAndTheItemStillComesOut) {
  // Set on the template, so the copy that the pool makes throws as well.
  carTemplate->GetComponent<Probe>()->throwOnGet = true;
  Register(Props(1, 1, 50));
  // The exception must not reach the caller or stop the activation that follows the callback.
  GameObject* item = IndependentPoolManager::Get(kCars);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->ActiveSelf());
  EXPECT_TRUE(log.Contains(LogType::Exception, "probe failed"));
}

TEST_F(IndependentPoolTest, TakenItemsKeepTheirPoseUnlessOneIsGiven) {
  ObjectPoolLowLevel* pool = Register(Props(1, 1, 50));
  GameObject* item = IndependentPoolManager::Get(kCars);
  item->GetTransform()->SetPosition(Vector3(5, 0, 0));
  IndependentPoolManager::Return(item, kCars);

  // The pool holds a single item, so this take must give the same one. It leaves the pool's parent
  // and keeps the world position it was returned with.
  GameObject* again = IndependentPoolManager::Get(kCars);
  ASSERT_EQ(again, item);
  EXPECT_EQ(item->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(item->GetTransform()->Position(), Vector3(5, 0, 0));
  IndependentPoolManager::Return(item, kCars);

  GameObject* road = GameObject::Create("Road");
  road->GetTransform()->SetPosition(Vector3(0, 10, 0));
  // Giving only a parent keeps the world pose: the item stays at (5, 0, 0) although the road is at
  // (0, 10, 0).
  IndependentPoolManager::Get(kCars, road->GetTransform());
  EXPECT_EQ(item->GetTransform()->Parent(), road->GetTransform());
  EXPECT_EQ(item->GetTransform()->Position(), Vector3(5, 0, 0));
  IndependentPoolManager::Return(item, kCars);

  journal->calls.clear();
  const engine::Quaternion turned = engine::Quat::Euler(Vector3(0, 90, 0));
  // The pose is in world space: the item lands on (1, 2, 3), not shifted by the road's height of
  // 10.
  IndependentPoolManager::Get(kCars, Vector3(1, 2, 3), turned, road->GetTransform());
  EXPECT_EQ(item->GetTransform()->Parent(), road->GetTransform());
  EXPECT_NEAR(glm::distance(item->GetTransform()->Position(), Vector3(1, 2, 3)), 0.0f, 1e-5f);
  // A quaternion and its negative describe the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(glm::abs(glm::dot(item->GetTransform()->Rotation(), turned)), 1.0f, 1e-5f);
  ASSERT_EQ(journal->calls.size(), 1u);
  EXPECT_NEAR(glm::distance(journal->calls[0].position, Vector3(1, 2, 3)), 0.0f, 1e-5f);  // placed before waking
  pool->Return(item);

  // Unlike the manager's call with a parent, the pool's own call puts the item at the parent's
  // origin.
  pool->Get(road->GetTransform());
  EXPECT_EQ(item->GetTransform()->LocalPosition(), Vector3(0, 0, 0));
}

TEST_F(IndependentPoolTest, ClearAndDeregisterDestroyItemsInUseToo) {
  // Three items are made and one is taken, so the clear below meets both free items and one in
  // use.
  ObjectPoolLowLevel* pool = Register(Props(3, 1, 50));
  Ref<GameObject> inUse = IndependentPoolManager::Get(kCars);
  pool->Clear();
  Frames(1);
  EXPECT_FALSE(inUse);
  EXPECT_EQ(pool->Size(), 0);
  EXPECT_EQ(CountCars(), 0);

  // A cleared pool stays registered and grows again on demand; only deregistering removes the id.
  Ref<GameObject> again = IndependentPoolManager::Get(kCars);
  ASSERT_TRUE(again);
  Ref<GameObject> holder = pool->GetGameObject();
  IndependentPoolManager::DeregisterObjectPool(kCars);
  Frames(1);
  EXPECT_FALSE(again);
  EXPECT_FALSE(holder);
  EXPECT_EQ(IndependentPoolManager::Get(kCars), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "_poolDictionary don't have this id: 7"));
  // The id is free again.
  EXPECT_NE(Register(Props(1, 1, 50)), nullptr);
}

TEST_F(IndependentPoolTest, MisuseIsLoggedAndChangesNothing) {
  // Without a template the call must stop before making a holder object, which the failed lookup
  // by name confirms.
  IndependentPoolManager::RegisterObjectPool("NoTemplate", 1, nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "gameObject null"));
  EXPECT_EQ(GameObject::Find("NoTemplate"), nullptr);

  ObjectPoolLowLevel* first = Register(Props(1, 1, 50));
  IndependentPoolManager::RegisterObjectPool("Second", kCars, carTemplate);
  EXPECT_TRUE(log.Contains(LogType::Error, "_poolDictionary already have this id: 7"));
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
  // The id must still lead to the first pool: the take gives its only item and brings its size to
  // 0.
  EXPECT_EQ(IndependentPoolManager::Get(kCars)->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(first->Size(), 0);

  struct Call {
    const char* name;
    void (*run)();
  };
  // The lambdas capture nothing, so they convert to plain function pointers and repeat the unused
  // id as a literal. Return also gets a null object and still reports the id.
  const Call unknown[] = {
      {"Get", [] { EXPECT_EQ(IndependentPoolManager::Get(-5), nullptr); }},
      {"GetByComponent", [] { EXPECT_EQ(IndependentPoolManager::GetByComponent<Probe>(-5), nullptr); }},
      {"Return", [] { IndependentPoolManager::Return(nullptr, -5); }},
      {"Deregister", [] { IndependentPoolManager::DeregisterObjectPool(-5); }},
  };
  for (const Call& c : unknown) {
    log.Clear();
    c.run();
    EXPECT_TRUE(log.Contains(LogType::Error, "_poolDictionary don't have this id: -5")) << c.name;
  }
}

TEST_F(IndependentPoolTest, APoolDestroyedWithItsSceneReportsNullUntilDeregistered) {
  ObjectPoolLowLevel* pool = Register(Props(1, 1, 50));
  GameObject* out = IndependentPoolManager::Get(kCars);
  // The root above the pool is the shared parent, so the pool goes with it. The item taken before
  // has no parent and survives, to be returned below.
  engine::Object::Destroy(pool->GetGameObject()->GetTransform()->Root()->GetGameObject());
  Frames(1);
  log.Clear();
  EXPECT_EQ(IndependentPoolManager::Get(kCars), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "objectPool is null"));
  log.Clear();
  IndependentPoolManager::Return(out, kCars);
  EXPECT_TRUE(log.Contains(LogType::Error, "objectPool is null"));
  log.Clear();
  // The id is still listed although its pool is gone; deregistering must drop the entry without an
  // error, so that the id can be registered again.
  IndependentPoolManager::DeregisterObjectPool(kCars);
  EXPECT_EQ(log.Count(LogType::Error), 0);
  // The shared parent went with it and comes back for the next registration.
  ObjectPoolLowLevel* again = Register(Props(1, 1, 50));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetTransform()->Parent()->GetGameObject()->Name(), "_IndependentPoolParent");
}

TEST_F(IndependentPoolTest, ClearAllDestroysEveryPoolAndTheSharedParent) {
  GameObject* uiPool = GameObject::Create("_Pool");
  Register(Props(2, 1, 50));
  // This pool lives under a parent chosen by the caller. ClearAll has to destroy the pool there
  // but leave that parent in place.
  IndependentPoolManager::RegisterObjectPool("Toasts", 2, carTemplate, std::nullopt, uiPool->GetTransform());
  Ref<engine::Transform> parent = IndependentPoolManager::PoolParent();
  Ref<GameObject> inUse = IndependentPoolManager::Get(2);
  IndependentPoolManager::ClearAll();
  Frames(1);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(inUse);
  EXPECT_EQ(CountCars(), 0);
  EXPECT_EQ(uiPool->GetTransform()->ChildCount(), 0);
  log.Clear();
  EXPECT_EQ(IndependentPoolManager::Get(2), nullptr);
  EXPECT_TRUE(log.Contains("_poolDictionary don't have this id: 2"));
  // The accessor makes a new shared parent when the old one is gone, so asking for it after a
  // clear never gives null.
  EXPECT_NE(IndependentPoolManager::PoolParent(), nullptr);
}

TEST_F(IndependentPoolTest, APoolWithoutItsTemplateOrSettingsGivesNothing) {
  GameObject* holder = GameObject::Create("Bare");
  // Added by hand and never initialised, so it has no template or settings and must refuse to give
  // items.
  auto* bare = holder->AddComponent<ObjectPoolLowLevel>();
  EXPECT_EQ(bare->Size(), 0);
  EXPECT_EQ(bare->Get(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Pool is not initialized yet"));

  ObjectPoolLowLevel* pool = Register(Props(1, 1, 50));
  // Empties the pool, so the next take has to grow it and needs the template that is about to be
  // destroyed.
  IndependentPoolManager::Get(kCars);
  engine::Object::Destroy(carTemplate);
  Frames(1);
  log.Clear();
  EXPECT_EQ(IndependentPoolManager::Get(kCars), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "template of the pool Cars is missing"));
  EXPECT_EQ(pool->Size(), 0);
}

}  // namespace

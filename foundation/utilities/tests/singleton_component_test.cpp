/*
 * Checks how a component type keeps one registered instance per world. The first component added
 * claims the slot, a later one logs an error, and the slot frees up when the holder is destroyed.
 * A type that sets isKeptAcrossScenes also moves its object to the persistent scene and has
 * duplicates destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/testing/world_fixture.h"
#include "foundation/utilities/singleton_component.h"

using namespace engine;
using foundation::utilities::SingletonComponent;

namespace test_singletons {

class Holder final : public SingletonComponent<Holder> {};

class KeptHolder final : public SingletonComponent<KeptHolder> {
 public:
  // Set in the constructor so that it is already in place when AddComponent goes on to claim the
  // instance.
  KeptHolder() { isKeptAcrossScenes = true; }
};

}  // namespace test_singletons

ENGINE_TYPE_NAME(test_singletons::Holder, "Tests.Singletons.Holder");
ENGINE_TYPE_NAME(test_singletons::KeptHolder, "Tests.Singletons.KeptHolder");

using namespace test_singletons;

namespace {

class SingletonComponentTest : public engine::testing::WorldFixture {};

TEST_F(SingletonComponentTest, TheFirstInstanceWinsAndAPlainDuplicateSurvives) {
  EXPECT_FALSE(Holder::Exists());
  auto* first = GameObject::Create("first")->AddComponent<Holder>();
  // Held as a Ref, which turns empty if the object is destroyed, so survival can be tested after
  // the frame.
  Ref<Holder> second = GameObject::Create("second")->AddComponent<Holder>();
  EXPECT_TRUE(
      log.Contains(LogType::Error, "[SingletonComponent] Instance already set for type Tests.Singletons.Holder"));
  Frames(1);
  EXPECT_TRUE(second);
  EXPECT_EQ(Holder::Instance(), first);
  // A duplicate cannot take the slot over while the first instance is alive.
  EXPECT_FALSE(second->SetInstance());

  // Once the instance is gone, a later object becomes the instance.
  Object::Destroy(first->GetGameObject());
  // Destruction takes effect by the end of the frame, so the slot is checked only after stepping.
  Frames(1);
  EXPECT_FALSE(Holder::Exists());
  EXPECT_EQ(Holder::Instance(), nullptr);
  auto* third = GameObject::Create("third")->AddComponent<Holder>();
  EXPECT_EQ(Holder::Instance(), third);
  EXPECT_TRUE(third->SetInstance());  // asking again for itself keeps it
}

TEST_F(SingletonComponentTest, AKeptInstanceLivesAcrossScenesAndAKeptDuplicateIsDestroyed) {
  Ref<GameObject> parent = GameObject::Create("parent");
  auto* go = GameObject::Create("kept", parent->GetTransform());
  Ref<KeptHolder> kept = go->AddComponent<KeptHolder>();
  // Being kept detaches the object from its parent, which lets it outlive the parent's scene.
  EXPECT_EQ(go->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(go->GetScene(), world->Scenes().PersistentScene());

  Ref<GameObject> dupObject = GameObject::Create("duplicate");
  dupObject->AddComponent<KeptHolder>();
  EXPECT_TRUE(log.Contains(LogType::Error, "Instance already set for type Tests.Singletons.KeptHolder"));
  Frames(1);
  EXPECT_FALSE(dupObject);

  world->Scenes().RegisterScene("Next", [](Scene&) {});
  world->Scenes().LoadScene("Next");
  Frames(1);
  EXPECT_TRUE(kept);
  // The parent stayed in the old scene and went with it, while its former child lives on.
  EXPECT_FALSE(parent);
  EXPECT_EQ(KeptHolder::Instance(), kept.Get());
}

}  // namespace

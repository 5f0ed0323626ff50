/*
 * Runs the content-backed prop spawner inside a physics scene and checks what it places there. The
 * fixture registers the level and tracking types and points both asset roots at the source tree,
 * so the committed content is what gets loaded. The test requests three props one after another
 * from a coroutine, runs frames until it has finished, then inspects the spawned objects in the
 * order of the requests.
 */
#include <gtest/gtest.h>

#include "core/level/level_data.h"
#include "core/level/types.h"
#include "engine/assets/addressables.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/testing/scene/physics_scene.h"
#include "race/tracking/race_trigger_components.h"
#include "race/tracking/types.h"
#include "race/wiring/content_race_prop_spawner.h"

namespace race::wiring {
namespace {

// The committed props, placed as a race places them.
class PropSpawnerTest : public engine::testing::PhysicsSceneFixture {
 protected:
  PropSpawnerTest() {
    core::level::RegisterLevelTypes();
    tracking::RegisterTrackingTypes();
    engine::assets::Addressables::SetContentRoot(engine::testing::SourceDir() + "/content");
    engine::assets::Resources::SetRoot(engine::testing::SourceDir() + "/content/resources");
    // The prop references are held statically, so they are dropped before and after a test to keep
    // one test's container out of the next.
    core::level::LevelPropReferenceContainer::Unload();
  }
  ~PropSpawnerTest() override { core::level::LevelPropReferenceContainer::Unload(); }
};

TEST_F(PropSpawnerTest, TheFinishLineAndCheckpointsArePlacedWithTheirTriggers) {
  engine::GameObject* parent = engine::GameObject::Create("LevelScope");
  ContentRacePropSpawner spawner(parent->GetTransform());
  ASSERT_TRUE(spawner.HasProp(contracts::RacePropKind::FinishLine));
  contracts::RacePoint line;
  line.position = {0, 0, 300};
  contracts::RacePoint checkpoint;
  checkpoint.position = {0, 0, 100};
  bool done = false;
  // The lambda captures nothing because captures would live in the lambda object, which dies at
  // the end of this statement, while parameters are kept in the coroutine's own frame. The flag is
  // set only after the third spawn has completed.
  [](ContentRacePropSpawner& s, contracts::RacePoint l, contracts::RacePoint c, bool& finished) -> engine::Task<> {
    co_await s.SpawnProp(contracts::RacePropKind::FinishLine, l, 0);
    co_await s.SpawnProp(contracts::RacePropKind::Checkpoint, c, 0);
    co_await s.SpawnProp(contracts::RacePropKind::SpeedTrap, l, 0);
    finished = true;
  }(spawner, line, checkpoint, done)
                                                                                                       .Forget();
  ASSERT_TRUE(FramesUntil([&] { return done; }));
  ASSERT_EQ(spawner.Spawned().size(), 3u);
  engine::GameObject* finish = spawner.Spawned()[0];
  EXPECT_NE(finish->GetComponent<tracking::FinishLineTrigger>(), nullptr);
  EXPECT_NE(finish->GetComponent<engine::physics::Collider>(), nullptr);
  EXPECT_NEAR(finish->GetTransform()->Position().z, 300, 1e-3);
  EXPECT_NEAR(finish->GetTransform()->LocalScale().x, 0.8f, 1e-5);
  EXPECT_EQ(finish->GetTransform()->Parent()->GetGameObject()->Name(), "FinishLineWrapper");
  EXPECT_NE(spawner.Spawned()[1]->GetComponent<tracking::CheckpointTrigger>(), nullptr);
  EXPECT_NEAR(spawner.Spawned()[1]->GetTransform()->Position().z, 100, 1e-3);
  // The speed trap was requested with the finish line's point and carries the same trigger type as
  // the finish line.
  EXPECT_NE(spawner.Spawned()[2]->GetComponent<tracking::FinishLineTrigger>(), nullptr);
}

}  // namespace
}  // namespace race::wiring

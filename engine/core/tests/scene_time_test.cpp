/*
 * Runs scene loading, the clock and the loop hooks through a World and checks what game code can
 * observe: the order of events, which objects live on, how scaled and unscaled time advance, and
 * which hooks run when. The scene and clock tests share a fixture that supplies the world and the
 * log, and they advance it by frames, by seconds or by one Step. The hook tests build their own
 * World, so that one call to Step is one pass over the hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tasks/tasks.h"
#include "engine/testing/world_fixture.h"

using namespace engine;

namespace {

class SceneTest : public engine::testing::WorldFixture {};

TEST_F(SceneTest, AdditiveLoadAndUnloadRaiseEventsInOrder) {
  auto& sm = world->Scenes();
  sm.RegisterScene("Main", [](Scene&) { GameObject::Create("main-root"); });
  sm.RegisterScene("Garage", [](Scene&) { GameObject::Create("garage-root"); });
  std::vector<std::string> events;
  sm.sceneLoaded.Subscribe([&](Scene* s, LoadSceneMode m) {
    events.push_back("loaded " + s->Name() + (m == LoadSceneMode::Additive ? " additive" : " single"));
  });
  sm.sceneUnloaded.Subscribe([&](Scene* s) { events.push_back("unloaded " + s->Name()); });
  sm.activeSceneChanged.Subscribe([&](Scene*, Scene* n) { events.push_back("active " + (n ? n->Name() : "-")); });

  sm.LoadScene("Main");
  // The async load returns before its work is done; frames must run for it to finish. The limit of
  // 10 makes a load that hangs fail the test.
  auto op = sm.LoadSceneAsync("Garage", LoadSceneMode::Additive);
  EXPECT_FALSE(op.IsDone());
  ASSERT_TRUE(FramesUntil([&] { return op.IsDone(); }, 10));
  Scene* garage = op.GetScene();
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(sm.GetActiveScene()->Name(), "Main") << "an additive load keeps the active scene";
  ASSERT_EQ(garage->RootCount(), 1);
  // Taken while the object is alive: the Ref must read as empty after the unload, where a plain
  // pointer could not be tested.
  Ref<GameObject> garageRoot(garage->GetRootGameObjects()[0]);

  auto un = sm.UnloadSceneAsync(garage);
  ASSERT_TRUE(FramesUntil([&] { return un.IsDone(); }, 10));
  EXPECT_FALSE(garageRoot);
  // The first entry has no name after "unloaded" because the scene that was active before "Main"
  // has an empty name. A single load therefore raises unloaded, active changed, loaded, in that
  // order, while the additive load and the unload of a scene that is not active raise one event
  // each.
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded ", "active Main", "loaded Main single",
                                              "loaded Garage additive", "unloaded Garage"}));
}

// The destroy queue runs at the end of the frame; a scene unloaded earlier in that frame has
// already freed the object queued, and the queue must pass over it.
TEST_F(SceneTest, AnObjectQueuedForDestroyAndFreedByItsScenesUnloadIsPassedOver) {
  auto& sm = world->Scenes();
  sm.RegisterScene("Main", [](Scene&) {});
  sm.RegisterScene("Level", [](Scene&) { GameObject::Create("car")->AddComponent<Component>(); });
  sm.LoadScene("Main");
  auto op = sm.LoadSceneAsync("Level", LoadSceneMode::Additive);
  ASSERT_TRUE(FramesUntil([&] { return op.IsDone(); }, 10));
  Ref<GameObject> car(op.GetScene()->GetRootGameObjects()[0]);
  // Both the component and its object are queued, so the queue holds two entries into the scene
  // that is unloaded next.
  Object::Destroy(car->GetComponent<Component>());
  Object::Destroy(car.Get());
  auto un = sm.UnloadSceneAsync(op.GetScene());
  ASSERT_TRUE(FramesUntil([&] { return un.IsDone(); }, 10));
  Frames(2);
  EXPECT_FALSE(car);
}

TEST_F(SceneTest, ActivationWaitsUntilAllowedAndPersistentObjectsSurvive) {
  auto& sm = world->Scenes();
  sm.RegisterScene("A", [](Scene&) { GameObject::Create("in-a"); });
  sm.RegisterScene("B", [](Scene&) {});
  sm.LoadScene("A");
  auto* keeper = GameObject::Create("keeper");
  sm.DontDestroyOnLoad(keeper);
  Ref<GameObject> inA(GameObject::Find("in-a"));
  // No mode is given, and the load replaces "A": the assertions below expect its object gone and
  // "B" active.
  auto op = sm.LoadSceneAsync("B");
  op.SetAllowSceneActivation(false);
  Frames(5);
  // A load held back from activation stops at 0.9 and is not done, however many frames pass.
  EXPECT_FLOAT_EQ(op.Progress(), 0.9f);
  EXPECT_FALSE(op.IsDone());
  op.SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(op.IsDone());
  EXPECT_FALSE(inA);
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
  EXPECT_EQ(sm.GetActiveScene()->Name(), "B");
}

TEST_F(SceneTest, UnknownSceneFailsWithALogLine) {
  // The operation comes back already done and failed, with no frame run, so a caller that waits on
  // IsDone does not wait forever.
  auto op = world->Scenes().LoadSceneAsync("Nope");
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(op.Failed());
  EXPECT_TRUE(log.Contains(LogType::Error, "Nope"));
}

TEST_F(SceneTest, TimeScaleZeroFreezesScaledTimeAndFixedSteps) {
  int fixedSteps = 0;
  world->AddHook(LoopHook::Physics, [&] { ++fixedSteps; });
  Seconds(1.0);
  // One second at the default step of 0.02 is 50 steps; one more or less is allowed for what is
  // left over in the accumulator.
  EXPECT_NEAR(fixedSteps, 50, 1);
  Time::SetTimeScale(0);
  fixedSteps = 0;
  double t0 = Time::TimeAsDouble();
  Seconds(1.0);
  EXPECT_EQ(fixedSteps, 0);
  // Compared with the value read before, since scaled time must not move at all. Unscaled time has
  // run through both seconds, hence 2.0 below.
  EXPECT_DOUBLE_EQ(Time::TimeAsDouble(), t0);
  EXPECT_NEAR(Time::UnscaledTime(), 2.0f, 1e-3f);
}

TEST_F(SceneTest, LongFrameIsClampedByMaximumDeltaTime) {
  int fixedSteps = 0;
  world->AddHook(LoopHook::Physics, [&] { ++fixedSteps; });
  world->Step(5.0f);
  // The 5 second frame counts as 1/3 second, and 0.3333 / 0.02 is about 16.7 steps, so 17 is the
  // upper bound. Unclamped it would be about 250.
  EXPECT_LE(fixedSteps, 17);
  EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-5f);
}

}  // namespace

namespace {

// Systems made in any order still run in HookOrder; hooks added or removed while their frame
// point runs change the list only when that pass is over.
TEST(HookOrderTest, HooksRunInHookOrderWhicheverWasAddedFirst) {
  World world;
  std::vector<std::string> ran;
  world.AddHook(LoopHook::Input, [&] { ran.push_back("game"); });
  world.AddHook(LoopHook::Input, HookOrder::UiEvents, [&] { ran.push_back("ui"); });
  world.AddHook(LoopHook::Input, HookOrder::Audio, [&] { ran.push_back("audio"); });
  world.AddHook(LoopHook::Input, HookOrder::Input, [&] { ran.push_back("input"); });
  // Has the same order value as "ui", so the order of adding decides between the two.
  world.AddHook(LoopHook::Input, HookOrder::UiEvents, [&] { ran.push_back("ui2"); });
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(ran, (std::vector<std::string>{"input", "ui", "ui2", "audio", "game"}));
}

TEST(HookOrderTest, ChangesDuringAPassTakeEffectInTheNextPass) {
  World world;
  std::vector<std::string> ran;
  int late = 0;
  int removable = 0;
  removable = world.AddHook(LoopHook::Update, HookOrder::Default, [&] { ran.push_back("removed"); });
  world.AddHook(LoopHook::Update, HookOrder::Input, [&] {
    ran.push_back("first");
    // Adds and removes in the first pass only: once late holds the new hook's id, later passes
    // skip this block.
    if (late == 0) {
      late = world.AddHook(LoopHook::Update, HookOrder::Input, [&] { ran.push_back("late"); });
      world.RemoveHook(removable);
      // Many additions in one pass: the running list must not move under the loop.
      for (int i = 0; i < 64; ++i) world.AddHook(LoopHook::Update, [] {});
    }
  });
  world.Step(1.0f / 60.0f);
  // The two changes differ within the running pass: the added hook waits for the next one, but the
  // removed hook is already skipped in this one.
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  ran.clear();
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "late"}));
  world.RemoveHook(late);
  ran.clear();
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

}  // namespace

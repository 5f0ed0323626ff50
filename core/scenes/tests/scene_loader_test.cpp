/*
 * Runs the scene loader inside a test world, frame by frame, and checks what it keeps: the current
 * main scene, the loaded sub-scenes, the loads in flight and the active scene. Each test begins in
 * a bare Starter scene built by the fixture, starts loader tasks and lets Await step frames until
 * they end. The garage tests take their scene from the AdditiveSceneReferencesHolder resource, so
 * that resource must name a loadable garage. Error cases are checked through the captured log as
 * well as the returned value.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/level/level_data.h"
#include "core/level/types.h"
#include "core/scenes/scene_loader.h"
#include "core/scenes/types.h"
#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "foundation/loader/types.h"

namespace {

using core::scenes::AdditiveSceneType;
using core::scenes::MainSceneType;
using core::scenes::SceneLoader;

// Gives each test its own world with Starter loaded and known to the loader as the current main
// scene.
class SceneLoaderTest : public engine::testing::WorldFixture {
 protected:
  SceneLoaderTest() {
    foundation::loader::RegisterLoaderTypes();
    core::level::RegisterLevelTypes();
    core::scenes::RegisterScenesTypes();
    // Main scenes of their own, so the test needs none of the game's start-up.
    for (const char* name : {"Starter", "Game"})
      world->Scenes().RegisterScene(name, [](engine::Scene&) { engine::GameObject::Create("Ground"); });
    // This load goes straight to the world's scene manager and not through SceneLoader, so the
    // loader has to be told afterwards to look at the active scene.
    world->Scenes().LoadScene("Starter");
    SceneLoader::DetectCurrentMainScene();
  }
  // Steps frames until the task completes, giving up after 600, and hands back its result. The
  // task is taken by value, so it stays alive for the whole wait.
  template <class T>
  T Await(engine::Task<T> task) {
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns T.
    EXPECT_TRUE(FramesUntil([&task] { return task.IsCompleted(); }, 600));
    return task.Result();
  }
  void Await(engine::Task<> task) {
    EXPECT_TRUE(FramesUntil([&task] { return task.IsCompleted(); }, 600));
    task.Result();
  }
};

TEST_F(SceneLoaderTest, TheGarageLoadsOnceAndBecomesTheActiveScene) {
  auto first = Await(SceneLoader::LoadSubScene(AdditiveSceneType::GarageScene, true));
  ASSERT_TRUE(first);
  EXPECT_TRUE(SceneLoader::IsSubSceneLoaded(AdditiveSceneType::GarageScene));
  EXPECT_EQ(world->Scenes().GetActiveScene(), first->scene);
  // The sub-scene appears under its scene name, Garage, and not under its type name, GarageScene:
  // "Starter" + "_" + "Garage" + "_".
  EXPECT_EQ(SceneLoader::LoadedScenesText(), "Starter_Garage_");
  // Takes the active state away from the garage first; otherwise the last active-scene check would
  // pass even if a repeated load activated nothing.
  SceneLoader::ActivateMainScene();
  auto again = Await(SceneLoader::LoadSubScene(AdditiveSceneType::GarageScene, true));
  EXPECT_EQ(again, first);
  EXPECT_EQ(world->Scenes().GetActiveScene(), first->scene);
  EXPECT_FALSE(SceneLoader::IsLoading());
}

TEST_F(SceneLoaderTest, OverlappingLoadsOfOneSceneEachKeepTheirMarkAndShareTheEntry) {
  // Both loads start before a frame is stepped here, so the second is requested while the first is
  // still in flight.
  auto a = SceneLoader::LoadSubScene(AdditiveSceneType::GarageScene, false);
  auto b = SceneLoader::LoadSubScene(AdditiveSceneType::GarageScene, false);
  const auto* reference = core::scenes::AdditiveSceneReferencesHolder::Instance().Find(AdditiveSceneType::GarageScene);
  // Two loads give two marks. With a single shared mark, the first load to finish would make the
  // scene look idle while the other was still running.
  EXPECT_EQ(SceneLoader::LoadingCount(reference), 2);
  EXPECT_TRUE(SceneLoader::IsLoading());
  ASSERT_TRUE(FramesUntil([&] { return a.IsCompleted() && b.IsCompleted(); }));
  // Compares pointers: both callers must receive the same request object, not two equal ones.
  EXPECT_EQ(a.Result(), b.Result());
  EXPECT_EQ(SceneLoader::LoadedSubScenes().size(), 1u);
  EXPECT_FALSE(SceneLoader::IsLoading());
}

TEST_F(SceneLoaderTest, AMainSceneLoadDropsTheSubScenesItReplaced) {
  ASSERT_TRUE(Await(SceneLoader::LoadSubScene(AdditiveSceneType::GarageScene, true)));
  std::vector<MainSceneType> loaded;
  // The subscription lasts as long as sub, so it has to stay in scope until the load has finished.
  auto sub = SceneLoader::OnMainSceneLoaded().SubscribeScoped([&loaded](MainSceneType t) { loaded.push_back(t); });
  std::vector<float> progress;
  Await(SceneLoader::LoadMainScene(MainSceneType::Game, [&progress](float p) { progress.push_back(p); }));
  EXPECT_EQ(SceneLoader::CurrentMainScene(), MainSceneType::Game);
  // Equality with a one-element list also proves that the event fired just once.
  EXPECT_EQ(loaded, std::vector<MainSceneType>{MainSceneType::Game});
  EXPECT_TRUE(SceneLoader::LoadedSubScenes().empty());
  EXPECT_FALSE(SceneLoader::IsSubSceneLoaded(AdditiveSceneType::GarageScene));
  // Fatal, because front() and back() on an empty vector are undefined.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0.0f);
  EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(SceneLoaderTest, TheGarageLoadsAgainAfterAMainSceneReplacedIt) {
  auto first = Await(SceneLoader::LoadSubScene(AdditiveSceneType::GarageScene, true));
  ASSERT_TRUE(first);
  // The main scene load removes the garage without any call to UnloadSubSceneAsync. An entry left
  // behind would make the next garage load look like a repeat.
  Await(SceneLoader::LoadMainScene(MainSceneType::Game));
  ASSERT_FALSE(SceneLoader::IsSubSceneLoaded(AdditiveSceneType::GarageScene));
  auto again = Await(SceneLoader::LoadSubScene(AdditiveSceneType::GarageScene, true));
  ASSERT_TRUE(again);
  // The first request is still held here, so its old scene pointer can be compared; it is not
  // dereferenced.
  EXPECT_NE(again->scene, first->scene);
  EXPECT_TRUE(again->HasValidScene());
  EXPECT_TRUE(SceneLoader::IsSubSceneLoaded(AdditiveSceneType::GarageScene));
  EXPECT_EQ(world->Scenes().GetActiveScene(), again->scene);
  EXPECT_EQ(SceneLoader::LoadedScenesText(), "Game_Garage_");
  // Neither message may appear: the second load has to run as a fresh one, not as a repeat or a
  // failure.
  EXPECT_FALSE(log.Contains("Scene already loaded"));
  EXPECT_FALSE(log.Contains("Scene not loaded"));
  // And it unloads as any garage does.
  EXPECT_TRUE(Await(SceneLoader::UnloadSubSceneAsync(AdditiveSceneType::GarageScene)));
  EXPECT_FALSE(SceneLoader::IsSubSceneLoaded(AdditiveSceneType::GarageScene));
}

TEST_F(SceneLoaderTest, UnloadingTheActiveGarageGivesTheMainSceneBack) {
  ASSERT_TRUE(Await(SceneLoader::LoadSubScene(AdditiveSceneType::GarageScene, true)));
  int unloaded = 0;
  auto sub = SceneLoader::OnSubSceneUnloaded().SubscribeScoped([&unloaded](AdditiveSceneType) { ++unloaded; });
  EXPECT_TRUE(Await(SceneLoader::UnloadSubSceneAsync(AdditiveSceneType::GarageScene)));
  EXPECT_EQ(unloaded, 1);
  // The garage was active when it went, so the main scene has to take over as the active one.
  EXPECT_EQ(world->Scenes().GetActiveScene(), SceneLoader::MainScene());
  EXPECT_TRUE(SceneLoader::LoadedSubScenes().empty());
  // Nothing of the type left: done.
  EXPECT_TRUE(Await(SceneLoader::UnloadSubSceneAsync(AdditiveSceneType::GarageScene)));
}

// A level data loaded again is a new object with its own references: the scene its first copy
// loaded is found, and unloaded, by address, also once that first copy is gone.
TEST_F(SceneLoaderTest, ASubSceneIsFoundByItsAddressNotByTheReferenceObject) {
  const auto* holder = core::scenes::AdditiveSceneReferencesHolder::Instance().Find(AdditiveSceneType::GarageScene);
  ASSERT_NE(holder, nullptr);
  // Made on the heap so that it can be destroyed while the scene it loaded stays loaded.
  auto first = std::make_unique<engine::assets::AssetReference>(holder->AssetGUID());
  // The garage's address is loaded under the MapScene type: the reference picks the scene, and the
  // type is only the label the caller files it under.
  ASSERT_TRUE(Await(SceneLoader::LoadSubScene(first.get(), AdditiveSceneType::MapScene, false)));
  first.reset();
  engine::assets::AssetReference again(holder->AssetGUID());
  std::shared_ptr<core::scenes::SceneLoadRequest> entry;
  int index = -1;
  ASSERT_TRUE(SceneLoader::TryFindLoadedSubScene(&again, entry, index));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(entry->sceneReference.AssetGUID(), holder->AssetGUID());
  // No type is passed, so the default MapScene applies, the same type the scene was loaded under.
  EXPECT_TRUE(Await(SceneLoader::UnloadSubSceneAsync(&again)));
  EXPECT_TRUE(SceneLoader::LoadedSubScenes().empty());
  EXPECT_FALSE(SceneLoader::IsSubSceneLoaded(AdditiveSceneType::MapScene));
}

TEST_F(SceneLoaderTest, BadInputIsLoggedAndAnswersNone) {
  EXPECT_EQ(Await(SceneLoader::LoadLevelMapScene(nullptr)), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "levelData is null"));
  // A default level data has no map, which gets past the null check and reaches the second one.
  core::level::LevelData noMap;
  EXPECT_EQ(Await(SceneLoader::LoadLevelMapScene(&noMap)), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "levelData.map is null"));
  engine::assets::AssetReference unknown("0123456789abcdef0123456789abcdef");
  // Unloading by a reference that matches nothing gives false and an error, while unloading by a
  // type with nothing loaded gives true.
  EXPECT_FALSE(Await(SceneLoader::UnloadSubSceneAsync(&unknown)));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "UnloadSubScene:: Scene not loaded: "));
  EXPECT_EQ(Await(SceneLoader::LoadSubScene(&unknown, AdditiveSceneType::MapScene, true)), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Scene not loaded: "));
  // The failed load must have taken its mark off too, or the loader would report loading for good.
  EXPECT_FALSE(SceneLoader::IsLoading());
  SceneLoader::ActivateSubScene(AdditiveSceneType::GarageScene);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Scene not loaded for this type: GarageScene"));
}

TEST_F(SceneLoaderTest, AnUnknownActiveSceneIsTakenAsTheStarter) {
  // The scene manager knows this scene, but its name is not one of the main scenes, so detection
  // has to fall back.
  world->Scenes().RegisterScene("Elsewhere", [](engine::Scene&) {});
  world->Scenes().LoadScene("Elsewhere");
  SceneLoader::DetectCurrentMainScene();
  EXPECT_EQ(SceneLoader::CurrentMainScene(), MainSceneType::Starter);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Current scene is not defined to MainScenes dictionary: Elsewhere"));
  // Detecting again from a known scene shows that the fallback does not stick: the active scene is
  // read anew at each call.
  world->Scenes().LoadScene("Game");
  SceneLoader::DetectCurrentMainScene();
  EXPECT_EQ(SceneLoader::CurrentMainScene(), MainSceneType::Game);
}

}  // namespace

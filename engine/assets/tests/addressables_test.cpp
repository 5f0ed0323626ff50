/*
 * Drives Addressables frame by frame against the fixture's small content folder. Most tests start
 * a load, step frames until its handle is done, check the result and the captured log, then
 * release and check that no operation is left over. Handles are counted: requests for one file
 * share a load, and the last release frees it. Scenes, instances and asset references are tested
 * as further owners of such loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/assets/addressables.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/tests/test_types.h"

using namespace engine;
using namespace engine::assets;
using assets_test::CarBody;
using assets_test::Tuning;
using assets_test::Wheel;

namespace {

// Adds nothing to the shared fixture; it only gives these tests their suite name.
class AddressablesTest : public assets_test::ContentFixture {};

TEST_F(AddressablesTest, LoadsTakeAFrameAndRequestsForOneFileShareOneCountedLoad) {
  AsyncOperationHandle a = Addressables::LoadAssetAsync("Tuning/Fast");
  // The GUID and the address name the same file.
  AsyncOperationHandle b = Addressables::LoadAssetAsync("0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(a.IsValid());
  EXPECT_FALSE(a.IsDone()) << "a load never completes in the frame it was asked for";
  EXPECT_EQ(a, b);
  // Two requests made one operation with a count of two, so each handle below owes one release.
  EXPECT_EQ(a.ReferenceCount(), 2);
  ASSERT_EQ(Addressables::GetAllOperations().size(), 1u);
  EXPECT_EQ(Addressables::GetAllOperations()[0].DebugName(), "DataAsset(Tuning/Fast)");

  Frames(1);
  ASSERT_TRUE(a.Succeeded());
  auto* tuning = a.ResultAs<Tuning>();
  ASSERT_NE(tuning, nullptr);
  EXPECT_FLOAT_EQ(tuning->grip, 2.5f);
  EXPECT_EQ(tuning->Name(), "tuning_fast") << "unnamed assets are named after their file";
  EXPECT_EQ(tuning->SourceKey(), "Tuning/Fast");
  EXPECT_EQ(a.ResultTypeName(), "Tuning");
  // A Ref turns false once its object is destroyed, so it can be tested after the asset is gone,
  // where the raw tuning pointer must not be used.
  Ref<Tuning> watch(tuning);

  Addressables::Release(a);
  EXPECT_TRUE(b.IsValid()) << "one release of two keeps the asset";
  EXPECT_TRUE(watch);
  Addressables::Release(b);
  // b was released through its own copy, but validity belongs to the shared operation, so a is
  // dead from here on as well.
  EXPECT_FALSE(b.IsValid());
  EXPECT_FALSE(watch) << "the last release frees the asset";
  EXPECT_TRUE(Addressables::GetAllOperations().empty());

  // The handle a still refers to the old, freed operation. A new load of the same address must not
  // bring it back to life, which the release of a further down relies on.
  AsyncOperationHandle again = Addressables::LoadAssetAsync("Tuning/Fast");
  EXPECT_FALSE(again == a) << "after the last release a request starts a new load";
  Frames(1);
  EXPECT_TRUE(again.Succeeded());
  // Cleared so that the error found next can only come from the release of a.
  log.Clear();
  Addressables::Release(a);
  EXPECT_TRUE(log.Contains(LogType::Error, "not valid")) << "releasing a released handle is reported";
}

TEST_F(AddressablesTest, BadContentIsAFailedLoadWithALogLineNamingFileAndReason) {
  // One bad key, the text that must identify it in the log, and the reason expected in both the
  // log and the handle's error. Keys the catalog knows are identified by file name, the others by
  // the key itself.
  struct Case {
    const char* key;
    const char* fileOrKey;
    const char* reason;
  };
  const Case cases[] = {
      {"Broken/NotJson", "not_json.json", "not valid JSON"},
      {"Broken/UnknownType", "unknown_type.json", "unknown type 'Tests.Addressables.NoSuchClass'"},
      {"Broken/Missing", "missing.json", "cannot open"},
      {"Broken/Prefab", "bad_prefab.json", "radius"},
      {"No/Such/Address", "No/Such/Address", "no content with the key"},
      {"Scenes/Track", "Scenes/Track", "no content with the key"},  // a scene is not an asset
  };
  for (const Case& c : cases) {
    // Without this, a message from an earlier case could satisfy the checks of a later one.
    log.Clear();
    AsyncOperationHandle h = Addressables::LoadAssetAsync(c.key);
    Frames(1);
    EXPECT_TRUE(h.IsDone()) << c.key;
    EXPECT_EQ(h.Status(), AsyncOperationStatus::Failed) << c.key;
    EXPECT_EQ(h.Result(), nullptr) << c.key;
    EXPECT_TRUE(log.Contains(LogType::Error, c.fileOrKey)) << c.key;
    EXPECT_TRUE(log.Contains(LogType::Error, c.reason)) << c.key;
    EXPECT_NE(h.Error().find(c.reason), std::string::npos) << c.key;
    // A failed load still counts as an operation until it is released; the empty list after the
    // loop depends on this line.
    Addressables::Release(h);
  }
  EXPECT_TRUE(Addressables::GetAllOperations().empty());
}

TEST_F(AddressablesTest, AFailedLoadIsNotSharedWithLaterRequests) {
  engine::testing::TempDir content;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the catalog is read. The entry names late.json, which does not exist yet.
  std::ofstream(content.Str() + "/catalog.json")
      << R"({"entries":[{"address":"Late","file":"late.json","type":"DataAsset"}]})";
  Addressables::SetContentRoot(content.Str());
  AsyncOperationHandle first = Addressables::LoadAssetAsync("Late");
  Frames(1);
  ASSERT_EQ(first.Status(), AsyncOperationStatus::Failed);
  // The file appears only now, while the failed first handle is still held. If failures were
  // shared like good loads, the second request would get the old error and never see this file.
  std::ofstream(content.Str() + "/late.json") << R"({"$type":"Tests.Addressables.Tuning","grip":3})";
  AsyncOperationHandle second = Addressables::LoadAssetAsync("Late");
  EXPECT_FALSE(second == first);
  Frames(1);
  ASSERT_TRUE(second.Succeeded());
  EXPECT_FLOAT_EQ(second.ResultAs<Tuning>()->grip, 3.0f);
}

TEST_F(AddressablesTest, ReleasedBeforeDoneDropsTheLoad) {
  AsyncOperationHandle h = Addressables::LoadAssetAsync("Tuning/Slow");
  bool resumed = false;
  // The handle is passed by value, so the coroutine keeps its own copy. The flag is a reference,
  // so resumed has to outlive the task; it is declared before t and is therefore destroyed after
  // it.
  auto waiter = [](AsyncOperationHandle handle, bool& flag) -> Task<> {
    co_await handle;
    flag = true;
  };
  Task<> t = waiter(h, resumed);
  // This is the only counted reference: the waiter's copy of the handle does not add one, so the
  // load is dropped at once, before any frame has run.
  Addressables::Release(h);
  EXPECT_TRUE(Addressables::GetAllOperations().empty());
  Frames(1);
  EXPECT_TRUE(resumed) << "awaiting a dropped load still ends";
  EXPECT_FALSE(h.IsValid());
  EXPECT_EQ(h.Result(), nullptr);
}

TEST_F(AddressablesTest, LabelsLocateTheirFilesAndLocatorsListKeys) {
  Task<std::vector<ResourceLocation>> t = Addressables::LoadResourceLocationsAsync("Tuning");
  auto locations = Await(t);
  ASSERT_EQ(locations.size(), 2u);
  // Locations come in catalog order, which the indexes here rely on.
  EXPECT_EQ(locations[0].primaryKey, "Tuning/Fast");
  EXPECT_EQ(locations[1].internalId, "tuning_slow.json");
  EXPECT_EQ(locations[1].labels, (std::vector<std::string>{"Tuning", "Slow"}));

  Task<std::vector<ResourceLocation>> none = Addressables::LoadResourceLocationsAsync("NoSuchLabel");
  EXPECT_TRUE(Await(none).empty());

  auto locators = Addressables::ResourceLocators();
  ASSERT_EQ(locators.size(), 1u);
  const auto& keys = locators[0]->Keys();
  // The keys of an entry are listed as address, GUID, then labels, so the first three all come
  // from the entry for Tuning/Fast.
  EXPECT_EQ(keys[0], "Tuning/Fast");
  EXPECT_EQ(keys[1], "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(keys[2], "Tuning");
  // Locate appends to this vector and does not clear it: one object, nothing from the refused
  // lookup, then one scene make the final size of 2.
  std::vector<const ResourceLocation*> found;
  EXPECT_TRUE(locators[0]->Locate("aaaaaaaabbbbccccddddeeeeeeeeeeee", ResourceType::Object, found));
  EXPECT_FALSE(locators[0]->Locate("bbbbbbbbccccddddeeeeffffffffffff", ResourceType::Object, found))
      << "a scene is not located as an object";
  EXPECT_TRUE(locators[0]->Locate("bbbbbbbbccccddddeeeeffffffffffff", ResourceType::Scene, found));
  EXPECT_EQ(found.size(), 2u);
}

TEST_F(AddressablesTest, ScenesLoadAdditivelyWithProgressAndUnload) {
  SceneManager& scenes = world->Scenes();
  Scene* first = scenes.GetActiveScene();
  AsyncOperationHandle h = Addressables::LoadSceneAsync("Scenes/Track", LoadSceneMode::Additive);
  std::vector<float> progress;
  ASSERT_TRUE(FramesUntil([&] {
    // Sampled before the done test, so the list also holds the value of the last frame. The checks
    // below need it to start at 0 and never go down; equal neighbours are allowed.
    progress.push_back(h.PercentComplete());
    return h.IsDone();
  }));
  ASSERT_TRUE(h.Succeeded());
  EXPECT_EQ(progress.front(), 0.0f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(h.ResultTypeName(), "SceneInstance");
  Scene* track = h.Scene().GetScene();
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->Name(), "Track");
  EXPECT_EQ(scenes.GetActiveScene(), first) << "an additive load keeps the active scene";
  // Has to be an ASSERT, since the root objects are indexed with 0 and 1 below.
  ASSERT_EQ(track->RootCount(), 2);
  // Held as a Ref so that the test can ask after the unload whether the object is gone.
  Ref<GameObject> road = track->GetRootGameObjects()[0];
  ASSERT_NE(road->GetComponent<Wheel>(), nullptr);
  EXPECT_FLOAT_EQ(road->GetComponent<Wheel>()->radius, 7.0f);
  EXPECT_FLOAT_EQ(track->GetRootGameObjects()[1]->GetTransform()->Position().z, 500.0f);

  Task<bool> unload = Addressables::UnloadSceneAsync(h);
  EXPECT_TRUE(Await(unload));
  // Unloading destroys the objects but not the Scene itself, so track may still be read here.
  EXPECT_FALSE(track->IsLoaded());
  EXPECT_FALSE(road) << "the scene's objects went with it";
  EXPECT_FALSE(h.IsValid());
  EXPECT_TRUE(Addressables::GetAllOperations().empty());

  // The scene stays registered with the scene manager under its name.
  Scene* again = scenes.LoadScene("Track", LoadSceneMode::Additive);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->RootCount(), 2);
}

TEST_F(AddressablesTest, SceneWithoutActivationWaitsForIt) {
  AsyncOperationHandle h = Addressables::LoadSceneAsync("Scenes/Track", LoadSceneMode::Single, false);
  ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
  EXPECT_TRUE(h.Succeeded());
  EXPECT_TRUE(h.Scene().IsValid());
  // Done and valid, yet without a scene: with activation held back, the handle completes once the
  // content is ready, and GetScene stays null until ActivateAsync has finished.
  EXPECT_EQ(h.Scene().GetScene(), nullptr);
  AsyncOperation activation = h.Scene().ActivateAsync();
  ASSERT_TRUE(FramesUntil([&] { return activation.IsDone(); }));
  ASSERT_NE(h.Scene().GetScene(), nullptr);
  EXPECT_EQ(world->Scenes().GetActiveScene(), h.Scene().GetScene());
}

TEST_F(AddressablesTest, BrokenSceneFailsBeforeAnyObjectIsBuilt) {
  // Counted before the load, so a partly built tree left behind by the failure would show up as a
  // difference.
  const std::size_t objects = world->ObjectCount();
  AsyncOperationHandle h = Addressables::LoadSceneAsync("Broken/Scene", LoadSceneMode::Additive);
  ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
  EXPECT_EQ(h.Status(), AsyncOperationStatus::Failed);
  EXPECT_TRUE(log.Contains(LogType::Error, "bad_scene.json"));
  EXPECT_TRUE(log.Contains(LogType::Error, "Road/Nowhere"));
  EXPECT_EQ(world->ObjectCount(), objects);
  // The one scene is the one the world already had.
  EXPECT_EQ(world->Scenes().SceneCount(), 1);
}

TEST_F(AddressablesTest, InstantiateAndReleaseInstance) {
  GameObject* holder = GameObject::Create("Holder");
  holder->GetTransform()->SetPosition({10, 0, 0});
  Task<GameObject*> t = Addressables::InstantiateAsync("Prefabs/Car", holder->GetTransform());
  Ref<GameObject> car = Await(t);
  ASSERT_TRUE(car);
  EXPECT_EQ(car->Name(), "Car(Clone)");
  EXPECT_EQ(car->GetTransform()->Parent(), holder->GetTransform());
  // The holder stands at x = 10 and the prefab's own x is 1, so the child ends up at 10 + 1 = 11
  // in world space.
  EXPECT_FLOAT_EQ(car->GetTransform()->Position().x, 11.0f) << "local pose as authored";
  // The instance keeps the prefab's load alive; the operation goes away only when the instance is
  // released.
  ASSERT_EQ(Addressables::GetAllOperations().size(), 1u);
  EXPECT_EQ(Addressables::GetAllOperations()[0].ResultTypeName(), "Prefab");

  // The holder was made with GameObject::Create, not by InstantiateAsync, so there is nothing to
  // release and the answer is false.
  EXPECT_FALSE(Addressables::ReleaseInstance(holder));
  EXPECT_TRUE(Addressables::ReleaseInstance(car.Get()));
  // The copy is destroyed by the end of the next frame, so the Ref is checked only after one has
  // run.
  Frames(1);
  EXPECT_FALSE(car);
  EXPECT_TRUE(Addressables::GetAllOperations().empty());

  // A parent destroyed during the load gets no copy.
  Task<GameObject*> orphan = Addressables::InstantiateAsync("Prefabs/Car", holder->GetTransform());
  // Destroyed before any frame has run, so the load is still pending when its parent disappears.
  Object::DestroyImmediate(holder);
  EXPECT_EQ(Await(orphan), nullptr);
  EXPECT_TRUE(Addressables::GetAllOperations().empty());
}

TEST_F(AddressablesTest, AssetReferenceLoadsAndReleasesItsOwnLoad) {
  AssetReferenceT<Tuning> ref("0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(ref.RuntimeKeyIsValid());
  EXPECT_EQ(ref.ToString(), "[0123456789abcdef0123456789abcdef]");
  AsyncOperationHandle h = ref.LoadTypedAssetAsync();
  // The typed and the untyped call share the reference's single load, so the second is refused
  // until ReleaseAsset.
  EXPECT_FALSE(ref.LoadAssetAsync().IsValid()) << "a second load through the same reference is refused";
  EXPECT_TRUE(log.Contains(LogType::Error, "already been loaded"));
  Frames(1);
  EXPECT_NE(h.ResultAs<Tuning>(), nullptr);
  ref.ReleaseAsset();
  EXPECT_FALSE(h.IsValid());
  log.Clear();
  // The reference forgot its load on the first release, so a second one only warns.
  ref.ReleaseAsset();
  EXPECT_TRUE(log.Contains(LogType::Warning, "Cannot release a null or unloaded asset."));

  AssetReference scene("bbbbbbbbccccddddeeeeffffffffffff");
  AsyncOperationHandle sh = scene.LoadSceneAsync(LoadSceneMode::Additive);
  ASSERT_TRUE(FramesUntil([&] { return sh.IsDone(); }));
  Scene* loaded = sh.Scene().GetScene();
  ASSERT_NE(loaded, nullptr);
  // Unloads through the reference, which remembers the scene load it started; no handle is passed.
  Task<bool> unload = scene.UnLoadScene();
  EXPECT_TRUE(Await(unload));
  EXPECT_FALSE(loaded->IsLoaded());
}

}  // namespace

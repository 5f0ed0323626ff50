/*
 * Checks what the loader shows about itself and how typed references behave. The first group
 * covers the text that describes a reference, with and without a mapping file, the list of engine
 * operations, and the debugger component that exposes the loader's tables. The second group covers
 * LoadableAssetReference: its own calls go through the loader, while the operations inherited from
 * the engine still run but log an error and leave the loader's tables alone. The mapping is looked
 * for once and the result kept, so a test sets the resource root before the first description it
 * wants mapped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/prefab.h"
#include "engine/serialization/json.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/loader/addressable_loader_debugger.h"
#include "foundation/loader/loadable_asset_reference.h"
#include "foundation/loader/tests/loader_fixture.h"

using namespace engine;
using namespace foundation::loader;
using engine::assets::AssetReference;
using engine::assets::Resources;
using loader_test::LevelInfo;

namespace {

class LoaderDebuggerTest : public loader_test::LoaderFixture {};

// A null reference and an invalid key have fixed texts. Without a mapping, a valid key is written
// twice, as name and as path.
TEST_F(LoaderDebuggerTest, DescriptionsWithoutAMapping) {
  const std::string g = loader_test::kLevel0;
  AssetReference ref(g);
  AssetReference invalid("not a guid");
  EXPECT_EQ(AddressableLoader::SerializeAssetRefForDebug(nullptr), "ref null");
  EXPECT_EQ(AddressableLoader::SerializeAssetRefForDebug(&invalid), "ref ket not valid");
  EXPECT_EQ(AddressableLoader::SerializeAssetRefForDebug(&ref), g + "(" + g) << "left open for the line to close";
  EXPECT_EQ(AddressableLoader::AssetsEntriesMap(), nullptr);

  // Looked for once: a mapping added later in the run is not read.
  Resources::SetRoot(DataDir() + "/resources");
  // The fixture starts with an empty resource folder, so the first lookup found nothing, and that
  // result is kept even though the root now holds a mapping.
  EXPECT_EQ(AddressableLoader::AssetsEntriesMap(), nullptr);
  EXPECT_EQ(AddressableLoader::SerializeAssetRefForDebug(&ref), g + "(" + g);
}

TEST_F(LoaderDebuggerTest, DescriptionsWithAMapping) {
  // Has to come before the first use of the mapping, because the lookup is not repeated.
  Resources::SetRoot(DataDir() + "/resources");
  AssetReference mapped(loader_test::kLevel0);
  AssetReference upperInMap(loader_test::kLevel1);
  AssetReference spaced(std::string(" ") + "0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A");
  ASSERT_NE(AddressableLoader::AssetsEntriesMap(), nullptr);
  EXPECT_EQ(AddressableLoader::AssetsEntriesMap()->size(), 2u);
  // The key is replaced by the mapped name, and the mapped path follows in parentheses.
  EXPECT_EQ(AddressableLoader::SerializeAssetRefForDebug(&mapped), "Level_0(Assets/Levels/Level_0.asset)");
  EXPECT_EQ(AddressableLoader::SerializeAssetRefForDebug(&upperInMap),
            std::string(loader_test::kLevel1) + "(" + loader_test::kLevel1)
      << "an entry written in upper case never matches";

  AddressableLoader::SetIsDebug(true);
  auto t = Load(mapped);
  Await(t);
  EXPECT_TRUE(log.Contains("[AddressableLoader] Start load asset: Level_0(Assets/Levels/Level_0.asset))"))
      << "the mapped description gets a second closing parenthesis";
}

// A mapping that cannot be read counts as no mapping. The error names the resource, so the bad
// file can be found.
TEST_F(LoaderDebuggerTest, AMalformedMappingIsLoggedAndIgnored) {
  engine::testing::TempDir resources;
  std::filesystem::create_directories(resources.Path() / "AddressableLoader");
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete before the lookup.
  std::ofstream(resources.Path() / "AddressableLoader" / "AddressableMapping.json") << R"({"guid": 1})";
  Resources::SetRoot(resources.Str());
  EXPECT_EQ(AddressableLoader::AssetsEntriesMap(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "AddressableLoader/AddressableMapping"));
}

// The list is built from the engine's operations, so it also shows loads made around the loader
// and loads that failed.
TEST_F(LoaderDebuggerTest, ListsEveryEngineLoad) {
  AssetReference level(loader_test::kLevel0);
  AssetReference garage(loader_test::kGarage);
  auto l = Load(level);
  auto scene = AddressableLoader::LoadSceneAsync(&garage, LoadSceneMode::Additive, true);
  // Started directly in the engine with content that does not load, to see how a failure is
  // listed.
  engine::assets::AsyncOperationHandle failed = engine::assets::Addressables::LoadAssetAsync(loader_test::kBroken);
  // No frame has run yet, so all three are still loading. They appear in the order they were
  // requested.
  EXPECT_EQ(AddressableLoader::NativeLoadedAllAddressablesList(),
            (std::vector<std::string>{"LOADING - NOT_VALID - DataAsset(Levels/Level_0)",
                                      "LOADING - NOT_VALID - Scene(Scenes/Garage)",
                                      "LOADING - NOT_VALID - DataAsset(Broken/Level)"}));
  Await(l);
  Await(scene);
  // LOADED means the operation is done, not that it succeeded: the failed one has the same words
  // but no result after an arrow.
  EXPECT_EQ(AddressableLoader::NativeLoadedAllAddressablesList(),
            (std::vector<std::string>{"LOADED - VALID - DataAsset(Levels/Level_0) => (Level_0/LevelInfo)",
                                      "LOADED - VALID - Scene(Scenes/Garage) => (SceneInstance)",
                                      "LOADED - VALID - DataAsset(Broken/Level)"}));

  GameObject* go = GameObject::Create("Debugger");
  auto* debugger = go->AddComponent<AddressableLoaderDebugger>();
  EXPECT_FALSE(AddressableLoader::IsDebug());
  // Adding the component changes nothing yet. Debug output goes on when the component starts,
  // which takes a frame.
  Frames(1);
  EXPECT_TRUE(AddressableLoader::IsDebug()) << "switched on when the debugger starts";
  // Addresses are compared because the debugger shows the loader's own table and not a copy of it.
  EXPECT_EQ(&debugger->LoadedHandlers(), &AddressableLoader::LoadedHandlers());
  ASSERT_EQ(debugger->LoadedScenes().size(), 1u);
  EXPECT_EQ(debugger->LoadedScenes()[0].first, loader_test::kGarage);
  // The two successful operations and the failed one, which stays listed until it is released.
  EXPECT_EQ(debugger->NativeLoadedAllAddressables().size(), 3u);

  AssetReference other(loader_test::kLevel1);
  // No task or handle comes back to the test, so the use made here can be ended only through the
  // loader, as the release below does.
  debugger->TryGetOrLoadAsset(&other, std::make_shared<AssetLoadParams>());
  Frames(1);
  ASSERT_NE(Handler(loader_test::kLevel1), nullptr);
  EXPECT_EQ(Handler(loader_test::kLevel1)->ProvidedAssets().size(), 1u) << "its use is kept, never released";
  debugger->ReleaseAllNativeAddressables();
  EXPECT_TRUE(debugger->NativeLoadedAllAddressables().empty());
}

// A small owner for the serialization test. The one VisitFields serves both reading and writing,
// and the name passed with the field is its JSON key.
struct Holder {
  std::vector<LoadableAssetReference<LevelInfo>> levels;
  template <class V>
  void VisitFields(V& v) {
    v("levels", levels);
  }
};

class LoadableReferenceTest : public loader_test::LoaderFixture {};

// The loader goes by the key and not by the reference object, so two separate references to one
// asset act on the same uses.
TEST_F(LoadableReferenceTest, TwoReferencesOfOneAssetShareOneHandler) {
  LoadableAssetReference<LevelInfo> a(loader_test::kLevel0);
  LoadableAssetReference<LevelInfo> b(loader_test::kLevel0);
  auto ta = a.LoadAssetAsync(Params());
  auto tb = b.LoadAssetAsync(Params());
  auto ra = Await(ta);
  auto rb = Await(tb);
  ASSERT_TRUE(ra.IsSuccess());
  EXPECT_EQ(ra.Result(), rb.Result());
  EXPECT_EQ(AddressableLoader::LoadedHandlers().size(), 1u);
  EXPECT_EQ(Handler(loader_test::kLevel0)->ProvidedAssets().size(), 2u);

  // Called on a, yet it ends the use made through b, because that one is the newest for the shared
  // address.
  a.ReleaseInstance(nullptr);  // the newest use
  EXPECT_TRUE(rb.ProvidedAssetHandle()->IsDisposed());
  EXPECT_FALSE(ra.ProvidedAssetHandle()->IsDisposed());
  // Ends the use made through a in the same way, and with no uses left the handler goes too.
  b.ReleaseAsset();  // every use
  EXPECT_TRUE(ra.ProvidedAssetHandle()->IsDisposed());
  EXPECT_TRUE(AddressableLoader::LoadedHandlers().empty());
}

// The engine's calls without loader parameters stay usable. Each logs which call to use instead,
// and the log is cleared between steps so that an earlier message cannot satisfy a later check.
TEST_F(LoadableReferenceTest, DirectEngineOperationsWriteAnErrorAndBypassTheLoader) {
  LoadableAssetReference<LevelInfo> ref(loader_test::kLevel1);
  // With no arguments this picks the engine's version, which returns an engine handle and not a
  // loader response.
  engine::assets::AsyncOperationHandle h = ref.LoadAssetAsync();
  EXPECT_TRUE(log.Contains(LogType::Error, "Use LoadAssetAsync(AssetLoadParams, GameObject) method instead of this!"));
  Frames(1);
  EXPECT_NE(h.ResultAs<LevelInfo>(), nullptr) << "the engine's own load still runs";
  EXPECT_TRUE(AddressableLoader::LoadedHandlers().empty()) << "outside the loader's tables";

  log.Clear();
  (void)ref.LoadTypedAssetAsync();
  EXPECT_TRUE(log.Contains(LogType::Error, "Use LoadAssetAsync(AssetLoadParams, GameObject) method instead of this!"));

  LoadableAssetReference<engine::assets::Prefab> model(loader_test::kCar);
  log.Clear();
  auto copy = model.InstantiateAsync(nullptr, false);
  EXPECT_TRUE(log.Contains(
      LogType::Error,
      "Use InstantiateAsync(AssetLoadParams, Transform, Vector3, Quaterinon, GameObject) method instead of this!"));
  // The copy is still made despite the logged error.
  EXPECT_NE(Await(copy), nullptr);

  LoadableAssetReference<LevelInfo> scene(loader_test::kGarage);
  log.Clear();
  auto sh = scene.LoadSceneAsync(LoadSceneMode::Additive);
  EXPECT_TRUE(log.Contains(LogType::Error, "Use LoadSceneAsyncTask(LoadSceneMode, Bool, Int) method instead of this!"));
  // The scene must be fully loaded before it can be unloaded below, and an engine handle has no
  // task to pass to Await.
  ASSERT_TRUE(FramesUntil([&] { return sh.IsDone(); }));
  log.Clear();
  auto unload = scene.UnLoadScene();
  EXPECT_TRUE(log.Contains(LogType::Error, "Use UnoadSceneAsync(LoadSceneMode, Bool, Int) method instead of this!"));
  EXPECT_TRUE(Await(unload));
}

// The two releases differ on an unknown asset: releasing all uses is silent, while releasing one
// instance logs an error.
TEST_F(LoadableReferenceTest, ReleasingWhatTheLoaderNeverLoaded) {
  LoadableAssetReference<LevelInfo> ref(loader_test::kLevel0);
  ref.ReleaseAsset();
  EXPECT_TRUE(log.Entries().empty()) << "nothing happens and nothing is written";
  ref.ReleaseInstance(nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Asset reference not found in current handlers"));
}

// Reads two references from a JSON array of plain strings and writes them back. The output must
// match the input exactly, so a reference is stored as a bare string and not as an object.
TEST_F(LoadableReferenceTest, IsStoredAsItsGuidText) {
  Holder h;
  engine::serialization::Populate(
      engine::serialization::Json::parse(std::string(R"({"levels":[")") + loader_test::kLevel0 + R"(",""]})"), h);
  ASSERT_EQ(h.levels.size(), 2u);
  EXPECT_TRUE(h.levels[0].RuntimeKeyIsValid());
  EXPECT_FALSE(h.levels[1].RuntimeKeyIsValid());
  EXPECT_EQ(engine::serialization::ToJson(h).dump(),
            std::string(R"({"levels":[")") + loader_test::kLevel0 + R"(",""]})");
}

}  // namespace

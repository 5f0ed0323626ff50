/*
 * Drives AddressableLoader through its static calls and checks what it keeps in its tables. A test
 * starts one or more requests, lets Await step frames until they finish, then compares the uses it
 * was given with the handler table and with the engine's own list of operations. An asset request
 * that succeeds yields a use, and ending the last use drops the handler together with its engine
 * load. Scenes are recorded in a separate table and are unloaded by their own call. The exact
 * counts hold only when a test begins with empty tables.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab.h"
#include "engine/tasks/scheduler.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/loader/loadable_asset_reference.h"
#include "foundation/loader/tests/loader_fixture.h"

using namespace engine;
using namespace foundation::loader;
using engine::assets::AssetReference;
using engine::assets::Prefab;
using loader_test::LevelInfo;
using Policy = AssetReleaseMethodType;

namespace {

// The references are members because Load hands their address to the loader, so they stay alive
// for the whole test body, across all the frames it steps.
class AddressableLoaderTest : public loader_test::LoaderFixture {
 protected:
  AssetReference level0{loader_test::kLevel0};
  AssetReference level1{loader_test::kLevel1};
  AssetReference car{loader_test::kCar};
};

// Uses are counted per request, while the asset and the engine load are shared by all requests for
// one address.
TEST_F(AddressableLoaderTest, TwoRequestsInOneFrameMakeOneLoadAndTwoUses) {
  auto a = Load(level0);
  // Issued before any frame has run, so this request finds the first one still loading and waits
  // on it instead of starting a second engine load.
  auto b = Load(level0);
  EXPECT_FALSE(a.IsCompleted()) << "a load takes at least a frame";
  ASSERT_EQ(AddressableLoader::GetAllNativeAsyncOperationHandles().size(), 1u) << "one engine load";
  auto ra = Await(a);
  auto rb = Await(b);
  ASSERT_TRUE(ra.IsSuccess());
  ASSERT_TRUE(rb.IsSuccess());
  EXPECT_EQ(ra.Result(), rb.Result());
  // LevelInfo starts with laps at 1, so a 3 shows that the stored content was read and not just a
  // default object made.
  EXPECT_EQ(ra.Result()->laps, 3);
  // Both responses carry the same asset but different handles, which lets one caller end its use
  // without ending the other's.
  EXPECT_NE(ra.ProvidedAssetHandle(), rb.ProvidedAssetHandle());
  auto handler = Handler(loader_test::kLevel0);
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->ProvidedAssets().size(), 2u);
  EXPECT_EQ(handler->WaitersForLoading(), 0);
  // The engine's count stays at 1 with two uses alive: the handler holds the engine load once and
  // does the counting of uses itself.
  EXPECT_EQ(AddressableLoader::GetAllNativeAsyncOperationHandles()[0].ReferenceCount(), 1);

  // The count of uses goes 2, 1, 1, 0 over the next three releases. The repeated release in the
  // middle must not count, or it would end the use that rb still holds.
  ra.ProvidedAssetHandle()->Release();
  EXPECT_EQ(handler->ProvidedAssets().size(), 1u);
  ra.ProvidedAssetHandle()->Release();  // an ended use ends nothing more
  EXPECT_EQ(handler->ProvidedAssets().size(), 1u);
  rb.ProvidedAssetHandle()->Release();
  // The local handler pointer still keeps the object alive here, so the check looks in the table
  // to see that the address is gone.
  EXPECT_EQ(Handler(loader_test::kLevel0), nullptr) << "the last use releases the address";
  EXPECT_TRUE(AddressableLoader::GetAllNativeAsyncOperationHandles().empty()) << "and its engine load";

  auto again = Load(level0);
  EXPECT_EQ(AddressableLoader::GetAllNativeAsyncOperationHandles().size(), 1u) << "a new request loads again";
  EXPECT_TRUE(Await(again).IsSuccess());
}

// The uses are made in the order reference count, tracked object, reference count, so that the
// search for the newest has to step over one that does not qualify.
TEST_F(AddressableLoaderTest, ReleaseInstanceEndsTheNewestByReferenceCountUse) {
  // This object is never destroyed in the test, so its use could end only through the release
  // calls below.
  GameObject* tracked = GameObject::Create("Tracked");
  auto t1 = Load(level0, Params(Policy::ByReferenceCount));
  auto t2 = Load(level0, Params(Policy::WhenSceneObjectDestroyed, tracked));
  auto t3 = Load(level0, Params(Policy::ByReferenceCount));
  auto first = Await(t1).ProvidedAssetHandle();
  auto second = Await(t2).ProvidedAssetHandle();
  auto third = Await(t3).ProvidedAssetHandle();
  auto handler = Handler(loader_test::kLevel0);
  ASSERT_EQ(handler->ProvidedAssets().size(), 3u);

  // Called three times with uses first, second, third: the first call ends third, the next skips
  // second and ends first, and the last finds no use it may end.
  AddressableLoader::ReleaseInstanceOfAssetReference(&level0);
  EXPECT_TRUE(third->IsDisposed());
  EXPECT_FALSE(first->IsDisposed());
  AddressableLoader::ReleaseInstanceOfAssetReference(&level0);
  EXPECT_TRUE(first->IsDisposed());
  AddressableLoader::ReleaseInstanceOfAssetReference(&level0);
  EXPECT_FALSE(second->IsDisposed()) << "other policies are never released here";
  ASSERT_EQ(handler->ProvidedAssets().size(), 1u);
  // The one use left is the tracked one, compared by pointer so that a wrong survivor would be
  // noticed.
  EXPECT_EQ(handler->ProvidedAssets()[0], second);
}

// Four uses with four policies are made together and then ended one at a time, so every step also
// shows that the other uses were left alone.
TEST_F(AddressableLoaderTest, PoliciesEndUsesWhenTheirMomentComes) {
  GameObject* destroyed = GameObject::Create("Destroyed");
  GameObject* disabled = GameObject::Create("Disabled");
  // The control case: it has the default policy, so none of the events below may end it.
  auto keep = Load(level0);
  auto byDestroy = Load(level0, Params(Policy::WhenSceneObjectDestroyed, destroyed));
  auto byDisable = Load(level0, Params(Policy::WhenSceneObjectDisabled, disabled));
  auto bySceneChange = AddressableLoader::InstantiateSceneObject(&car, Params(Policy::WhenActiveSceneChanged));
  auto useKeep = Await(keep).ProvidedAssetHandle();
  auto useDestroy = Await(byDestroy).ProvidedAssetHandle();
  auto useDisable = Await(byDisable).ProvidedAssetHandle();
  auto copyResponse = Await(bySceneChange);
  ASSERT_TRUE(copyResponse.IsSuccess());
  // Held as a Ref because it is tested again after the copy is destroyed, when it reads as false.
  Ref<GameObject> copy = copyResponse.Result();
  EXPECT_EQ(copy->Name(), "Car(Clone)");
  EXPECT_NE(copy->GetComponent<loader_test::Marker>(), nullptr);
  EXPECT_EQ(copyResponse.ProvidedAssetHandle()->InstantiatedObject(), copy);
  // The test never adds a tracker itself, so finding one shows that the request put it on the
  // object.
  EXPECT_NE(destroyed->GetComponent<SceneObjectTracker>(), nullptr);
  // Three uses belong to level 0. The fourth request was for the car, which has a handler of its
  // own.
  EXPECT_EQ(Handler(loader_test::kLevel0)->ProvidedAssets().size(), 3u);

  // No frame is stepped between this call and the check, so the use has to end inside SetActive
  // itself.
  disabled->SetActive(false);
  EXPECT_TRUE(useDisable->IsDisposed()) << "disabling the tracked object ends the use at once";
  disabled->SetActive(true);
  // A second disabling must leave the count at 2. If the ended use were still listening, this is
  // where it would act again.
  disabled->SetActive(false);  // fires once only
  EXPECT_EQ(Handler(loader_test::kLevel0)->ProvidedAssets().size(), 2u);

  // Unlike disabling, Destroy only marks the object, so the use is still alive until the frame
  // below has run.
  Object::Destroy(destroyed);
  EXPECT_FALSE(useDestroy->IsDisposed()) << "destruction happens at the end of the frame";
  Frames(1);
  EXPECT_TRUE(useDestroy->IsDisposed());
  EXPECT_EQ(Handler(loader_test::kLevel0)->ProvidedAssets().size(), 1u);
  EXPECT_FALSE(useKeep->IsDisposed());

  world->Scenes().RegisterScene("Other", [](Scene&) {});
  // Loading additively keeps the current scene active, which separates a scene being loaded from
  // the active scene being changed.
  Scene* other = world->Scenes().LoadScene("Other", LoadSceneMode::Additive);
  EXPECT_NE(Handler(loader_test::kCar), nullptr) << "an additive load leaves the active scene alone";
  world->Scenes().SetActiveScene(other);
  EXPECT_EQ(Handler(loader_test::kCar), nullptr) << "the active scene changed: the use and the address end";
  // The use and its handler end at once with the scene change, but the instantiated copy is
  // destroyed only when a frame passes.
  Frames(1);
  EXPECT_FALSE(copy) << "the copy goes with its use";
  EXPECT_NE(Handler(loader_test::kLevel0), nullptr);
}

// Wrong release parameters are reported as errors but do not fail the load, so the caller still
// gets an asset and has to release it.
TEST_F(AddressableLoaderTest, TrackingWithoutAnObjectStillSucceedsButOnlyEndsByHand) {
  // Params leaves objectToTrack null here, although the policy needs an object to watch.
  auto t = Load(level0, Params(Policy::WhenSceneObjectDestroyed));
  auto r = Await(t);
  EXPECT_TRUE(log.Contains(LogType::Error, "loadParams.objectToTrack is null"));
  ASSERT_TRUE(r.IsSuccess());
  EXPECT_FALSE(r.ProvidedAssetHandle()->SubscribedForOnDestroyed());
  // Several frames pass to show that nothing ends the use on its own when it has no object to
  // follow.
  Frames(5);
  EXPECT_EQ(Handler(loader_test::kLevel0)->ProvidedAssets().size(), 1u);
  r.ProvidedAssetHandle()->Release();
  EXPECT_EQ(Handler(loader_test::kLevel0), nullptr);

  log.Clear();
  // The cast makes a policy value the loader does not handle, to reach the branch that logs the
  // number. The load itself still succeeds.
  auto odd = Load(level0, Params(static_cast<Policy>(7)));
  EXPECT_TRUE(Await(odd).IsSuccess());
  EXPECT_TRUE(log.Contains(LogType::Error, "Undefined AssetReleaseMethodType: 7"));
}

// The last argument ties the copy to another object. It is looked at again when the load finishes,
// not only when the request is made.
TEST_F(AddressableLoaderTest, AnInstantiationWhoseRelatedObjectDiedGetsNothing) {
  GameObject* owner = GameObject::Create("PropTracker");
  auto t = AddressableLoader::InstantiateSceneObject(&car, Params(), nullptr, {1, 2, 3}, {1, 0, 0, 0}, owner);
  // Destroyed at once and not at the end of the frame, so the owner is already gone when the load
  // completes.
  Object::DestroyImmediate(owner);
  // Counted after the owner is gone and before the load completes, so that a copy made by mistake
  // would raise the number.
  const std::size_t objects = world->ObjectCount();
  auto r = Await(t);
  EXPECT_FALSE(r.IsSuccess());
  EXPECT_EQ(r.ProvidedAssetHandle(), nullptr);
  EXPECT_EQ(world->ObjectCount(), objects) << "no copy was made";
  // With no copy there is no use either, so the handler does not outlive the refused request.
  EXPECT_EQ(Handler(loader_test::kCar), nullptr);

  // With a live related object and a parent: the copy is placed locally under the parent.
  GameObject* parent = GameObject::Create("Parent");
  // The parent is away from the origin so that local and world placement differ: local x 1 under a
  // parent at 100 gives a world x of 101, where world placement would give 1.
  parent->GetTransform()->SetPosition({100, 0, 0});
  GameObject* alive = GameObject::Create("Alive");
  auto placed =
      AddressableLoader::InstantiateSceneObject(&car, Params(), parent->GetTransform(), {1, 2, 3}, {1, 0, 0, 0}, alive);
  auto pr = Await(placed);
  ASSERT_TRUE(pr.IsSuccess());
  EXPECT_EQ(pr.Result()->GetTransform()->Parent(), parent->GetTransform());
  EXPECT_FLOAT_EQ(pr.Result()->GetTransform()->Position().x, 101.0f);
  Ref<GameObject> placedCopy = pr.Result();
  pr.ProvidedAssetHandle()->Release();
  // The copy is destroyed with its use, but that takes effect only after a frame.
  Frames(1);
  EXPECT_FALSE(placedCopy) << "releasing the use destroys its copy";
}

// A refusal by the predicate gives a failed response and no use. What becomes of the loaded asset
// depends on whether another request still needs it.
TEST_F(AddressableLoaderTest, APredicateThatSaysNoDropsTheLoadUnlessOthersHoldIt) {
  auto unwanted = AddressableLoader::TryGetOrLoadAssetWithPredicate<LevelInfo>(&level0, Params(), [] { return false; });
  EXPECT_FALSE(Await(unwanted).IsSuccess());
  // Nobody else asked for the asset, so both the handler and the engine load are dropped.
  EXPECT_EQ(Handler(loader_test::kLevel0), nullptr);
  EXPECT_TRUE(AddressableLoader::GetAllNativeAsyncOperationHandles().empty());

  // This request goes first and accepts the asset, so the refusal that follows must not take the
  // handler away from it.
  auto wanted = Load(level0);
  auto unwanted2 =
      AddressableLoader::TryGetOrLoadAssetWithPredicate<LevelInfo>(&level0, Params(), [] { return false; });
  EXPECT_TRUE(Await(wanted).IsSuccess());
  EXPECT_FALSE(Await(unwanted2).IsSuccess());
  ASSERT_NE(Handler(loader_test::kLevel0), nullptr) << "kept for the other holder";
  // Only the accepted request counts as a use, so two requests leave a count of 1.
  EXPECT_EQ(Handler(loader_test::kLevel0)->ProvidedAssets().size(), 1u);
}

// The delay keeps a handler without uses in the table for a while, so that a request coming soon
// after needs no new load.
TEST_F(AddressableLoaderTest, ADelayedReleaseWaitsAndANewRequestCancelsIt) {
  auto params = Params();
  params->useDelayForReleaseHandle = true;
  // Seconds. The waits below are chosen around this value: 1.5 stays within it, and 1.0 plus 1.1
  // goes past it.
  params->delay = 2.0f;
  auto t = Load(level0, params);
  auto use = Await(t).ProvidedAssetHandle();
  use->Release();
  auto handler = Handler(loader_test::kLevel0);
  ASSERT_NE(handler, nullptr);
  EXPECT_TRUE(handler->IsDelayedReleasePending());
  Seconds(1.5);
  ASSERT_EQ(Handler(loader_test::kLevel0), handler) << "still there within the delay";

  // Debug output is switched on only now, to read from the log which way the next request was
  // served.
  AddressableLoader::SetIsDebug(true);
  auto again = Load(level0);
  // Checked before any frame is stepped: the asset is still held, so the task is complete as soon
  // as it is returned.
  EXPECT_TRUE(again.IsCompleted()) << "served from memory";
  auto againUse = again.Result().ProvidedAssetHandle();
  EXPECT_TRUE(log.Contains("[AddressableLoader] asset loaded(method: already loaded)"));
  EXPECT_FALSE(handler->IsDelayedReleasePending());
  // By now 4.5 seconds have passed since the release, well over the delay of 2, so a release that
  // was still pending would have fired.
  Seconds(3);
  EXPECT_EQ(Handler(loader_test::kLevel0), handler) << "the pending release was cancelled";

  // This use came from a request without a delay, so the pending state that follows comes from the
  // parameters of the first request.
  againUse->Release();
  EXPECT_TRUE(handler->IsDelayedReleasePending()) << "the handler remembers a delay was asked for";
  // Releasing an ended use while a delayed release is pending removes the handler at once.
  use->Release();
  EXPECT_EQ(Handler(loader_test::kLevel0), nullptr);

  // The address was dropped just above, so this loads from the start with a new handler and a new
  // delay.
  auto third = Load(level0, params);
  Await(third).ProvidedAssetHandle()->Release();
  Seconds(1.0);
  EXPECT_NE(Handler(loader_test::kLevel0), nullptr);
  Seconds(1.1);
  EXPECT_EQ(Handler(loader_test::kLevel0), nullptr) << "gone once the delay has passed";
}

// The type check comes after the load, so a wrong type fails the request without undoing the load.
TEST_F(AddressableLoaderTest, AnAssetOfAnotherTypeIsRefusedButStaysLoaded) {
  auto wrong = Load<Prefab>(level0);
  EXPECT_FALSE(Await(wrong).IsSuccess());
  EXPECT_TRUE(log.Contains(LogType::Error, "The object you want to use has different type"));
  auto handler = Handler(loader_test::kLevel0);
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->LoadStatus(), AssetHandler::LoadStatusType::Loaded);
  // The refused request is not counted as a use, so the handler stays loaded with an empty list.
  EXPECT_TRUE(handler->ProvidedAssets().empty());
  auto right = Load(level0);
  // Complete without a frame, since the asset that the refused request brought in is still there.
  EXPECT_TRUE(right.IsCompleted());
  EXPECT_TRUE(right.Result().IsSuccess());
}

TEST_F(AddressableLoaderTest, BadRequestsAndBadFilesFailCleanly) {
  // One bad request: the reference to pass, whether to pass parameters at all, and a piece of the
  // error it must log.
  struct Case {
    const AssetReference* ref;
    bool withParams;
    const char* error;
  };
  AssetReference invalid("Levels/Level_0");  // an address, not a GUID key
  AssetReference broken(loader_test::kBroken);
  AssetReference missing(loader_test::kMissing);
  // Well formed as a key, unlike invalid above, so it passes the key check and fails only when the
  // content is looked up.
  AssetReference unknown("99999999999999999999999999999999");
  const Case cases[] = {
      {&level0, false, "loadParams is null"},
      {nullptr, true, "assetReference is null"},
      {&invalid, true, "assetReference runtime key is not valid"},
      {&broken, true, "not_json.json"},
      {&missing, true, "missing.json"},
      {&unknown, true, "no content with the key '99999999999999999999999999999999'"},
  };
  for (const Case& c : cases) {
    // Cleared for every row, so that the error found below belongs to this row and not to an
    // earlier one.
    log.Clear();
    auto t = AddressableLoader::TryGetOrLoadAssetWithPredicate<LevelInfo>(c.ref, c.withParams ? Params() : nullptr);
    auto r = Await(t);
    EXPECT_FALSE(r.IsSuccess()) << c.error;
    EXPECT_EQ(r.Result(), nullptr) << c.error;
    EXPECT_TRUE(log.Contains(LogType::Error, c.error)) << c.error;
    // Both tables are checked in every row, because an entry left by one failure would also spoil
    // the rows after it.
    EXPECT_TRUE(AddressableLoader::LoadedHandlers().empty()) << "a failed load leaves no handler: " << c.error;
    EXPECT_TRUE(AddressableLoader::GetAllNativeAsyncOperationHandles().empty())
        << "nor a failed engine load: " << c.error;
  }
  // Two requests waiting on one failing load both fail.
  auto w1 = Load(broken);
  // Joins the load already under way. The failure has to reach this waiter too, or Await would run
  // out of frames.
  auto w2 = Load(broken);
  EXPECT_FALSE(Await(w1).IsSuccess());
  EXPECT_FALSE(Await(w2).IsSuccess());
}

TEST_F(AddressableLoaderTest, ScenesLoadAdditivelyUnloadAndRefuseDoubles) {
  AssetReference garage(loader_test::kGarage);
  // The callback writes to this by reference, so it has to outlive the load.
  std::vector<float> progress;
  auto t = AddressableLoader::LoadSceneAsync(&garage, LoadSceneMode::Additive, true,
                                             [&](float p) { progress.push_back(p); });
  auto scene = Await(t);
  ASSERT_TRUE(scene.IsValid());
  Scene* s = scene.GetScene();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Name(), "Garage");
  // The world starts with one scene and the additive load keeps it, which makes two.
  EXPECT_EQ(world->Scenes().SceneCount(), 2);
  EXPECT_EQ(progress.front(), 0.0f);
  EXPECT_EQ(progress.back(), 1.0f);
  // Progress starts at 0, ends at 1 and never goes back. Equal neighbours are allowed.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_NE(s->GetRootGameObjects()[0]->GetComponent<loader_test::Marker>(), nullptr);

  // The first load has finished by now, so the second request is refused and gives an invalid
  // instance. A request made while the first is still running is treated differently.
  auto twice = AddressableLoader::LoadSceneAsync(&garage, LoadSceneMode::Additive, true);
  EXPECT_FALSE(Await(twice).IsValid());
  EXPECT_TRUE(log.Contains(LogType::Error, std::string("Scene already loaded: ") + loader_test::kGarage));

  auto unload = AddressableLoader::UnloadSceneAsync(&garage);
  Await(unload);
  EXPECT_FALSE(s->IsLoaded());
  EXPECT_EQ(world->Scenes().SceneCount(), 1);
  // Unloading clears the loader's record and the engine operation as well, which is why the next
  // unload finds nothing.
  EXPECT_TRUE(AddressableLoader::LoadedSceneHandles().empty());
  EXPECT_TRUE(AddressableLoader::GetAllNativeAsyncOperationHandles().empty());

  // Unloading a scene that is not recorded logs an error, and the task still completes.
  auto notLoaded = AddressableLoader::UnloadSceneAsync(&garage);
  Await(notLoaded);
  EXPECT_TRUE(log.Contains(LogType::Error, std::string("Scene not founded: ") + loader_test::kGarage));
}

// The second request comes before the first has finished, so it is not refused but gets the same
// instance.
TEST_F(AddressableLoaderTest, OverlappingLoadsOfOneSceneShareTheFirst) {
  AssetReference garage(loader_test::kGarage);
  auto first = AddressableLoader::LoadSceneAsync(&garage, LoadSceneMode::Additive, true);
  auto second = AddressableLoader::LoadSceneAsync(&garage, LoadSceneMode::Additive, true);
  auto a = Await(first);
  auto b = Await(second);
  ASSERT_TRUE(a.IsValid());
  EXPECT_EQ(a, b);
  EXPECT_EQ(world->Scenes().SceneCount(), 2) << "the scene was built once";
  EXPECT_EQ(AddressableLoader::LoadedSceneHandles().size(), 1u);
}

// A failed scene load reports itself through an invalid instance and leaves no record that would
// block a later try.
TEST_F(AddressableLoaderTest, ABrokenSceneIsAnEmptyInstanceAndIsNotRecorded) {
  AssetReference broken(loader_test::kBrokenScene);
  auto t = AddressableLoader::LoadSceneAsync(&broken, LoadSceneMode::Additive, true);
  EXPECT_FALSE(Await(t).IsValid());
  EXPECT_TRUE(log.Contains(LogType::Error, "bad_scene.json"));
  EXPECT_TRUE(
      log.Contains(LogType::Log, std::string("[AddressableLoader] Internal error: ") + loader_test::kBrokenScene));
  EXPECT_TRUE(AddressableLoader::LoadedSceneHandles().empty());
  // Asked for again to show that the failure counts as not loaded: the request runs as a new load
  // and fails on its own.
  auto again = AddressableLoader::LoadSceneAsync(&broken, LoadSceneMode::Additive, true);
  log.Clear();
  EXPECT_FALSE(Await(again).IsValid());
  EXPECT_FALSE(log.Contains("Scene already loaded"));
}

// Covers the ways a label can lead to nothing, each with its own message, and then two labels that
// do release assets.
TEST_F(AddressableLoaderTest, ReleasesByLabel) {
  auto l0 = Load(level0);
  auto l1 = Load(level1);
  auto c = AddressableLoader::InstantiateSceneObject(&car, Params());
  auto use0 = Await(l0).ProvidedAssetHandle();
  Await(l1);
  Ref<GameObject> copy = Await(c).Result();

  log.Clear();
  auto empty = AddressableLoader::ReleaseAllManagedByLabel("");
  Await(empty);
  EXPECT_TRUE(log.Contains(LogType::Log, "ReleaseAllManagedByLabel:: label is null or empty"));
  // The exact count shows that an empty label stops right after its message, without going on to a
  // lookup.
  EXPECT_EQ(log.Entries().size(), 1u);

  auto unknown = AddressableLoader::ReleaseAllManagedByLabel("Nope");
  Await(unknown);
  EXPECT_TRUE(
      log.Contains(LogType::Log, "ReleaseAllManagedByLabel:: resourceLocations is null or empty for label 'Nope'"));
  // This label is known, unlike the one before it, but its locations yield no usable keys, so the
  // message is a different one.
  auto noGuid = AddressableLoader::ReleaseAllManagedByLabel("NoGuid");
  Await(noGuid);
  EXPECT_TRUE(log.Contains(LogType::Log,
                           "ReleaseAllManagedByLabel:: resourceLocations.keys is null or empty for label 'NoGuid'"));

  // Both levels carry this label and the car does not, so the car's handler has to survive this
  // call and go with the next one.
  auto levels = AddressableLoader::ReleaseAllManagedByLabel("LevelData");
  Await(levels);
  EXPECT_EQ(Handler(loader_test::kLevel0), nullptr);
  EXPECT_EQ(Handler(loader_test::kLevel1), nullptr);
  EXPECT_TRUE(use0->IsDisposed());
  ASSERT_NE(Handler(loader_test::kCar), nullptr);
  auto vehicles = AddressableLoader::ReleaseAllManagedByLabel("Vehicle");
  Await(vehicles);
  EXPECT_EQ(Handler(loader_test::kCar), nullptr);
  // Releasing by label also ends the use behind the copy, and the copy is destroyed with it.
  EXPECT_FALSE(copy);
  EXPECT_TRUE(AddressableLoader::GetAllNativeAsyncOperationHandles().empty());
}

TEST_F(AddressableLoaderTest, AReleaseCutShortByShutdownIsNotReportedAsAnEmptyLabel) {
  // The game's end cancels the frame the label lookup waits for: that is no label without
  // assets, so nothing is logged and the task ends canceled.
  log.Clear();
  auto release = AddressableLoader::ReleaseAllManagedByLabel("LevelData");
  // Comes right after the request, with no frame in between, so the label lookup is still waiting
  // when the scheduler stops.
  engine::Scheduler::Current().Shutdown();
  // The status is read directly and not through Await, since no more frames are stepped after the
  // shutdown.
  EXPECT_EQ(release.Status(), engine::TaskStatus::Canceled);
  EXPECT_FALSE(log.Contains(LogType::Log,
                            "ReleaseAllManagedByLabel:: resourceLocations is null or empty for label 'LevelData'"));
}

// Compares the two bulk calls: one ends only the assets the loader manages, the other ends every
// engine operation, scenes included.
TEST_F(AddressableLoaderTest, BulkReleases) {
  AssetReference garage(loader_test::kGarage);
  auto l0 = Load(level0);
  auto scene = AddressableLoader::LoadSceneAsync(&garage, LoadSceneMode::Additive, true);
  Await(l0);
  Scene* s = Await(scene).GetScene();
  ASSERT_NE(s, nullptr);

  AddressableLoader::ReleaseAllManaged();
  EXPECT_TRUE(AddressableLoader::LoadedHandlers().empty());
  EXPECT_EQ(AddressableLoader::LoadedSceneHandles().size(), 1u) << "scenes are not touched";

  // A load made around the loader is released by the native release, and so is the scene.
  AssetReference plain(loader_test::kLevel1);
  // Goes straight to the engine, so no handler stands for this load and only the native release
  // can end it.
  plain.LoadAssetAsync();
  auto l1 = Load(level1);
  Await(l1);
  AddressableLoader::ReleaseAllNativeAddressables();
  EXPECT_TRUE(AddressableLoader::GetAllNativeAsyncOperationHandles().empty());
  EXPECT_TRUE(AddressableLoader::LoadedHandlers().empty());
  EXPECT_TRUE(AddressableLoader::LoadedSceneHandles().empty());
  // The tables are empty at once, but the scene itself is checked only after frames have been
  // stepped for its unloading.
  Frames(2);
  EXPECT_FALSE(s->IsLoaded());
}

TEST_F(AddressableLoaderTest, DebugLinesOnlyWhileIsDebug) {
  auto quiet = Load(level0);
  Await(quiet).ProvidedAssetHandle()->Release();
  AddressableLoader::ReleaseAllManaged();
  // Counts by the common prefix, so no debug line of any kind may slip through a whole load and
  // release while the flag is off.
  EXPECT_EQ(log.CountContaining("[AddressableLoader] "), 0);

  AddressableLoader::SetIsDebug(true);
  auto a = Load(level0);
  auto b = Load(level0);
  Await(a);
  Await(b);
  // No mapping is available here, so the key stands for both the name and the path in the
  // description.
  const std::string desc = std::string(loader_test::kLevel0) + "(" + loader_test::kLevel0 + ")";
  EXPECT_TRUE(log.Contains(LogType::Log, "[AddressableLoader] Start load asset: " + desc));
  // The first request starts the load and the second finds it running, so each writes a different
  // waiting line and later a different method.
  EXPECT_TRUE(log.Contains("[AddressableLoader] Asset not exist in memory. Wait for load: " + desc));
  EXPECT_TRUE(log.Contains("[AddressableLoader] Asset already loading. Wait for load: " + desc));
  EXPECT_TRUE(log.Contains("[AddressableLoader] asset loaded(method: load from scratch) in "));
  // The elapsed time sits between the two texts and varies from run to run, so the line is checked
  // in two pieces.
  EXPECT_TRUE(log.Contains(" ms: " + desc));
  EXPECT_TRUE(log.Contains("[AddressableLoader] asset loaded(method: wait for existing handle) in "));
  AddressableLoader::ReleaseInstanceOfAssetReference(&level0);
  EXPECT_TRUE(log.Contains("[AddressableLoader] ReleaseInstanceOfAssetReference: " + desc));
  AddressableLoader::ReleaseAllInstancesOfAssetReference(&level0);
  EXPECT_TRUE(log.Contains("[AddressableLoader] ReleaseAllInstancesOfAssetReference: " + desc));
  AddressableLoader::ReleaseAllNativeAddressables();
  // The earlier ReleaseAllManaged ran with debug off, so this line can only come from the native
  // release, which ends the managed uses as part of its work.
  EXPECT_TRUE(log.Contains("[AddressableLoader] ReleaseAllManaged"));
  EXPECT_TRUE(log.Contains("[AddressableLoader] ReleaseAllNativeAddressables"));
}

}  // namespace

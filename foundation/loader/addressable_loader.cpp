/*
 * Loads assets, prefab copies and scenes by address and releases them again, keeping one handler
 * per runtime key in state that belongs to the current world. An asset request passes its checks
 * in StartLoad, then LoadCore either starts the load, waits for a running one or answers from a
 * loaded handler, and MakeCopy builds instantiation on top of that. Scenes take a separate path
 * with two tables, one for running loads and one for finished handles. Coroutines here work on
 * copies and look tables up again after a wait, because other requests can change the state in
 * between.
 */
#include "foundation/loader/addressable_loader.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/assets/prefab.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tasks/awaiters.h"
#include "foundation/loader/loader_state.h"

namespace foundation::loader {

using engine::Debug;
using engine::GameObject;
using engine::Object;
using engine::Task;
using engine::assets::Addressables;
using engine::assets::AssetReference;
using engine::assets::AsyncOperationHandle;
using engine::assets::SceneInstance;
using Status = AssetHandler::LoadStatusType;

namespace detail {
// The current world is looked up on each call, so code that resumes after a wait should call this
// again instead of keeping a reference from before it.
LoaderState& State() { return engine::World::Current().GetExtension<LoaderState>(); }
}  // namespace detail

namespace {

using detail::State;
using Clock = std::chrono::steady_clock;

// Fractions are kept because the count is a double: a load that took a second and a half gives
// 1500.0. The steady clock does not jump when the system time is changed.
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A timed debug line: {0} the milliseconds since start, {1} the description.
void TimedLine(const char* format, Clock::time_point start, const AssetReference& reference) {
  // Capturing by reference is fine since DebugLine runs the lambda before it returns, or not at
  // all. The format needs fmt::runtime because callers build it while running, so a wrong
  // placeholder shows up as an exception and not as a compile error.
  AddressableLoader::DebugLine([&] {
    return fmt::format(fmt::runtime(format), MsSince(start), AddressableLoader::SerializeAssetRefForDebug(&reference));
  });
}

// Adds the closing bracket itself, so a prefix must not bring one; formats given to TimedLine
// carry theirs in the text.
void DescribedLine(const char* prefix, const AssetReference& reference) {
  AddressableLoader::DebugLine(
      [&] { return std::string(prefix) + AddressableLoader::SerializeAssetRefForDebug(&reference) + ")"; });
}

// A provision without a use becomes the default response, so the object is handed out only
// together with the use that holds it.
LoadResponse<Object> Respond(AssetHandler::Provision provision) {
  if (!provision.use) return {};
  return LoadResponse<Object>(true, provision.object, std::move(provision.use));
}

// The answer to a request whose handler has just loaded by `method` (named in the debug lines):
// the asset, or a failure and the handler let go when the requester no longer wants it.
LoadResponse<Object> AnswerLoaded(AssetHandler& handler, const char* method, const AssetReference& reference,
                                  const std::shared_ptr<AssetLoadParams>& loadParams,
                                  const AddressableLoader::LivenessPredicate& predicate,
                                  bool (*isWanted)(const Object*), Clock::time_point start) {
  // The final text is put together in two steps: method "load from scratch" and 12.5 ms give
  // "asset loaded(method: load from scratch) in 12.5 ms: " and then the description. The method
  // name ends up inside a format string, so it must not contain braces.
  const std::string loadedBy = std::string("[AddressableLoader] asset loaded(method: ") + method + ")";
  // An empty predicate counts as still wanted.
  if (!predicate || predicate()) {
    TimedLine((loadedBy + " in {0} ms: {1})").c_str(), start, reference);
    return Respond(handler.Provide(loadParams, isWanted));
  }
  TimedLine((loadedBy + " but predicate function returned false. Load time {0} ms: {1})").c_str(), start, reference);
  // The check is on, so the handler stays when another request waits for it or holds a use; this
  // requester's loss of interest must not take the asset from them.
  AddressableLoader::TryRemoveAssetHandler(&reference, true);
  return LoadResponse<Object>::Failure();
}

// Whether the requester of an instantiation still wants it: its related object is alive.
class SceneObjectValidationHelper {
 public:
  // Shared by the predicate, which asks it once the load is done, and by WithValidation, which
  // empties it when the request ends.
  explicit SceneObjectValidationHelper(SceneObjectTracker* tracker) : _weakReference(tracker) {}
  [[nodiscard]] bool IsObjectAlive() const {
    // The object counts as gone in two cases: the weak reference no longer finds the tracker, or
    // the tracker is still there but reports its object destroyed.
    SceneObjectTracker* t = _weakReference.Get();
    return t && !t->Destroyed();
  }
  void Dispose() {
    if (_disposed) return;
    _disposed = true;
    _weakReference.Reset();
  }

 private:
  engine::Ref<SceneObjectTracker> _weakReference;
  bool _disposed = false;
};

// The reference, parameters and predicate are taken by value because they must outlive the waits
// inside; the caller's own objects may be gone by then. The start time comes from StartLoad, so
// the reported milliseconds cover the whole request.
Task<LoadResponse<Object>> LoadCore(AssetReference reference, std::shared_ptr<AssetLoadParams> loadParams,
                                    AddressableLoader::LivenessPredicate predicate, bool (*isWanted)(const Object*),
                                    Clock::time_point start) {
  const std::string key = reference.RuntimeKey();
  DescribedLine("[AddressableLoader] Start load asset: ", reference);
  auto found = State().assets.find(key);
  if (found == State().assets.end()) {
    DescribedLine("[AddressableLoader] Asset not exist in memory. Wait for load: ", reference);
    auto created = std::make_shared<AssetHandler>(reference);
    // Stored before the load starts, so that later requests find it and wait.
    State().assets[key] = created;
    created->Initialize();
    // Counting this request as a waiter keeps the handler in place during the load when a checked
    // removal or ReleaseUnheldManagedByLabel comes along.
    created->AddWaiter();
    const bool loaded = co_await created->LoadAsync();
    // Must come before AnswerLoaded: with this request still counted, the checked removal there
    // would find a waiter and leave an unwanted handler in the table.
    created->RemoveWaiter();
    if (loaded)
      co_return AnswerLoaded(*created, "load from scratch", reference, loadParams, predicate, isWanted, start);
    // Only this request's own handler: a newer one for the key belongs to another load.
    auto& table = State().assets;
    // The entry may have been removed or replaced during the wait, for example by
    // ReleaseAllManaged followed by a new request for the same key. Comparing the pointers leaves
    // that newer handler alone.
    if (auto mine = table.find(key); mine != table.end() && mine->second == created) {
      table.erase(mine);
      created->Dispose();
    }
    TimedLine("[AddressableLoader] asset not loaded(method: load from scratch). Passed time {0} ms: {1})", start,
              reference);
    co_return LoadResponse<Object>::Failure();
  }

  // This copy of the pointer keeps the handler alive through the wait below even if its table
  // entry is erased meanwhile.
  std::shared_ptr<AssetHandler> existing = found->second;
  switch (existing->LoadStatus()) {
    case Status::Loading: {
      DescribedLine("[AddressableLoader] Asset already loading. Wait for load: ", reference);
      co_await existing->WaitForLoading();
      // The status is read again after the wait, and anything other than Loaded is answered as a
      // failure. This request does not touch the table then; the one that started the load cleans
      // up.
      if (existing->LoadStatus() == Status::Loaded)
        co_return AnswerLoaded(*existing, "wait for existing handle", reference, loadParams, predicate, isWanted,
                               start);
      TimedLine("[AddressableLoader] loading asset(method: wait for existing handle) failed in {0} ms: {1})", start,
                reference);
      co_return LoadResponse<Object>::Failure();
    }
    // Nothing is waited for on this path, so the predicate is not asked.
    case Status::Loaded:
      TimedLine("[AddressableLoader] asset loaded(method: already loaded) in {0} ms: {1})", start, reference);
      co_return Respond(existing->Provide(loadParams, isWanted));
    // A handler found in this state gives a failure; no second load is started for it.
    case Status::Unloaded: break;
  }
  TimedLine("[AddressableLoader] asset not loaded. Passed time {0} ms: {1})", start, reference);
  co_return LoadResponse<Object>::Failure();
}

// The parent is held as a Ref because it can be destroyed while the prefab loads. In that case Get
// gives null and the copy is still made, just without a parent.
Task<LoadResponse<GameObject>> MakeCopy(Task<LoadResponse<engine::assets::Prefab>> load,
                                        engine::Ref<engine::Transform> parent, engine::Vector3 localPosition,
                                        engine::Quaternion localRotation) {
  LoadResponse<engine::assets::Prefab> response = co_await load;
  if (!response.IsSuccess()) co_return LoadResponse<GameObject>::Failure();
  GameObject* copy = response.Result()->Instantiate();
  engine::Transform* t = copy->GetTransform();
  // The parent is set before the position and rotation, since both are local to it. In the other
  // order, attaching could change the values just written.
  if (engine::Transform* p = parent.Get()) t->SetParent(p, true);
  t->SetLocalPosition(localPosition);
  t->SetLocalRotation(localRotation);
  // Ties the copy to the use that the prefab load handed out; the same use goes into the response,
  // so the requester ends both through one handle.
  response.ProvidedAssetHandle()->SetInstantiatedObject(copy);
  co_return LoadResponse<GameObject>(true, copy, response.ProvidedAssetHandle());
}

// Passes the result or the exception through unchanged; its purpose is to let go of the helper's
// reference on both ways out.
Task<LoadResponse<GameObject>> WithValidation(Task<LoadResponse<GameObject>> load,
                                              std::shared_ptr<SceneObjectValidationHelper> helper) {
  try {
    LoadResponse<GameObject> response = co_await load;
    helper->Dispose();
    co_return response;
  } catch (...) {
    helper->Dispose();
    throw;
  }
}

// A request for a scene whose load is running waits for that load and shares its scene.
Task<SceneInstance> ShareRunningSceneLoad(std::shared_ptr<detail::PendingSceneLoad> running,
                                          AddressableLoader::ProgressSink progress) {
  // A sharing request does not follow the real progress: its sink gets 0 at the start and 1 at the
  // end, also when the shared load failed and the result is an empty scene.
  if (progress) progress(0.0f);
  // A plain loop, not WaitUntil: g++ 12 destroys what a lambda captures by copy inside a co_await
  // expression once too often (here the shared load).
  while (!running->done) co_await engine::NextFrame();
  if (progress) progress(1.0f);
  co_return running->result;
}

Task<SceneInstance> LoadSceneCore(AssetReference reference, engine::LoadSceneMode loadMode, bool activateOnLoad,
                                  AddressableLoader::ProgressSink progress, int priority) {
  const std::string key = reference.RuntimeKey();
  auto report = [&](float p) {
    if (progress) progress(p);
  };
  // Registered before the engine load starts and before the first wait, so that a second request
  // for the key finds it in LoadSceneAsync and shares it.
  auto pending = std::make_shared<detail::PendingSceneLoad>();
  State().loadingScenes[key] = pending;
  const auto start = Clock::now();
  DescribedLine("[AddressableLoader] LoadSceneAsync started: ", reference);
  report(0.0f);
  AsyncOperationHandle handle = Addressables::LoadSceneAsync(key, loadMode, activateOnLoad, priority);
  try {
    while (!handle.IsDone()) {
      report(handle.PercentComplete());
      co_await engine::NextFrame();
    }
  } catch (...) {
    // Requests that share this load loop until done is set, so it must be set on this path too or
    // they would wait forever. They get the empty result, while the exception goes to this
    // request's caller.
    pending->done = true;
    State().loadingScenes.erase(key);
    throw;
  }
  report(1.0f);
  SceneInstance scene;
  // A failed load is not recorded: it would read as loaded to every later request.
  if (handle.IsValid() && handle.IsDone() && handle.Succeeded()) {
    TimedLine("[AddressableLoader] LoadSceneAsync finished in {0} ms: {1})", start, reference);
    // This entry is what LoadSceneAsync checks to refuse a second load and what UnloadSceneCore
    // searches for the handle to unload.
    State().scenes.emplace_back(key, handle);
    scene = handle.Scene();
  } else {
    Debug::Log(engine::LogTag{"AddressableLoader"},
               "Internal error: " + AddressableLoader::SerializeAssetRefForDebug(&reference) + ")");
    if (handle.IsValid()) Addressables::Release(handle);
  }
  // The result is written before done, because done is the signal on which sharing requests read
  // it. After a failure it is an empty instance.
  pending->result = scene;
  pending->done = true;
  State().loadingScenes.erase(key);
  co_return scene;
}

Task<> UnloadSceneCore(AssetReference reference, engine::assets::UnloadSceneOptions options) {
  const std::string key = reference.RuntimeKey();
  const auto start = Clock::now();
  DescribedLine("[AddressableLoader] UnloadSceneAsync started: ", reference);
  auto& scenes = State().scenes;
  auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& e) { return e.first == key; });
  if (it == scenes.end()) {
    Debug::LogError("Scene not founded: " + reference.AssetGUID());
    co_return;
  }
  // Copied out of the table, since the iterator may no longer be valid after the wait.
  AsyncOperationHandle handle = it->second;
  co_await Addressables::UnloadSceneAsync(handle, options);
  auto& after = State().scenes;
  // Both key and handle must match. If the scene is already gone during the wait, LoadSceneAsync
  // can drop the old entry and add a new one under the same key; comparing the key alone would
  // forget that newer load.
  std::erase_if(after, [&](const auto& e) { return e.first == key && e.second == handle; });
  TimedLine("[AddressableLoader] UnloadSceneAsync finished in {0} ms: {1})", start, reference);
}

// Checks shared by the operations that take a reference; false after writing the error.
bool CheckReference(const AssetReference* reference) {
  // Null is tested first because the key check reads through the pointer.
  if (!reference) {
    Debug::LogError("assetReference is null");
    return false;
  }
  if (!reference->RuntimeKeyIsValid()) {
    Debug::LogError("assetReference runtime key is not valid");
    return false;
  }
  return true;
}

}  // namespace

// A plain function and not a coroutine: the checks run and the reference is copied before it
// returns, so the caller's pointer need not outlive the call. A failed check gives a task that
// already holds its result.
Task<LoadResponse<Object>> AddressableLoader::StartLoad(const AssetReference* reference,
                                                        std::shared_ptr<AssetLoadParams> loadParams,
                                                        LivenessPredicate livenessPredicate, TypeCheck isWanted) {
  const auto start = Clock::now();
  if (!loadParams) {
    Debug::LogError("loadParams is null");
    return engine::FromResult(LoadResponse<Object>::Failure());
  }
  if (!CheckReference(reference)) return engine::FromResult(LoadResponse<Object>::Failure());
  return LoadCore(*reference, std::move(loadParams), std::move(livenessPredicate), isWanted, start);
}

Task<LoadResponse<GameObject>> AddressableLoader::InstantiateSceneObjectWithPredicate(
    const AssetReference* reference, std::shared_ptr<AssetLoadParams> loadParams, engine::Transform* parent,
    engine::Vector3 localPosition, engine::Quaternion localRotation, LivenessPredicate livenessPredicate) {
  return MakeCopy(TryGetOrLoadAssetWithPredicate<engine::assets::Prefab>(reference, std::move(loadParams),
                                                                         std::move(livenessPredicate)),
                  engine::Ref<engine::Transform>(parent), localPosition, localRotation);
}

Task<LoadResponse<GameObject>> AddressableLoader::InstantiateSceneObject(
    const AssetReference* reference, std::shared_ptr<AssetLoadParams> loadParams, engine::Transform* parent,
    engine::Vector3 localPosition, engine::Quaternion localRotation, GameObject* relatedObject) {
  // Without a live related object the request goes on with an empty predicate, so the copy is made
  // whatever happens to other objects during the load.
  if (engine::IsAlive(relatedObject)) {
    auto helper = std::make_shared<SceneObjectValidationHelper>(SceneObjectTracker::GetOrAdd(relatedObject));
    return WithValidation(
        InstantiateSceneObjectWithPredicate(reference, std::move(loadParams), parent, localPosition, localRotation,
                                            [helper] { return helper->IsObjectAlive(); }),
        helper);
  }
  return InstantiateSceneObjectWithPredicate(reference, std::move(loadParams), parent, localPosition, localRotation,
                                             {});
}

Task<SceneInstance> AddressableLoader::LoadSceneAsync(const AssetReference* reference, engine::LoadSceneMode loadMode,
                                                      bool activateOnLoad, ProgressSink progress, int priority) {
  if (!CheckReference(reference)) return engine::FromResult(SceneInstance());
  auto& scenes = State().scenes;
  // A scene that a single-mode load replaced is gone though its load is still listed: that
  // entry is let go, and the scene loads again.
  for (auto it = scenes.begin(); it != scenes.end();) {
    // Entries of other keys, and entries whose handle gives no scene, yield null here and are
    // kept; an entry is dropped just when its scene exists and is no longer loaded.
    engine::Scene* scene = it->first == reference->RuntimeKey() ? it->second.Scene().GetScene() : nullptr;
    if (!scene || scene->IsLoaded()) {
      ++it;
      continue;
    }
    // The handle is copied before the erase destroys the entry, and erase returns the next
    // position, so the loop does not advance in this branch.
    AsyncOperationHandle stale = it->second;
    it = scenes.erase(it);
    if (stale.IsValid()) Addressables::Release(stale);
  }
  if (std::any_of(scenes.begin(), scenes.end(), [&](const auto& e) { return e.first == reference->RuntimeKey(); })) {
    Debug::LogError("Scene already loaded: " + reference->AssetGUID());
    return engine::FromResult(SceneInstance());
  }
  // The running load keeps its own mode, activation and priority; those of this request have no
  // effect.
  if (auto running = State().loadingScenes.find(reference->RuntimeKey()); running != State().loadingScenes.end())
    return ShareRunningSceneLoad(running->second, std::move(progress));
  return LoadSceneCore(*reference, loadMode, activateOnLoad, std::move(progress), priority);
}

Task<> AddressableLoader::UnloadSceneAsync(const AssetReference* reference,
                                           engine::assets::UnloadSceneOptions options) {
  if (!CheckReference(reference)) return engine::CompletedTask();
  return UnloadSceneCore(*reference, options);
}

void AddressableLoader::ReleaseInstanceOfAssetReference(const AssetReference* reference) {
  if (!CheckReference(reference)) return;
  auto it = State().assets.find(reference->RuntimeKey());
  if (it == State().assets.end()) {
    Debug::LogError("Asset reference not found in current handlers");
    return;
  }
  std::shared_ptr<AssetHandler> handler = it->second;
  DescribedLine("[AddressableLoader] ReleaseInstanceOfAssetReference: ", *reference);
  // Searched from the newest use backwards. With uses A (by reference count), B and C (other
  // policies), C and B are passed over and A is released; if no use has that policy, nothing
  // happens.
  const auto& uses = handler->ProvidedAssets();
  for (auto use = uses.rbegin(); use != uses.rend(); ++use)
    if ((*use)->LoadParams()->methodType == AssetReleaseMethodType::ByReferenceCount) {
      // Holds the use during Release, which may take it out of the list being walked; for the same
      // reason the method returns at once instead of going on with the iterator.
      std::shared_ptr<ProvidedAsset> newest = *use;
      newest->Release();
      return;
    }
}

void AddressableLoader::ReleaseAllInstancesOfAssetReference(const AssetReference* reference) {
  if (!CheckReference(reference)) return;
  if (!State().assets.contains(reference->RuntimeKey())) return;
  DescribedLine("[AddressableLoader] ReleaseAllInstancesOfAssetReference: ", *reference);
  // The check is off, so the handler is disposed even while requests wait for it or hold uses.
  TryRemoveAssetHandler(reference, false);
}

void AddressableLoader::ReleaseAllManaged() {
  HandlerTable old;
  // The table is emptied before the first Dispose, so whatever looks at it meanwhile finds no
  // handler about to go, and a new request gets a fresh entry that this loop does not touch.
  old.swap(State().assets);
  for (auto& [key, handler] : old) handler->Dispose();
  DebugLine([] { return std::string("[AddressableLoader] ReleaseAllManaged"); });
}

Task<> AddressableLoader::ReleaseAllManagedByLabel(std::string label) {
  return ReleaseManagedByLabel(std::move(label), false);
}

Task<> AddressableLoader::ReleaseUnheldManagedByLabel(std::string label) {
  return ReleaseManagedByLabel(std::move(label), true);
}

// Goes from the label to its resource locations, from there to the GUID keys that lead to the same
// locations, and then to the handlers stored under those keys. The detour is needed because
// handlers are found by key, not by location.
Task<> AddressableLoader::ReleaseManagedByLabel(std::string label, bool onlyUnheld) {
  if (label.empty()) {
    Debug::Log("ReleaseAllManagedByLabel:: label is null or empty");
    co_return;
  }
  const auto start = Clock::now();
  DebugLine([&] { return "[AddressableLoader] ReleaseAllManagedByLabel started: " + label + ")"; });
  std::vector<engine::assets::ResourceLocation> locations = co_await Addressables::LoadResourceLocationsAsync(label);
  if (locations.empty()) {
    Debug::Log("ReleaseAllManagedByLabel:: resourceLocations is null or empty for label '" + label + "'");
    co_return;
  }
  DebugLine([&] {
    return fmt::format("[AddressableLoader] ReleaseAllManagedByLabel resourceLocations fetched in {0} ms: {1})",
                       MsSince(start), label);
  });
  std::vector<std::string> keys;
  for (const engine::assets::ResourceLocator* locator : Addressables::ResourceLocators())
    for (const std::string& key : locator->Keys()) {
      if (!engine::assets::IsGuidText(key)) continue;
      std::vector<const engine::assets::ResourceLocation*> found;
      locator->Locate(key, engine::assets::ResourceType::Object, found);
      // A key that leads to none or to several locations is skipped, as it does not name one
      // single asset. With exactly one, its internal id is compared with those of the label.
      if (found.size() != 1) continue;
      for (const auto& loc : locations)
        if (loc.internalId == found[0]->internalId) {
          keys.push_back(key);
          break;
        }
    }
  if (keys.empty()) {
    Debug::Log("ReleaseAllManagedByLabel:: resourceLocations.keys is null or empty for label '" + label + "'");
    co_return;
  }
  for (const std::string& key : keys) {
    auto& table = State().assets;
    // The same key can be collected from more than one locator; the second time it is no longer in
    // the table and is passed over.
    if (auto it = table.find(key); it != table.end()) {
      std::shared_ptr<AssetHandler> handler = it->second;
      // A handler without uses may still be loading for somebody, so the waiters are counted as
      // well as the uses.
      if (onlyUnheld && (!handler->ProvidedAssets().empty() || handler->WaitersForLoading() > 0)) continue;
      table.erase(it);
      handler->Dispose();
    }
  }
}

void AddressableLoader::ReleaseAllNativeAddressables() {
  // The list is a copy, so releasing loads does not disturb the loop. Validity is asked right
  // before each release because an earlier one may have ended this handle too.
  for (const AsyncOperationHandle& handle : GetAllNativeAsyncOperationHandles()) {
    if (!handle.IsValid()) continue;
    try {
      Addressables::Release(handle);
    } catch (...) {
      // one failed release must not stop the others
    }
  }
  ReleaseAllManaged();
  State().scenes = {};
  DebugLine([] { return std::string("[AddressableLoader] ReleaseAllNativeAddressables"); });
}

std::vector<AsyncOperationHandle> AddressableLoader::GetAllNativeAsyncOperationHandles() {
  return Addressables::GetAllOperations();
}

void AddressableLoader::TryRemoveAssetHandler(const AssetReference* reference,
                                              bool checkForLoadingWaitersAndReferences) {
  // Returns without an error line, unlike the public release methods that go through
  // CheckReference.
  if (!reference || !reference->RuntimeKeyIsValid()) return;
  auto& table = State().assets;
  auto it = table.find(reference->RuntimeKey());
  if (it == table.end()) return;
  std::shared_ptr<AssetHandler> handler = it->second;
  if (checkForLoadingWaitersAndReferences && (handler->WaitersForLoading() > 0 || !handler->ProvidedAssets().empty()))
    return;
  // Erased before Dispose so that a lookup made meanwhile does not find a handler being taken
  // down; the local pointer keeps it alive until Dispose has finished.
  table.erase(it);
  handler->Dispose();
}

bool AddressableLoader::IsDebug() { return State().isDebug; }
void AddressableLoader::SetIsDebug(bool value) { State().isDebug = value; }

// Gives the live table, not a copy: later loads and releases change it, so iterators must not be
// kept across them.
const AddressableLoader::HandlerTable& AddressableLoader::LoadedHandlers() { return State().assets; }
const AddressableLoader::SceneTable& AddressableLoader::LoadedSceneHandles() { return State().scenes; }

void AddressableLoader::WriteDebugLine(const std::string& line) { Debug::Log(line); }

}  // namespace foundation::loader

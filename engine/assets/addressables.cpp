/*
 * Turns content keys into counted loads of data assets, prefabs and scenes, with its state kept in
 * an extension of the current world. A request looks its key up in the catalog, creates an
 * operation and hands it to a coroutine, which waits a frame, reads the file and calls Finish to
 * resume the waiters. Handles share the operation, and copying one adds no reference; the count
 * moves in LoadAssetAsync and Release. Asset loads are shared by file, while a scene request gets
 * an operation of its own.
 */
#include "engine/assets/addressables.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "engine/assets/data_asset.h"
#include "engine/assets/prefab.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialization/content_file.h"
#include "engine/serialization/type_registry.h"
#include "engine/tasks/awaiters.h"

namespace engine::assets {

using serialization::Json;

namespace detail {

struct AssetSystem;

// State of one load, shared by its handles, its coroutine and the system's live list. released and
// done are independent: a load can be released before its coroutine has finished, and the
// coroutine checks for that.
struct AssetOperation {
  int id = 0;
  std::string debugName;
  std::optional<ResourceLocation> location;
  bool isScene = false;
  int refCount = 1;
  bool released = false;
  bool done = false;
  AsyncOperationStatus status = AsyncOperationStatus::None;
  std::string error;
  std::unique_ptr<Object> result;
  SceneInstance scene;
  float percent = 0;
  bool sceneUnloading = false;
  std::vector<std::coroutine_handle<>> waiters;
  // Weak because the system's live list owns the operation; a strong pointer back would form a
  // cycle and keep both alive.
  std::weak_ptr<AssetSystem> system;
};

struct AssetSystem {
  std::string root;
  bool catalogLoaded = false;
  ContentCatalog catalog;
  std::vector<std::shared_ptr<AssetOperation>> live;                      // oldest first
  std::unordered_map<std::string, std::weak_ptr<AssetOperation>> byFile;  // loads in progress or done
  std::unordered_map<int, AsyncOperationHandle> instances;                // copies of InstantiateAsync
  int nextId = 1;
};

}  // namespace detail

namespace {

using detail::AssetOperation;
using detail::AssetSystem;

struct AddressablesState {
  std::shared_ptr<AssetSystem> system = std::make_shared<AssetSystem>();
};

AssetSystem& System() {
  AssetSystem& s = *World::Current().GetExtension<AddressablesState>().system;
  // The flag is set before loading and stays set if the catalog cannot be read, so a missing
  // catalog is not read again on each access; SetContentRoot clears it.
  if (!s.catalogLoaded) {
    s.catalogLoaded = true;
    s.catalog.Load(s.root.empty() ? Application::ContentPath() : s.root);
  }
  return s;
}

std::shared_ptr<AssetSystem> SystemPtr() {
  System();
  return World::Current().GetExtension<AddressablesState>().system;
}

std::shared_ptr<AssetOperation> NewOperation(AssetSystem& s, const std::shared_ptr<AssetSystem>& self,
                                             std::string debugName) {
  auto op = std::make_shared<AssetOperation>();
  op->id = s.nextId++;
  op->debugName = std::move(debugName);
  op->system = self;
  s.live.push_back(op);
  return op;
}

// Takes the first match in catalog order, so a label carried by several entries yields the
// earliest one of a fitting type. The pointer refers into the catalog and dangles once that is
// parsed again.
const ResourceLocation* LocateOne(AssetSystem& s, std::string_view key, ResourceType type) {
  std::vector<const ResourceLocation*> found;
  s.catalog.Locator().Locate(key, type, found);
  return found.empty() ? nullptr : found.front();
}

std::string FilePath(AssetSystem& s, const ResourceLocation& loc) {
  return (s.root.empty() ? Application::ContentPath() : s.root) + "/" + loc.internalId;
}

// Ends a load: the outcome is stored first and the waiters wake last, because resumed code reads
// status, error and result at once.
void Finish(const std::shared_ptr<AssetOperation>& op, AsyncOperationStatus status, std::string error = {}) {
  op->status = status;
  op->error = std::move(error);
  op->done = true;
  if (op->status != AsyncOperationStatus::Succeeded && op->location)
    if (auto s = op->system.lock()) {
      // A failed load is not shared: the next request reads the file again.
      auto it = s->byFile.find(op->location->internalId);
      // The slot may belong to a newer load: load a file, release it and load it again within one
      // frame, and the first operation fails while the slot already points at the second.
      if (it != s->byFile.end() && it->second.lock() == op) s->byFile.erase(it);
    }
  std::vector<std::coroutine_handle<>> waiters;
  waiters.swap(op->waiters);
  for (auto h : waiters) h.resume();
}

// A load that failed for a reason the log is told as well.
void FailLogged(const std::shared_ptr<AssetOperation>& op, std::string error) {
  Debug::LogError(engine::LogTag{"Addressables"}, error);
  Finish(op, AsyncOperationStatus::Failed, std::move(error));
}

Task<> RunAssetLoad(std::shared_ptr<AssetOperation> op, std::string key, std::string path) {
  try {
    co_await NextFrame();
  } catch (const OperationCanceledError&) {
    Finish(op, AsyncOperationStatus::Failed, "the world ended before the load");
    co_return;
  }
  // The wait gives callers time to release the load; reading the file now would store a result
  // that no later Release would free.
  if (op->released) {
    Finish(op, AsyncOperationStatus::Failed, "released before it was loaded");
    co_return;
  }
  if (!op->location) {
    std::string noKey = "no content with the key '" + key + "'";
    FailLogged(op, std::move(noKey));
    co_return;
  }
  const ResourceLocation& loc = *op->location;
  std::string error;
  std::unique_ptr<Object> result;
  if (loc.kind == AssetKind::DataAsset) {
    if (auto asset = LoadDataAssetFile(path, &error)) {
      asset->SetSourceKey(loc.primaryKey);
      // An unnamed asset takes the stem of its file: "levels/intro.json" gives "intro".
      if (asset->Name().empty()) asset->SetName(std::filesystem::path(loc.internalId).stem().string());
      result = std::move(asset);
    }
  } else if (loc.kind == AssetKind::Prefab) {
    result = Prefab::LoadFile(path, &error);
  }
  if (!result) {
    std::string failure = "failed to load '" + loc.primaryKey + "' from '" + loc.internalId + "': " + error;
    FailLogged(op, std::move(failure));
    co_return;
  }
  op->result = std::move(result);
  op->percent = 1.0f;
  Finish(op, AsyncOperationStatus::Succeeded);
}

// What the scene manager runs to build a scene of content.
SceneBuilder SceneBuilderOf(std::shared_ptr<const Json> tree) {
  // The builder shares ownership of the tree, so the node pointers in roots stay valid while it
  // runs, even after the load coroutine has ended.
  return [tree](Scene&) {
    std::vector<const Json*> roots;
    if (auto it = tree->find("objects"); it != tree->end())
      for (const Json& o : *it) roots.push_back(&o);
    BuildObjectTrees(roots);
  };
}

Task<> RunSceneLoad(std::shared_ptr<AssetOperation> op, std::string key, std::string path, LoadSceneMode mode,
                    bool activateOnLoad, int priority) {
  try {
    co_await NextFrame();
    if (op->released) {
      Finish(op, AsyncOperationStatus::Failed, "released before it was loaded");
      co_return;
    }
    if (!op->location) {
      std::string noKey = "no scene with the key '" + key + "'";
      FailLogged(op, std::move(noKey));
      co_return;
    }
    const ResourceLocation& loc = *op->location;
    Json json;
    std::string error;
    if (!serialization::ReadJsonFile(path, json, &error) || !ValidateSceneFile(json, &error)) {
      std::string failure = "failed to load scene '" + loc.primaryKey + "' from '" + loc.internalId + "': " + error;
      FailLogged(op, std::move(failure));
      co_return;
    }
    std::string name = std::filesystem::path(loc.internalId).stem().string();
    if (auto named = json.find("name"); named != json.end() && named->is_string()) name = named->get<std::string>();
    auto tree = std::make_shared<const Json>(std::move(json));
    SceneManager& scenes = SceneManager::Instance();
    scenes.RegisterScene(name, SceneBuilderOf(std::move(tree)));
    AsyncOperation load = scenes.LoadSceneAsync(name, mode);
    load.SetAllowSceneActivation(activateOnLoad);
    load.SetPriority(priority);
    // Published before the load finishes, so a holder of the handle can call ActivateAsync while
    // it is still in progress.
    op->scene = SceneInstance(load.GetState());
    // With activation off the load need not become done by itself, so a progress of 0.9 ends the
    // wait too. At 0.5 the loop goes on; at 0.9 it stops if activation is off and continues if it
    // is on.
    while (!load.IsDone() && !(!load.AllowSceneActivation() && load.Progress() >= 0.9f)) {
      op->percent = load.Progress();
      co_await NextFrame();
    }
    op->percent = load.Progress();
    if (load.Failed()) {
      std::string notActivated = "scene '" + loc.primaryKey + "' could not be activated";
      Debug::LogError(engine::LogTag{"Addressables"}, "" + notActivated);
      op->scene = SceneInstance();
      Finish(op, AsyncOperationStatus::Failed, std::move(notActivated));
      co_return;
    }
    Finish(op, AsyncOperationStatus::Succeeded);
  } catch (const OperationCanceledError&) {
    if (!op->done) Finish(op, AsyncOperationStatus::Failed, "the world ended before the load");
  }
}

// Waits for the prefab, then makes the copy and records it. The parent is a Ref because it can be
// destroyed during the wait; hadParent tells that case, which gives null, from a call without a
// parent, which goes on.
Task<GameObject*> RunInstantiate(AsyncOperationHandle handle, Ref<Transform> parent, bool hadParent, bool worldSpace,
                                 std::optional<std::pair<Vector3, Quaternion>> pose) {
  co_await handle;
  auto* prefab = handle.ResultAs<Prefab>();
  if (!prefab || (hadParent && !parent)) {
    if (handle.Succeeded() && !prefab)
      Debug::LogError(engine::LogTag{"Addressables"}, "InstantiateAsync: '" + handle.DebugName() + "' is not a prefab");
    // No copy will carry the reference, so it is given back now; the check skips a load that was
    // released meanwhile.
    if (handle.IsValid()) Addressables::Release(handle);
    co_return nullptr;
  }
  GameObject* go;
  if (pose) {
    go = prefab->Instantiate(pose->first, pose->second, parent.Get());
  } else if (worldSpace && parent) {
    go = prefab->Instantiate(nullptr);
    go->GetTransform()->SetParent(parent.Get(), true);
  } else {
    go = prefab->Instantiate(parent.Get());
  }
  // The reference taken by LoadAssetAsync now belongs to this copy and is returned by
  // ReleaseInstance. Two live copies of one prefab share a load with a count of 2.
  System().instances[go->GetInstanceID()] = handle;
  co_return go;
}

}  // namespace

// ---- SceneInstance / handle ----

AsyncOperation SceneInstance::ActivateAsync() const {
  if (!_load) {
    AsyncOperation failed;
    failed.GetState()->failed = true;
    failed.GetState()->done = true;
    return failed;
  }
  _load->allowSceneActivation = true;
  return AsyncOperation(_load);
}

// released lives in the shared operation, so the last Release turns every copy of the handle
// invalid at once. IsDone, DebugName and Error still answer afterwards.
bool AsyncOperationHandle::IsValid() const { return _op && !_op->released; }
bool AsyncOperationHandle::IsDone() const { return _op && _op->done; }
AsyncOperationStatus AsyncOperationHandle::Status() const {
  return IsValid() ? _op->status : AsyncOperationStatus::None;
}
Object* AsyncOperationHandle::Result() const { return Succeeded() ? _op->result.get() : nullptr; }
SceneInstance AsyncOperationHandle::Scene() const { return IsValid() ? _op->scene : SceneInstance(); }
std::string AsyncOperationHandle::ResultTypeName() const {
  if (!Succeeded()) return {};
  if (_op->isScene) return "SceneInstance";
  if (!_op->result) return {};
  if (const auto* e = serialization::TypeRegistry::Instance().FindFor(*_op->result)) return e->shortName;
  if (dynamic_cast<const Prefab*>(_op->result.get())) return "Prefab";
  return "Object";
}
std::string AsyncOperationHandle::DebugName() const { return _op ? _op->debugName : std::string(); }
float AsyncOperationHandle::PercentComplete() const { return IsValid() ? (_op->done ? 1.0f : _op->percent) : 0.0f; }
std::string AsyncOperationHandle::Error() const { return _op ? _op->error : std::string(); }
int AsyncOperationHandle::ReferenceCount() const { return IsValid() ? _op->refCount : 0; }

// An empty handle does not suspend, which is also what lets await_suspend use op unchecked. A
// released load that is still pending does suspend and is resumed by Finish.
bool AsyncOperationHandle::Awaiter::await_ready() const noexcept { return !op || op->done; }
void AsyncOperationHandle::Awaiter::await_suspend(std::coroutine_handle<> h) { op->waiters.push_back(h); }

// ---- Addressables ----

std::string Addressables::ContentRoot() {
  AssetSystem& s = *World::Current().GetExtension<AddressablesState>().system;
  return s.root.empty() ? Application::ContentPath() : s.root;
}

void Addressables::SetContentRoot(std::string folder) {
  AssetSystem& s = *World::Current().GetExtension<AddressablesState>().system;
  s.root = std::move(folder);
  s.catalogLoaded = false;
  // The same relative path can name another file under the new root, so later requests must not
  // join earlier loads, which stay in the live list.
  s.byFile.clear();
}

AsyncOperationHandle Addressables::LoadAssetAsync(std::string_view key) {
  auto self = SystemPtr();
  AssetSystem& s = *self;
  const ResourceLocation* loc = LocateOne(s, key, ResourceType::Object);
  if (loc) {
    // Matching by file lets the address and the GUID of one entry meet: loading by one and then
    // the other gives one operation with a count of 2, which needs two releases.
    if (auto it = s.byFile.find(loc->internalId); it != s.byFile.end())
      if (auto existing = it->second.lock(); existing && !existing->released) {
        ++existing->refCount;
        return AsyncOperationHandle(existing);
      }
  }
  auto op = NewOperation(s, self,
                         loc ? std::string(AssetKindName(loc->kind)) + "(" + loc->primaryKey + ")"
                             : "InvalidKey(" + std::string(key) + ")");
  std::string path;
  if (loc) {
    op->location = *loc;
    // The path is fixed now and the entry registered before the file is read, so a second request
    // in the same frame joins this load and a later SetContentRoot does not redirect it.
    path = FilePath(s, *loc);
    s.byFile[loc->internalId] = op;
  }
  RunAssetLoad(op, std::string(key), std::move(path)).Forget();
  return AsyncOperationHandle(op);
}

// Drops one reference: a count of 2 becomes 1 and nothing else happens, while 1 becomes 0 and the
// load is torn down, whichever handle copy was passed.
void Addressables::Release(const AsyncOperationHandle& handle) {
  if (!handle.IsValid()) {
    Debug::LogError(engine::LogTag{"Addressables"},
                    "Release: the handle is not valid (never loaded or already released)");
    return;
  }
  std::shared_ptr<AssetOperation> op = handle._op;
  if (--op->refCount > 0) return;
  op->released = true;
  if (auto s = op->system.lock()) {
    std::erase(s->live, op);
    if (op->location)
      if (auto it = s->byFile.find(op->location->internalId); it != s->byFile.end() && it->second.lock() == op)
        s->byFile.erase(it);
  }
  // Frees the asset even while handles still point at the operation, so raw pointers from Result
  // must not be used past this point.
  op->result.reset();
  if (op->isScene && !op->sceneUnloading) {
    Scene* scene = op->scene.GetScene();
    if (scene && scene->IsLoaded() && World::HasCurrent()) {
      op->sceneUnloading = true;
      (void)SceneManager::Instance().UnloadSceneAsync(scene);
    }
  }
}

AsyncOperationHandle Addressables::LoadSceneAsync(std::string_view key, LoadSceneMode mode, bool activateOnLoad,
                                                  int priority) {
  auto self = SystemPtr();
  AssetSystem& s = *self;
  const ResourceLocation* loc = LocateOne(s, key, ResourceType::Scene);
  auto op = NewOperation(s, self, loc ? "Scene(" + loc->primaryKey + ")" : "InvalidKey(" + std::string(key) + ")");
  op->isScene = true;
  std::string path;
  if (loc) {
    op->location = *loc;
    path = FilePath(s, *loc);
  }
  RunSceneLoad(op, std::string(key), std::move(path), mode, activateOnLoad, priority).Forget();
  return AsyncOperationHandle(op);
}

// Unloads first and releases afterwards, also when the unload failed; sceneUnloading is set so
// that the Release at the end does not unload again.
Task<bool> Addressables::UnloadSceneAsync(AsyncOperationHandle handle, UnloadSceneOptions options) {
  (void)options;  // scenes own no separate embedded objects here
  if (!handle.IsValid() || !handle._op->isScene) {
    Debug::LogError(engine::LogTag{"Addressables"}, "UnloadSceneAsync: the handle is not a valid scene load");
    co_return false;
  }
  std::shared_ptr<AssetOperation> op = handle._op;
  Scene* scene = op->scene.GetScene();
  bool ok = true;
  if (scene && scene->IsLoaded() && !op->sceneUnloading) {
    op->sceneUnloading = true;
    AsyncOperation unload = SceneManager::Instance().UnloadSceneAsync(scene);
    co_await unload;
    ok = !unload.Failed();
  }
  // The handle may have been released during the wait; releasing it again would log an error.
  if (handle.IsValid()) Release(handle);
  co_return ok;
}

Task<std::vector<ResourceLocation>> Addressables::LoadResourceLocationsAsync(std::string key, ResourceType type) {
  std::vector<ResourceLocation> out;
  // A lookup cut short (the game ending) ends canceled: an empty list would read as a label
  // without assets.
  co_await NextFrame();
  std::vector<const ResourceLocation*> found;
  for (const ResourceLocator* locator : ResourceLocators()) locator->Locate(key, type, found);
  // Entries that name the same file collapse to the first one found.
  for (const ResourceLocation* loc : found)
    if (std::none_of(out.begin(), out.end(),
                     [&](const ResourceLocation& o) { return o.internalId == loc->internalId; }))
      out.push_back(*loc);
  co_return out;
}

std::string Addressables::LocateFile(std::string_view key, ResourceType type) {
  AssetSystem& s = System();
  const ResourceLocation* loc = LocateOne(s, key, type);
  return loc ? FilePath(s, *loc) : std::string();
}

std::vector<const ResourceLocator*> Addressables::ResourceLocators() { return {&System().catalog.Locator()}; }

// These handles add no references; calling Release on one would use up a reference that belongs to
// somebody else.
std::vector<AsyncOperationHandle> Addressables::GetAllOperations() {
  std::vector<AsyncOperationHandle> out;
  AssetSystem& s = System();
  out.reserve(s.live.size());
  for (const auto& op : s.live) out.emplace_back(op);
  return out;
}

Task<GameObject*> Addressables::InstantiateAsync(std::string key, Transform* parent, bool instantiateInWorldSpace) {
  return RunInstantiate(LoadAssetAsync(key), Ref<Transform>(parent), parent != nullptr, instantiateInWorldSpace,
                        std::nullopt);
}

Task<GameObject*> Addressables::InstantiateAsync(std::string key, Vector3 position, Quaternion rotation,
                                                 Transform* parent) {
  return RunInstantiate(LoadAssetAsync(key), Ref<Transform>(parent), parent != nullptr, false,
                        std::make_pair(position, rotation));
}

bool Addressables::ReleaseInstance(GameObject* instance) {
  if (!instance) return false;
  AssetSystem& s = System();
  auto it = s.instances.find(instance->GetInstanceID());
  // Objects not made by InstantiateAsync, or already released here, are left untouched.
  if (it == s.instances.end()) return false;
  AsyncOperationHandle handle = it->second;
  s.instances.erase(it);
  Object::Destroy(instance);
  if (handle.IsValid()) Release(handle);
  return true;
}

}  // namespace engine::assets

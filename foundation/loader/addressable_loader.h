#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/addressables.h"
#include "engine/assets/asset_reference.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/tasks/task.h"
#include "foundation/loader/asset_handler.h"
#include "foundation/loader/asset_load_params.h"
#include "foundation/loader/load_response.h"
#include "foundation/loader/provided_asset.h"

namespace foundation::loader {

// One entry of the debug mapping resource: which asset a GUID stands for.
struct AssetEntryForDebug {
  std::string guid;
  std::string assetName;
  std::string assetPath;
  template <class V>
  void VisitFields(V& v) {
    v("guid", guid);
    v("assetName", assetName);
    v("assetPath", assetPath);
  }
};

// The one path by which the game loads content by address: data assets, copies of prefabs and
// scenes. All requests for one address share one handler and one engine load; each requester
// gets its own ProvidedAsset use, ended by Release or by the use's release policy; the load is
// released when the last use of the address has ended. Static; state is kept per world; main
// thread only. Errors go to the engine's error log; the "[AddressableLoader] " debug lines only
// while IsDebug is set.
class AddressableLoader {
 public:
  using LivenessPredicate = std::function<bool()>;
  using ProgressSink = std::function<void(float)>;
  using HandlerTable = std::unordered_map<std::string, std::shared_ptr<AssetHandler>>;
  using SceneTable = std::vector<std::pair<std::string, engine::assets::AsyncOperationHandle>>;

  // Loads (or shares the load of) the reference's asset and hands out one use. The predicate,
  // asked once a new load is done, tells whether the requester still wants it.
  template <class T>
  static engine::Task<LoadResponse<T>> TryGetOrLoadAssetWithPredicate(const engine::assets::AssetReference* reference,
                                                                      std::shared_ptr<AssetLoadParams> loadParams,
                                                                      LivenessPredicate livenessPredicate = {});

  // Loads a prefab and makes a copy, owned by the use. When a related object is given and it is
  // destroyed during the load, nothing is made.
  static engine::Task<LoadResponse<engine::GameObject>> InstantiateSceneObject(
      const engine::assets::AssetReference* reference, std::shared_ptr<AssetLoadParams> loadParams,
      engine::Transform* parent = nullptr, engine::Vector3 localPosition = {0, 0, 0},
      engine::Quaternion localRotation = {1, 0, 0, 0}, engine::GameObject* relatedObject = nullptr);
  static engine::Task<LoadResponse<engine::GameObject>> InstantiateSceneObjectWithPredicate(
      const engine::assets::AssetReference* reference, std::shared_ptr<AssetLoadParams> loadParams,
      engine::Transform* parent, engine::Vector3 localPosition, engine::Quaternion localRotation,
      LivenessPredicate livenessPredicate);

  // Loads a scene by reference; an empty instance on failure. A second request while the first
  // is loading waits for it and gets the same scene.
  static engine::Task<engine::assets::SceneInstance> LoadSceneAsync(const engine::assets::AssetReference* reference,
                                                                    engine::LoadSceneMode loadMode, bool activateOnLoad,
                                                                    ProgressSink progress = {}, int priority = 100);
  static engine::Task<> UnloadSceneAsync(
      const engine::assets::AssetReference* reference,
      engine::assets::UnloadSceneOptions options = engine::assets::UnloadSceneOptions::None);

  // Ends the newest ByReferenceCount use of the address.
  static void ReleaseInstanceOfAssetReference(const engine::assets::AssetReference* reference);
  // Ends every use of the address and releases it.
  static void ReleaseAllInstancesOfAssetReference(const engine::assets::AssetReference* reference);
  // Releases every handler (scenes stay).
  static void ReleaseAllManaged();
  // Releases the handlers of every asset with the label.
  static engine::Task<> ReleaseAllManagedByLabel(std::string label);
  // The same, but an asset somebody still uses (or waits for) stays loaded: what a level being
  // played holds, and the scenes loaded from it, are left alone.
  static engine::Task<> ReleaseUnheldManagedByLabel(std::string label);
  // Releases every load the asset system holds, every handler and forgets the scenes.
  static void ReleaseAllNativeAddressables();
  [[nodiscard]] static std::vector<engine::assets::AsyncOperationHandle> GetAllNativeAsyncOperationHandles();
  // Removes the address's handler (only when nobody waits for or holds it, when asked to check).
  static void TryRemoveAssetHandler(const engine::assets::AssetReference* reference,
                                    bool checkForLoadingWaitersAndReferences);

  [[nodiscard]] static bool IsDebug();
  static void SetIsDebug(bool value);

  // Diagnostics.
  // The readable description of a reference that every loader line carries.
  [[nodiscard]] static std::string SerializeAssetRefForDebug(const engine::assets::AssetReference* reference);
  // The debug mapping resource "AddressableLoader/AddressableMapping", read once; null without it.
  [[nodiscard]] static const std::vector<AssetEntryForDebug>* AssetsEntriesMap();
  // One line per load of the asset system.
  [[nodiscard]] static std::vector<std::string> NativeLoadedAllAddressablesList();
  [[nodiscard]] static const HandlerTable& LoadedHandlers();
  [[nodiscard]] static const SceneTable& LoadedSceneHandles();

  // Writes a debug line made by `make` (called only while IsDebug is set).
  template <class F>
  static void DebugLine(F&& make) {
    if (IsDebug()) WriteDebugLine(make());
  }

 private:
  using TypeCheck = bool (*)(const engine::Object*);
  static engine::Task<LoadResponse<engine::Object>> StartLoad(const engine::assets::AssetReference* reference,
                                                              std::shared_ptr<AssetLoadParams> loadParams,
                                                              LivenessPredicate livenessPredicate, TypeCheck isWanted);
  static void WriteDebugLine(const std::string& line);
  static engine::Task<> ReleaseManagedByLabel(std::string label, bool onlyUnheld);

  template <class T>
  static engine::Task<LoadResponse<T>> Typed(engine::Task<LoadResponse<engine::Object>> load) {
    LoadResponse<engine::Object> r = co_await load;
    co_return LoadResponse<T>(r.IsSuccess(), dynamic_cast<T*>(r.Result()), r.ProvidedAssetHandle());
  }
};

template <class T>
engine::Task<LoadResponse<T>> AddressableLoader::TryGetOrLoadAssetWithPredicate(
    const engine::assets::AssetReference* reference, std::shared_ptr<AssetLoadParams> loadParams,
    LivenessPredicate livenessPredicate) {
  static_assert(std::is_base_of_v<engine::Object, T>, "the loader loads engine objects");
  auto load = StartLoad(reference, std::move(loadParams), std::move(livenessPredicate),
                        [](const engine::Object* o) { return dynamic_cast<const T*>(o) != nullptr; });
  if constexpr (std::is_same_v<T, engine::Object>) return load;
  else return Typed<T>(std::move(load));
}

}  // namespace foundation::loader

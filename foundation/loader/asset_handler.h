#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/addressables.h"
#include "engine/assets/asset_reference.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"
#include "foundation/loader/asset_load_params.h"

namespace foundation::loader {

class ProvidedAsset;

// The loader's record of one address: the engine load shared by every request for it, and the
// uses handed out. Its reference count is the number of uses. Owned by the loader's table.
class AssetHandler : public std::enable_shared_from_this<AssetHandler> {
 public:
  enum class LoadStatusType : std::int32_t { Loading = 0, Loaded = 1, Unloaded = 2 };

  explicit AssetHandler(engine::assets::AssetReference reference);
  AssetHandler(const AssetHandler&) = delete;
  AssetHandler& operator=(const AssetHandler&) = delete;

  [[nodiscard]] LoadStatusType LoadStatus() const { return _loadStatus; }
  void Initialize() {}
  // Waits, a frame at a time, while the load is in progress.
  engine::Task<> WaitForLoading();
  // Loads the asset once; true when it is loaded.
  engine::Task<bool> LoadAsync();
  // The loaded object and a new use of it, or nothing (not loaded, or not of the asked type).
  struct Provision {
    engine::Object* object = nullptr;
    std::shared_ptr<ProvidedAsset> use;
  };
  Provision Provide(std::shared_ptr<AssetLoadParams> loadParams, bool (*isWantedType)(const engine::Object*));
  // Ends one use; the last one releases the asset (at once or after the asked delay).
  void ReleaseProvidedAsset(ProvidedAsset* use);
  engine::Task<> UnloadAfterDelay(float delay);
  // Releases the engine load.
  void ForceUnload();
  // Ends every use and releases the load; once.
  void Dispose();

  [[nodiscard]] const std::optional<engine::assets::AssetReference>& Reference() const { return _assetReference; }
  [[nodiscard]] const std::vector<std::shared_ptr<ProvidedAsset>>& ProvidedAssets() const { return _providedAssets; }
  [[nodiscard]] int WaitersForLoading() const { return _waitersForLoading; }
  void AddWaiter() { ++_waitersForLoading; }
  void RemoveWaiter() { --_waitersForLoading; }
  [[nodiscard]] const engine::assets::AsyncOperationHandle& OperationHandle() const { return _operationHandle; }
  [[nodiscard]] engine::Object* LoadedObject() const { return _loadedObject.Get(); }
  [[nodiscard]] bool IsDelayedReleasePending() const { return static_cast<bool>(_ctsForDelayedReleaseMethod); }
  [[nodiscard]] bool IsDisposed() const { return _disposed; }

 private:
  void CleanUp();

  std::optional<engine::assets::AssetReference> _assetReference;  // cleared at clean-up
  LoadStatusType _loadStatus = LoadStatusType::Unloaded;
  engine::assets::AsyncOperationHandle _operationHandle;
  engine::Ref<engine::Object> _loadedObject;
  int _waitersForLoading = 0;
  bool _includeDelayedReleaseMethod = false;
  float _delay = 0;
  std::unique_ptr<engine::CancellationTokenSource> _ctsForDelayedReleaseMethod;
  std::vector<std::shared_ptr<ProvidedAsset>> _providedAssets;  // in order of provision
  bool _disposed = false;
};

}  // namespace foundation::loader

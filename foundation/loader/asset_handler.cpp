/*
 * Carries one address from load to release. LoadAsync starts the engine load and records its
 * result, Provide hands out uses of the loaded object, and ReleaseProvidedAsset takes them back.
 * When the last use goes, the handler asks AddressableLoader to remove it, at once or after a
 * delay that a new use cancels. Provide gives nothing until a load has succeeded, so loading has
 * to be awaited first.
 */
#include "foundation/loader/asset_handler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/loader/provided_asset.h"

namespace foundation::loader {

using engine::Debug;
using engine::Task;
using engine::assets::Addressables;

std::string ToString(AssetReleaseMethodType type) {
  switch (type) {
    case AssetReleaseMethodType::ByReferenceCount: return "ByReferenceCount";
    case AssetReleaseMethodType::WhenSceneObjectDestroyed: return "WhenSceneObjectDestroyed";
    case AssetReleaseMethodType::WhenSceneObjectDisabled: return "WhenSceneObjectDisabled";
    case AssetReleaseMethodType::WhenActiveSceneChanged: return "WhenActiveSceneChanged";
  }
  // A number cast into the enumeration from outside its names ends up here: 7 gives "7".
  return std::to_string(static_cast<std::int32_t>(type));
}

AssetHandler::AssetHandler(engine::assets::AssetReference reference) : _assetReference(std::move(reference)) {}

Task<> AssetHandler::WaitForLoading() {
  // Holds the handler across the suspensions below, even if its owner drops it meanwhile.
  auto self = shared_from_this();
  ++_waitersForLoading;
  // Returning does not mean success: the status may be Unloaded, or still Loading after a
  // cancellation, so the caller has to check it.
  while (_loadStatus == LoadStatusType::Loading) {
    try {
      co_await engine::NextFrame();
    } catch (const engine::OperationCanceledError&) {
      break;  // the world is ending
    }
  }
  --_waitersForLoading;
}

Task<bool> AssetHandler::LoadAsync() {
  auto self = shared_from_this();
  if (!_assetReference || !_assetReference->RuntimeKeyIsValid()) {
    Debug::LogError("Asset reference is invalid");
    _loadStatus = LoadStatusType::Unloaded;
    co_return false;
  }
  if (_loadStatus == LoadStatusType::Loaded && _operationHandle.IsValid() && _operationHandle.Succeeded() &&
      _loadedObject)
    co_return true;
  _loadStatus = LoadStatusType::Loading;
  ++_waitersForLoading;
  engine::assets::AsyncOperationHandle handle = Addressables::LoadAssetAsync(_assetReference->RuntimeKey());
  // The member can be cleared by ForceUnload while this coroutine waits, so the local copy is
  // awaited. The comparison afterwards rejects a result whose handle is no longer the current one.
  _operationHandle = handle;
  co_await handle;
  --_waitersForLoading;
  if (handle.IsValid() && handle.IsDone() && handle.Succeeded() && _operationHandle == handle) {
    _loadedObject = handle.Result();
    _loadStatus = LoadStatusType::Loaded;
    co_return true;
  }
  _loadStatus = LoadStatusType::Unloaded;
  Debug::LogError("_operationHandle could not be completed");
  co_return false;
}

AssetHandler::Provision AssetHandler::Provide(std::shared_ptr<AssetLoadParams> loadParams,
                                              bool (*isWantedType)(const engine::Object*)) {
  if (_loadStatus != LoadStatusType::Loaded || !_operationHandle.IsValid() || !_operationHandle.Succeeded() ||
      !_loadedObject)
    return {};
  engine::Object* object = _loadedObject.Get();
  if (!isWantedType(object)) {
    Debug::LogError("The object you want to use has different type");
    return {};
  }
  auto use = std::make_shared<ProvidedAsset>(weak_from_this(), loadParams);
  // Listed before it starts listening, so a release raised by its policy finds it in the list.
  _providedAssets.push_back(use);
  use->Initialize();
  // A new use stops a pending delayed unload: the cancelled wait in UnloadAfterDelay returns
  // without removing the handler.
  if (_ctsForDelayedReleaseMethod) {
    _ctsForDelayedReleaseMethod->Cancel();
    _ctsForDelayedReleaseMethod.reset();
  }
  // The delay belongs to the handler, not to the use. The latest request that asks for one sets
  // it, and a request without one leaves it: 5 s, then none, then 2 s ends with 2 s.
  if (loadParams->useDelayForReleaseHandle) {
    _includeDelayedReleaseMethod = true;
    _delay = loadParams->delay;
  }
  return {object, std::move(use)};
}

void AssetHandler::ReleaseProvidedAsset(ProvidedAsset* use) {
  auto self = shared_from_this();
  auto it = std::find_if(_providedAssets.begin(), _providedAssets.end(),
                         [use](const std::shared_ptr<ProvidedAsset>& p) { return p.get() == use; });
  if (it != _providedAssets.end()) {
    // Taken out of the list before Dispose, so a nested release cannot find it again; the local
    // pointer keeps it alive until it is disposed.
    std::shared_ptr<ProvidedAsset> ended = std::move(*it);
    _providedAssets.erase(it);
    ended->Dispose();
  }
  if (_disposed || !_providedAssets.empty()) return;
  if (_includeDelayedReleaseMethod && !_ctsForDelayedReleaseMethod) {
    // Has to exist before the call below, which takes its token from it and returns at once when
    // there is none.
    _ctsForDelayedReleaseMethod = std::make_unique<engine::CancellationTokenSource>();
    UnloadAfterDelay(_delay).Forget();
    return;
  }
  if (_assetReference) AddressableLoader::TryRemoveAssetHandler(&*_assetReference, false);
}

Task<> AssetHandler::UnloadAfterDelay(float delay) {
  auto self = shared_from_this();
  if (!_ctsForDelayedReleaseMethod) co_return;
  // The token is copied because Provide or CleanUp may destroy its source during the wait.
  engine::CancellationToken token = _ctsForDelayedReleaseMethod->Token();
  try {
    co_await engine::Delay(delay, engine::DelayType::Unscaled, token);
  } catch (const engine::OperationCanceledError&) {
    co_return;
  }
  if (token.IsCancellationRequested() || _disposed) co_return;
  // Dropped before the removal, so the delay no longer shows as pending and clean-up has nothing
  // to cancel.
  _ctsForDelayedReleaseMethod.reset();
  if (_assetReference) AddressableLoader::TryRemoveAssetHandler(&*_assetReference, false);
}

void AssetHandler::ForceUnload() {
  // Failed loads are released too, so they do not stay in the asset system for the rest of the run.
  if (_operationHandle.IsValid()) Addressables::Release(_operationHandle);
  // Clearing the handle keeps a second call from releasing the same load twice.
  _operationHandle = {};
}

void AssetHandler::Dispose() {
  if (_disposed) return;
  // Set before the clean-up, so releases that arrive during it stop early and do not ask the
  // loader to remove this handler again.
  _disposed = true;
  CleanUp();
}

void AssetHandler::CleanUp() {
  // Works on a copy because disposing a use destroys its instantiated object, which may end other
  // uses and change the list. The uses go before the load, so copies are told to go before their
  // asset is released.
  auto uses = _providedAssets;
  for (auto& use : uses) use->Dispose();
  ForceUnload();
  _assetReference.reset();
  _loadedObject.Reset();
  if (_ctsForDelayedReleaseMethod) {
    try {
      _ctsForDelayedReleaseMethod->Cancel();
    } catch (const std::exception& e) {
      Debug::LogError(e.what());
    }
    _ctsForDelayedReleaseMethod.reset();
  }
}

}  // namespace foundation::loader

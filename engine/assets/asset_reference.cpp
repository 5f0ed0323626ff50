/*
 * Forwards a stored GUID to Addressables and keeps the handle of the load it started. One
 * reference holds at most one load, taken by LoadAssetAsync or LoadSceneAsync and given back by
 * ReleaseAsset or UnLoadScene. Copies made by InstantiateAsync are not tracked here; their loads
 * are counted in Addressables.
 */
#include "engine/assets/asset_reference.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine::assets {

AsyncOperationHandle AssetReference::LoadAssetAsync() {
  // A second load would overwrite the handle and lose track of the first, so it is refused with an
  // empty handle. Once the load is released, loading works again.
  if (_operation.IsValid()) {
    Debug::LogError(
        "Attempting to load AssetReference that has already been loaded. Handle is exposed through getter "
        "OperationHandle");
    return {};
  }
  _operation = Addressables::LoadAssetAsync(RuntimeKey());
  return _operation;
}

AsyncOperationHandle AssetReference::LoadSceneAsync(LoadSceneMode mode, bool activateOnLoad, int priority) {
  if (_operation.IsValid()) {
    Debug::LogError(
        "Attempting to load AssetReference Scene that has already been loaded. Handle is exposed through getter "
        "OperationHandle");
    return {};
  }
  _operation = Addressables::LoadSceneAsync(RuntimeKey(), mode, activateOnLoad, priority);
  return _operation;
}

Task<bool> AssetReference::UnLoadScene() {
  // The reference lets go at once, so it can load again while the unload is pending.
  AsyncOperationHandle op = std::move(_operation);
  _operation = {};
  return Addressables::UnloadSceneAsync(std::move(op));
}

Task<GameObject*> AssetReference::InstantiateAsync(Transform* parent, bool instantiateInWorldSpace) {
  return Addressables::InstantiateAsync(RuntimeKey(), parent, instantiateInWorldSpace);
}

Task<GameObject*> AssetReference::InstantiateAsync(const Vector3& position, const Quaternion& rotation,
                                                   Transform* parent) {
  return Addressables::InstantiateAsync(RuntimeKey(), position, rotation, parent);
}

void AssetReference::ReleaseAsset() {
  if (!_operation.IsValid()) {
    Debug::LogWarning("Cannot release a null or unloaded asset.");
    return;
  }
  Addressables::Release(_operation);
  _operation = {};
}

void AssetReference::ReleaseInstance(GameObject* instance) { Addressables::ReleaseInstance(instance); }

}  // namespace engine::assets

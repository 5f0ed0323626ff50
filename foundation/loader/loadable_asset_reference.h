#pragma once
#include <functional>
#include <memory>

#include "engine/assets/asset_reference.h"
#include "engine/core/log.h"
#include "foundation/loader/addressable_loader.h"

namespace foundation::loader {

// The typed address reference that the game's data assets store. Its one load goes through
// AddressableLoader, so every load of it is shared, counted and released by the loader's rules;
// the engine reference's own loads still work but write an error line, and its releases go to
// the loader. T is the asset class (a data asset, or engine::assets::Prefab for models).
template <class T>
class LoadableAssetReference : public engine::assets::AssetReferenceT<T> {
  using Base = engine::assets::AssetReferenceT<T>;

 public:
  using Base::Base;
  using engine::assets::AssetReference::InstantiateAsync;

  // The loader's load of this reference; the caller ends the response's use with Release.
  engine::Task<LoadResponse<T>> LoadAssetAsync(std::shared_ptr<AssetLoadParams> loadParams,
                                               AddressableLoader::LivenessPredicate livenessPredicate = {}) const {
    return AddressableLoader::TryGetOrLoadAssetWithPredicate<T>(this, std::move(loadParams),
                                                                std::move(livenessPredicate));
  }

  engine::assets::AsyncOperationHandle LoadAssetAsync() override {
    engine::Debug::LogError("Use LoadAssetAsync(AssetLoadParams, GameObject) method instead of this!");
    return Base::LoadAssetAsync();
  }
  engine::assets::AsyncOperationHandle LoadSceneAsync(engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                                                      bool activateOnLoad = true, int priority = 100) override {
    engine::Debug::LogError("Use LoadSceneAsyncTask(LoadSceneMode, Bool, Int) method instead of this!");
    return Base::LoadSceneAsync(mode, activateOnLoad, priority);
  }
  engine::Task<bool> UnLoadScene() override {
    engine::Debug::LogError("Use UnoadSceneAsync(LoadSceneMode, Bool, Int) method instead of this!");
    return Base::UnLoadScene();
  }
  engine::Task<engine::GameObject*> InstantiateAsync(engine::Transform* parent = nullptr,
                                                     bool instantiateInWorldSpace = false) override {
    engine::Debug::LogError(
        "Use InstantiateAsync(AssetLoadParams, Transform, Vector3, Quaterinon, GameObject) method instead of this!");
    return Base::InstantiateAsync(parent, instantiateInWorldSpace);
  }
  // Every use of the address ends.
  void ReleaseAsset() override { AddressableLoader::ReleaseAllInstancesOfAssetReference(this); }
  // The newest ByReferenceCount use of the address ends (the instance is not used).
  void ReleaseInstance(engine::GameObject* instance) override {
    (void)instance;
    AddressableLoader::ReleaseInstanceOfAssetReference(this);
  }
  engine::assets::AsyncOperationHandle LoadTypedAssetAsync() override {
    engine::Debug::LogError("Use LoadAssetAsync(AssetLoadParams, GameObject) method instead of this!");
    return Base::LoadTypedAssetAsync();
  }
};

}  // namespace foundation::loader

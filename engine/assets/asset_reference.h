#pragma once
#include <string>
#include <type_traits>

#include "engine/assets/addressables.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/serialization/json.h"
#include "engine/tasks/task.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::assets {

// A serialisable reference to one content asset by its catalog GUID. Data assets and
// components store it as a JSON text (the GUID, "" for none). Its own operations go straight to
// the asset system and keep the last load in the reference; game code loads through the
// loader's typed references instead, which override them.
class AssetReference {
 public:
  AssetReference() = default;
  explicit AssetReference(std::string guid) : _assetGuid(std::move(guid)) {}
  // A copy refers to the same asset but holds none of the original's loads.
  AssetReference(const AssetReference& other) : _assetGuid(other._assetGuid) {}
  AssetReference& operator=(const AssetReference& other) {
    _assetGuid = other._assetGuid;
    return *this;
  }
  AssetReference(AssetReference&&) noexcept = default;
  AssetReference& operator=(AssetReference&&) noexcept = default;
  virtual ~AssetReference() = default;

  // The key of the asset system and of the loader's tables: the GUID text.
  [[nodiscard]] const std::string& RuntimeKey() const { return _assetGuid; }
  [[nodiscard]] bool RuntimeKeyIsValid() const { return IsGuidText(_assetGuid); }
  [[nodiscard]] const std::string& AssetGUID() const { return _assetGuid; }
  void SetAssetGUID(std::string guid) { _assetGuid = std::move(guid); }
  // Text form for log lines: "[" + GUID + "]".
  [[nodiscard]] std::string ToString() const { return "[" + _assetGuid + "]"; }

  // The load this reference made itself (LoadAssetAsync, LoadSceneAsync), if any.
  [[nodiscard]] const AsyncOperationHandle& OperationHandle() const { return _operation; }
  [[nodiscard]] bool IsValid() const { return _operation.IsValid(); }

  // Loads the asset (generic form); the reference keeps the load until ReleaseAsset.
  virtual AsyncOperationHandle LoadAssetAsync();
  // Loads the referenced scene; the reference keeps the load until UnLoadScene.
  virtual AsyncOperationHandle LoadSceneAsync(LoadSceneMode mode = LoadSceneMode::Single, bool activateOnLoad = true,
                                              int priority = 100);
  // Unloads the scene loaded by LoadSceneAsync.
  virtual Task<bool> UnLoadScene();
  // Makes a copy of the referenced prefab under the parent; ReleaseInstance ends it.
  virtual Task<GameObject*> InstantiateAsync(Transform* parent = nullptr, bool instantiateInWorldSpace = false);
  // The same at a world pose.
  Task<GameObject*> InstantiateAsync(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
  // Releases the load kept by this reference.
  virtual void ReleaseAsset();
  // Destroys a copy made by InstantiateAsync and releases its load.
  virtual void ReleaseInstance(GameObject* instance);

 protected:
  AsyncOperationHandle _operation;

 private:
  std::string _assetGuid;
};

// A reference whose asset is a T (a data asset class, or Prefab for scene-object templates).
template <class T>
class AssetReferenceT : public AssetReference {
 public:
  using AssetReference::AssetReference;

  // Loads the asset (typed form): the handle's ResultAs<T>() gives the asset.
  virtual AsyncOperationHandle LoadTypedAssetAsync() { return AssetReference::LoadAssetAsync(); }
};

}  // namespace engine::assets

namespace engine::serialization {

// References are written as their GUID text.
template <class T>
requires std::is_base_of_v<assets::AssetReference, T>
struct JsonTraits<T> {
  static void Write(Json& j, const T& v) { j = v.AssetGUID(); }
  static void Read(const Json& j, T& v) {
    if (j.is_null()) v.SetAssetGUID({});
    else if (j.is_string()) v.SetAssetGUID(j.get<std::string>());
    else ThrowKind("an asset GUID text", j);
  }
};

}  // namespace engine::serialization

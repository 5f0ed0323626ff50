#pragma once
#include <memory>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "foundation/loader/asset_load_params.h"
#include "foundation/loader/scene_object_tracker.h"

namespace foundation::loader {

class AssetHandler;

// One use of a loaded asset, handed to one requester. It ends by Release, by its release
// policy or when its handler is disposed; ending it destroys the copy it made.
class ProvidedAsset : public std::enable_shared_from_this<ProvidedAsset> {
 public:
  ProvidedAsset(std::weak_ptr<AssetHandler> handler, std::shared_ptr<AssetLoadParams> loadParams);
  ProvidedAsset(const ProvidedAsset&) = delete;
  ProvidedAsset& operator=(const ProvidedAsset&) = delete;
  // A use dropped without disposal releases nothing; it only stops listening.
  ~ProvidedAsset() = default;

  // Starts listening as the policy says (InitialChecks first).
  void Initialize();
  // False (with an error line) when the parameters cannot work: the use then listens to nothing.
  bool InitialChecks();
  void OnTargetObjectDestroyed();
  void OnTargetObjectDisabled();
  void OnActiveSceneChanged(engine::Scene* from, engine::Scene* to);
  // Ends this use.
  void Release();
  // Stops listening and destroys the copy; once.
  void Dispose();

  [[nodiscard]] const std::shared_ptr<AssetLoadParams>& LoadParams() const { return _loadParams; }
  [[nodiscard]] engine::GameObject* InstantiatedObject() const { return _instantiatedObject.Get(); }
  void SetInstantiatedObject(engine::GameObject* go) { _instantiatedObject = go; }
  [[nodiscard]] std::shared_ptr<AssetHandler> Handler() const { return _assetHandler.lock(); }
  [[nodiscard]] bool IsDisposed() const { return _disposed; }
  [[nodiscard]] bool SubscribedForOnDestroyed() const { return _subscribedForOnDestroyed; }
  [[nodiscard]] bool SubscribedForOnDisabled() const { return _subscribedForOnDisabled; }
  [[nodiscard]] bool SubscribedForOnSceneChange() const { return _subscribedForOnSceneChange; }

 private:
  void CleanUp();

  std::weak_ptr<AssetHandler> _assetHandler;  // kept after disposal
  std::shared_ptr<AssetLoadParams> _loadParams;
  engine::Ref<engine::GameObject> _instantiatedObject;
  engine::Ref<SceneObjectTracker> _sceneObjectTracker;
  engine::Subscription _trackerSubscription;
  engine::Subscription _sceneSubscription;
  bool _subscribedForOnDestroyed = false;
  bool _subscribedForOnDisabled = false;
  bool _subscribedForOnSceneChange = false;
  bool _disposed = false;
};

}  // namespace foundation::loader

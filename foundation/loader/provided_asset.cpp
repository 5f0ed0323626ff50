/*
 * Ties one use of an asset to whatever ends it. Initialize subscribes to the event that the
 * release policy names; that event, or an explicit Release, goes to
 * AssetHandler::ReleaseProvidedAsset, which takes the use off its list and calls back into
 * Dispose. The link to the handler and the event callbacks hold weak pointers, so they keep
 * neither side alive.
 */
#include "foundation/loader/provided_asset.h"

#include "engine/core/log.h"
#include "foundation/loader/asset_handler.h"

namespace foundation::loader {

using engine::Debug;

ProvidedAsset::ProvidedAsset(std::weak_ptr<AssetHandler> handler, std::shared_ptr<AssetLoadParams> loadParams)
    : _assetHandler(std::move(handler)), _loadParams(std::move(loadParams)) {}

bool ProvidedAsset::InitialChecks() {
  switch (_loadParams->methodType) {
    case AssetReleaseMethodType::WhenSceneObjectDestroyed:
    case AssetReleaseMethodType::WhenSceneObjectDisabled:
      if (!_loadParams->objectToTrack) {
        Debug::LogError("loadParams.objectToTrack is null");
        return false;
      }
      return true;
    case AssetReleaseMethodType::ByReferenceCount:
    case AssetReleaseMethodType::WhenActiveSceneChanged: return true;
  }
  // Reached only by a value outside the enumeration, since each named policy returns above.
  Debug::LogError("Undefined AssetReleaseMethodType: " + ToString(_loadParams->methodType));
  return false;
}

void ProvidedAsset::Initialize() {
  // A use that fails the checks still counts with its handler; it lasts until Release or until the
  // handler is disposed.
  if (!InitialChecks()) return;
  // Needs a shared_ptr to own this object already, so subscribing cannot move into the
  // constructor.
  std::weak_ptr<ProvidedAsset> weak = weak_from_this();
  switch (_loadParams->methodType) {
    case AssetReleaseMethodType::WhenActiveSceneChanged:
      _sceneSubscription = engine::SceneManager::Instance().activeSceneChanged.SubscribeScoped(
          [weak](engine::Scene* from, engine::Scene* to) {
            if (auto self = weak.lock()) self->OnActiveSceneChanged(from, to);
          });
      _subscribedForOnSceneChange = true;
      break;
    case AssetReleaseMethodType::WhenSceneObjectDisabled:
      // The tracker is found or added on the tracked object, so uses that follow the same object
      // share it.
      _sceneObjectTracker = SceneObjectTracker::GetOrAdd(_loadParams->objectToTrack.Get());
      _trackerSubscription = _sceneObjectTracker->onDisabled.SubscribeScoped([weak] {
        if (auto self = weak.lock()) self->OnTargetObjectDisabled();
      });
      _subscribedForOnDisabled = true;
      break;
    case AssetReleaseMethodType::WhenSceneObjectDestroyed:
      _sceneObjectTracker = SceneObjectTracker::GetOrAdd(_loadParams->objectToTrack.Get());
      _trackerSubscription = _sceneObjectTracker->onDestroyed.SubscribeScoped([weak] {
        if (auto self = weak.lock()) self->OnTargetObjectDestroyed();
      });
      _subscribedForOnDestroyed = true;
      break;
    case AssetReleaseMethodType::ByReferenceCount: break;
  }
}

void ProvidedAsset::OnTargetObjectDestroyed() {
  // The flag and the subscription are both dropped before the release, so one use answers the
  // event once. The callback's locked pointer keeps this object alive while the handler lets go of
  // it.
  if (!_subscribedForOnDestroyed) return;
  _trackerSubscription.Reset();
  _subscribedForOnDestroyed = false;
  if (auto handler = _assetHandler.lock()) handler->ReleaseProvidedAsset(this);
}

void ProvidedAsset::OnTargetObjectDisabled() {
  // Ends on the first disable only: an object switched off, on and off again releases this use
  // once.
  if (!_subscribedForOnDisabled) return;
  _trackerSubscription.Reset();
  _subscribedForOnDisabled = false;
  if (auto handler = _assetHandler.lock()) handler->ReleaseProvidedAsset(this);
}

void ProvidedAsset::OnActiveSceneChanged(engine::Scene*, engine::Scene*) {
  if (!_subscribedForOnSceneChange) return;
  _sceneSubscription.Reset();
  _subscribedForOnSceneChange = false;
  // If the handler is already gone there is nothing to count down, and the event is ignored.
  if (auto handler = _assetHandler.lock()) handler->ReleaseProvidedAsset(this);
}

void ProvidedAsset::Release() {
  // Keep this use alive while its handler lets go of it.
  auto self = shared_from_this();
  if (auto handler = _assetHandler.lock()) handler->ReleaseProvidedAsset(this);
}

void ProvidedAsset::Dispose() {
  if (_disposed) return;
  // Set first, because destroying the copy may lead back here.
  _disposed = true;
  CleanUp();
}

void ProvidedAsset::CleanUp() {
  // Listening stops before the copy is destroyed, so a copy that is itself the tracked object
  // cannot trigger another release.
  _trackerSubscription.Reset();
  _sceneSubscription.Reset();
  _subscribedForOnDestroyed = false;
  _subscribedForOnDisabled = false;
  _subscribedForOnSceneChange = false;
  if (engine::GameObject* copy = _instantiatedObject.Get()) engine::Object::Destroy(copy);
}

}  // namespace foundation::loader

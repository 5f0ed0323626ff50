/*
 * Shows or hides the touch controls as map scenes load and unload. Scene events and the check made
 * on enabling all end in Show(), which acts only on a change.
 */
#include "vehicle/input/race_touch_controls.h"

#include "core/scenes/scene_loader.h"
#include "engine/core/game_object.h"

namespace vehicle::input {

using core::scenes::AdditiveSceneType;
using core::scenes::SceneLoader;

void RaceTouchControls::OnEnable() {
  _loaded = SceneLoader::OnSubSceneLoaded().SubscribeScoped([this](const core::scenes::SceneLoadRequest& request) {
    if (request.sceneType == AdditiveSceneType::MapScene) Show(true);
  });
  _unloaded = SceneLoader::OnSubSceneUnloaded().SubscribeScoped([this](AdditiveSceneType type) {
    // The event carries only a scene type, so this asks whether a map is still loaded before
    // hiding.
    if (type == AdditiveSceneType::MapScene) Show(SceneLoader::IsSubSceneLoaded(AdditiveSceneType::MapScene));
  });
  // The events report later changes only; a map that is already loaded is picked up here.
  Show(SceneLoader::IsSubSceneLoaded(AdditiveSceneType::MapScene));
}

void RaceTouchControls::OnDisable() {
  _loaded.Reset();
  _unloaded.Reset();
}

void RaceTouchControls::Show(bool shown) {
  MobileVehicleInputProviderForPrototype* provider = controls.Get();
  if (!provider) return;
  engine::GameObject* go = provider->GetGameObject();
  // Keeps a repeated load event from applying the scheme again.
  if (go->ActiveSelf() == shown) return;
  go->SetActive(shown);
  // The first showing starts the controls, which applies the scheme; a later race takes the
  // scheme saved meanwhile.
  if (shown && *_shownBefore) provider->ApplyControllerType();
  if (shown) *_shownBefore = true;
}

}  // namespace vehicle::input

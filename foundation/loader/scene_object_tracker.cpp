/*
 * Turns an object's disable and destroy callbacks into events that other code can subscribe to,
 * with GetOrAdd reusing a tracker already on the object.
 */
#include "foundation/loader/scene_object_tracker.h"

#include "engine/core/game_object.h"

namespace foundation::loader {

SceneObjectTracker* SceneObjectTracker::GetOrAdd(engine::GameObject* go) {
  if (auto* t = go->GetComponent<SceneObjectTracker>()) return t;
  return go->AddComponent<SceneObjectTracker>();
}

void SceneObjectTracker::OnDisable() {
  _disabled = true;
  onDisabled.Invoke();
}

void SceneObjectTracker::OnDestroyed() {
  Component::OnDestroyed();
  // Set before the event, so subscribers already see the new state.
  _destroyed = true;
  onDestroyed.Invoke();
}

}  // namespace foundation::loader

#include "foundation/loader/scene_object_tracker.h"

#include "engine/core/game_object.h"
#include "engine/serialization/type_registry.h"

ENGINE_TYPE_NAME(foundation::loader::SceneObjectTracker, "Foundation.Loader.SceneObjectTracker");
ENGINE_REGISTER_TYPE(foundation::loader::SceneObjectTracker);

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
  _destroyed = true;
  onDestroyed.Invoke();
}

}  // namespace foundation::loader

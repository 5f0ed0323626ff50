#pragma once
#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "engine/core/event.h"

namespace foundation::loader {

// Added by the loader to an object whose destruction or disabling ends uses of an asset
// (at most one per object).
class SceneObjectTracker final : public engine::Component {
 public:
  [[nodiscard]] bool Destroyed() const { return _destroyed; }
  [[nodiscard]] bool Disabled() const { return _disabled; }

  engine::Event<> onDisabled;
  engine::Event<> onDestroyed;

  // The object's tracker, added when it has none.
  static SceneObjectTracker* GetOrAdd(engine::GameObject* go);

 protected:
  void OnEnable() override { _disabled = false; }
  void OnDisable() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  bool _destroyed = false;
  bool _disabled = true;
};

}  // namespace foundation::loader

ENGINE_TYPE_NAME(foundation::loader::SceneObjectTracker, "Foundation.Loader.SceneObjectTracker");

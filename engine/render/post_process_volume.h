#pragma once
#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "engine/render/post_process.h"

namespace engine::render {

// A post-processing volume: while enabled, the renderer grades the picture with its settings
// in one full-screen pass after the world, under the interface. With several enabled, the one
// of the highest priority is used (the first enabled of equal ones); with none, no pass is
// drawn at all.
class PostProcessVolume : public Component {
 public:
  PostProcessVolume() = default;
  PostProcessVolume(const PostProcessVolume& other) = default;
  ENGINE_CLONEABLE(PostProcessVolume)

  [[nodiscard]] const PostProcessSettings& Settings() const { return _settings; }
  [[nodiscard]] PostProcessSettings& Settings() { return _settings; }
  [[nodiscard]] int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }

  template <class V>
  void VisitFields(V& v) {
    v("priority", _priority);
    _settings.VisitFields(v);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  int _priority = 0;
  PostProcessSettings _settings;
};

}  // namespace engine::render

ENGINE_TYPE_NAME(engine::render::PostProcessVolume, "Engine.Render.PostProcessVolume");

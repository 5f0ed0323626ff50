#pragma once
#include <memory>

#include "engine/core/type_name.h"
#include "engine/render/shader_variant_collection.h"
#include "engine/tasks/task.h"
#include "foundation/utilities/singleton_component.h"

namespace services::quality {

// Compiles the renderer's shader variants while a loading screen shows, five at a time with
// pauses that keep the screen moving; the menu's loading waits for it, never longer than 8 s.
class ShaderWarmUpBehaviour final : public foundation::utilities::SingletonComponent<ShaderWarmUpBehaviour> {
 public:
  static constexpr const char* kAutoTrackingPrefsKey = "EnableAutoTrackingGraphicsStateCollection";
  static constexpr float kMaxWait = 8.0f;  // seconds of unscaled time
  static constexpr int kBatch = 5;

  ShaderWarmUpBehaviour() = default;
  ShaderWarmUpBehaviour(const ShaderWarmUpBehaviour&) : SingletonComponent() {}
  ENGINE_CLONEABLE(ShaderWarmUpBehaviour)
  template <class V>
  void VisitFields(V& v) {
    v("_useRendererVariants", _useRendererVariants);
  }

  void SetCollection(std::shared_ptr<engine::render::ShaderVariantCollection> c) {
    shaderVariantCollection = std::move(c);
  }
  engine::Task<> WarmUp(engine::CancellationToken token);
  // Completes once the variants are compiled, when there is nothing to wait for, or after 8 s.
  static engine::Task<> WaitForWarmUp();

  [[nodiscard]] bool IsWarmingUp() const { return isWarmingUp; }
  [[nodiscard]] bool IsWarmedUp() const { return isWarmedUp; }
  // The warm-up will not run (no collection, or a developer recording the variants in use).
  [[nodiscard]] bool IsSkipped() const { return _skipped; }
  // The pause after a batch that took this long: a third of it, at most 0.2 s.
  [[nodiscard]] static float PauseAfter(float batchSeconds);

  std::shared_ptr<engine::render::ShaderVariantCollection> shaderVariantCollection;

 protected:
  void OnCreated() override;
  void Start() override;

 private:
  bool isWarmingUp = false;
  bool isWarmedUp = false;
  bool _skipped = false;
  bool _useRendererVariants = true;  // the collection is every variant the world's renderer has
};

}  // namespace services::quality

ENGINE_TYPE_NAME(services::quality::ShaderWarmUpBehaviour, "Services.Quality.ShaderWarmUpBehaviour");

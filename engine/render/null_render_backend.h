#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"

namespace engine::render {

// Makes no pictures: counts frames and keeps what the last frame drew, with the values each
// slot was drawn with, so tests and debug tools can read them back.
class NullRenderBackend final : public RenderBackend {
 public:
  struct DrawRecord {
    Ref<Renderer> renderer;
    int materialIndex = 0;
    Ref<Material> material;
    MaterialPropertyValues properties;
  };

  [[nodiscard]] std::string_view Name() const override { return "null"; }
  void BeginFrame(std::int64_t frame) override;
  void Draw(const DrawCall& call) override;
  void BeginShadows(const ShadowSetup& shadows) override;
  void BeginShadowCascade(int cascade) override { _shadowCascade = cascade; }
  void DrawShadowCaster(const DrawCall& call) override;
  void CaptureReflectionProbe(const ProbeCapture& probe, const FrameView& frame,
                              std::span<const DrawCall* const> opaque) override;
  void BeginView(const FrameView& view) override { _view = view; }
  void PostProcess(const PostProcessSettings& settings) override;
  void DrawUi(const UiDrawList& list) override;
  void EndFrame() override;

  [[nodiscard]] std::int64_t FramesRendered() const { return _framesRendered; }
  [[nodiscard]] std::int64_t LastFrame() const { return _lastFrame; }
  [[nodiscard]] std::span<const DrawRecord> LastFrameDraws() const { return {_draws.data(), _drawCount}; }
  // Calls the last frame made (an instanced call counts once, its copies each have a record).
  [[nodiscard]] int LastFrameDrawCalls() const { return _lastDrawCalls; }
  // Shadow-pass calls of the last frame, and the copies they drew per cascade.
  [[nodiscard]] int LastFrameShadowCalls() const { return _lastShadowCalls; }
  [[nodiscard]] int LastFrameShadowCopies(int cascade) const { return _lastShadowCopies.at(cascade); }
  // Frames that drew a shadow pass.
  [[nodiscard]] std::int64_t ShadowPasses() const { return _shadowPasses; }
  // Reflection probe captures so far, and what the last one was and saw.
  [[nodiscard]] int ProbeCaptures() const { return _probeCaptures; }
  [[nodiscard]] const ProbeCapture& LastProbeCapture() const { return _lastProbe; }
  [[nodiscard]] std::size_t LastProbeCaptureSlots() const { return _lastProbeSlots; }
  // The record of one renderer slot in the last frame, or none when it was not drawn.
  [[nodiscard]] const DrawRecord* FindDraw(const Renderer* renderer, int materialIndex = 0) const;
  // What the last frame was seen through, with the pipeline values as the renderer took them.
  [[nodiscard]] const FrameView& LastView() const { return _view; }
  // The grading pass of the last frame, or none when it drew none; and frames that drew one.
  [[nodiscard]] const std::optional<PostProcessSettings>& LastPostProcess() const { return _lastPost; }
  [[nodiscard]] std::int64_t PostProcessPasses() const { return _postPasses; }
  // The interface list the last frame handed over (valid while its owner keeps it), or none.
  [[nodiscard]] const UiDrawList* LastUiDrawList() const { return _ui; }

 private:
  void Record(const DrawCall& call);
  int _drawCalls = 0;
  int _lastDrawCalls = 0;
  int _shadowCalls = 0, _lastShadowCalls = 0, _shadowCascade = 0;
  std::array<int, 4> _shadowCopies{}, _lastShadowCopies{};
  std::int64_t _shadowPasses = 0;
  // Records past _drawCount are last frames' leftovers, kept so their storage is reused.
  std::vector<DrawRecord> _draws;
  std::size_t _drawCount = 0;
  const UiDrawList* _ui = nullptr;
  std::optional<PostProcessSettings> _post, _lastPost;
  std::int64_t _postPasses = 0;
  FrameView _view;
  int _probeCaptures = 0;
  ProbeCapture _lastProbe;
  std::size_t _lastProbeSlots = 0;
  std::int64_t _framesRendered = 0;
  std::int64_t _lastFrame = -1;
};

}  // namespace engine::render

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/render_backend.h"

namespace engine::render {

// The OpenGL 3.3 core renderer. The world is drawn into its own framebuffer at the pipeline's
// render scale, lit by one directional light (lambert, with the sun's cascaded shadow map
// when the frame has cascades; shiny materials mirror the nearest reflection probe's cube),
// stretched onto the target,
// and the interface is drawn over it at full resolution. The target is a window's default
// framebuffer or, headless, an offscreen one on an EGL surfaceless context.
class GlRenderBackend final : public RenderBackend {
 public:
  // Headless: its own EGL context and an offscreen target the size of the world's screen.
  // None, with one log line, when EGL cannot give an OpenGL 3.3 core context.
  [[nodiscard]] static std::unique_ptr<GlRenderBackend> CreateOffscreen();
  // Draws into the OpenGL context current on this thread (a window's), into framebuffer 0 of
  // the size drawableSize reports each frame. None, with a log line, when no context is current.
  [[nodiscard]] static std::unique_ptr<GlRenderBackend> CreateForCurrentContext(
      std::function<std::pair<int, int>()> drawableSize);
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  [[nodiscard]] std::string_view Name() const override { return "opengl"; }
  void BeginFrame(std::int64_t frame) override;
  void BeginShadows(const ShadowSetup& shadows) override;
  void BeginShadowCascade(int cascade) override;
  void DrawShadowCaster(const DrawCall& call) override;
  void CaptureReflectionProbe(const ProbeCapture& probe, const FrameView& frame,
                              std::span<const DrawCall* const> opaque) override;
  void ReleaseReflectionProbe(int probeId) override;
  void BeginView(const FrameView& view) override;
  void Draw(const DrawCall& call) override;
  void PostProcess(const PostProcessSettings& settings) override;
  void DrawUi(const UiDrawList& list) override;
  void EndFrame() override;
  [[nodiscard]] std::optional<Image> ReadPixels() override;
  [[nodiscard]] std::string GraphicsVendor() const override;
  [[nodiscard]] std::string GraphicsRenderer() const override;
  // Mesh variants (plain and instanced, with and without shadows, shadow casters), the
  // reflection probes' capture and the interface's, all built when the backend starts.
  [[nodiscard]] int ShaderVariantCount() const override;

  // Waits until the device has finished the frame (benchmarks time whole frames with it).
  void WaitForFrame();
  // The size the world was last drawn at (the target's size times the render scale).
  [[nodiscard]] std::pair<int, int> WorldResolution() const;
  // The mip level material textures were last sampled from (0 = full size); for tests.
  [[nodiscard]] int LastTextureBaseLevel() const;
  // Reflection probe cubes held on the device (one per probe captured and not yet gone).
  [[nodiscard]] std::size_t ReflectionCubeCount() const;
  // Interface textures currently held on the device.
  [[nodiscard]] std::size_t UiTextureCount() const;

 private:
  struct Impl;
  // The same without the log line, for callers that explain the fallback themselves.
  static std::unique_ptr<GlRenderBackend> CreateOffscreen(std::string& whyNot);
  friend std::unique_ptr<RenderBackend> CreateHeadlessRenderBackend();
  explicit GlRenderBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

// The offscreen OpenGL backend, or the null one (with one log line) where EGL is unavailable.
[[nodiscard]] std::unique_ptr<RenderBackend> CreateHeadlessRenderBackend();

}  // namespace engine::render

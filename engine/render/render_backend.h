#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/material_property_values.h"
#include "engine/render/post_process.h"

namespace engine::render {

class Material;
class Mesh;
class Renderer;
struct UiDrawList;

// One renderer slot drawn as one of many copies of the same mesh.
struct DrawInstance {
  const Renderer* renderer;
  int materialIndex;
  const Material* material;
  const MaterialPropertyValues* properties;
  Matrix4x4 localToWorld{1.0f};
};

// One slot of one renderer as the frame draws it. The render system hands slots over sorted:
// opaque ones near to far, then transparent ones far to near. Opaque slots that show the same
// mesh with the same texture (traffic of one model) come as one call at the place of the
// nearest of them, with every copy in `instances`: a backend draws them at once.
struct DrawCall {
  const Renderer* renderer;
  int materialIndex;
  const Material* material;
  const MaterialPropertyValues* properties;  // resolved: material values with the blocks on top
  const Mesh* mesh = nullptr;                // none: nothing to draw for this slot
  Matrix4x4 localToWorld{1.0f};
  bool transparent = false;
  std::span<const DrawInstance> instances;  // empty: this slot alone; else every copy, this one first
};

// The sun's shadow map for one frame: one square atlas of `resolution` texels holding
// `cascadeCount` tiles (the whole atlas for one cascade, a 2x2 grid for two to four). Cascade
// i covers view distances up to `cascades[i].farDistance`; none covers beyond `distance`.
// No cascades: no shadow pass and no shadow lookups at all.
struct ShadowCascade {
  Matrix4x4 viewProjection{1.0f};          // world to the cascade's clip space (drawing casters into its tile)
  Matrix4x4 atlasMatrix{1.0f};             // world to atlas texture coordinates and depth, each 0..1
  float farDistance = 0.0f;                // along the camera's view direction
  int tileX = 0, tileY = 0, tileSize = 0;  // texels in the atlas
};
struct ShadowSetup {
  int cascadeCount = 0;
  int resolution = 0;
  float distance = 0.0f;
  float border = 0.0f;  // share of the last cascade over which shadows fade out towards `distance`
  std::array<ShadowCascade, 4> cascades{};
  [[nodiscard]] bool Enabled() const { return cascadeCount > 0; }
};

// What the frame is seen through and lit by, handed over once a frame before the draws.
struct FrameView {
  bool hasCamera = false;
  Matrix4x4 view{1.0f};
  Matrix4x4 projection{1.0f};  // clip space as OpenGL takes it (depth -1..1)
  Vector3 cameraPosition{0.0f};
  float rectX = 0, rectY = 0, rectWidth = 1, rectHeight = 1;  // the camera's share of the screen
  Color clearColor{0.36f, 0.55f, 0.78f, 1.0f};                // sky
  Vector3 lightDirection{0.3f, -0.8f, 0.5f};                  // the way the sunlight travels
  Color lightColor = Color::White();
  Color ambientColor{0.35f, 0.37f, 0.42f, 1.0f};
  int screenWidth = 0;  // pixels; the interface's coordinates are in these
  int screenHeight = 0;
  float renderScale = 1.0f;  // the world's share of the screen's resolution, (0, 1]
  int textureMipLimit = 0;   // largest mip levels skipped when sampling material textures
  ShadowSetup shadows;       // the sun's cascades, drawn before the view (none: no shadows)
};

// One reflection probe's capture: the scene around `position` into a cube of `resolution`
// texels a side, seen out to `farClip` metres. `probeId` names the probe's cube from capture to
// capture, until ReleaseReflectionProbe.
struct ProbeCapture {
  int probeId = 0;
  Vector3 position{0.0f};
  int resolution = 64;
  float nearClip = 0.1f;
  float farClip = 300.0f;
};

// What the render system hands to the picture maker once per frame: BeginFrame, with shadows
// on the shadow pass (BeginShadows, then per cascade BeginShadowCascade and its casters through
// DrawShadowCaster), the reflection probes asked for (CaptureReflectionProbe), BeginView, the world's draws,
// PostProcess (with an enabled volume), the interface, EndFrame. A window or a headless screenshot gets the OpenGL
// backend; tests that need no pictures get the null one.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  [[nodiscard]] virtual std::string_view Name() const = 0;
  virtual void BeginFrame(std::int64_t frame) = 0;
  virtual void BeginShadows(const ShadowSetup& shadows) { (void)shadows; }
  virtual void BeginShadowCascade(int cascade) { (void)cascade; }
  // Depth only, into the current cascade's tile; instanced like Draw.
  virtual void DrawShadowCaster(const DrawCall& call) { (void)call; }
  // Draws the frame's opaque slots around one probe, lit as `frame` is, into the probe's cube.
  virtual void CaptureReflectionProbe(const ProbeCapture& probe, const FrameView& frame,
                                      std::span<const DrawCall* const> opaque) {
    (void)probe, (void)frame, (void)opaque;
  }
  // The probe is gone: its cube is no longer mirrored.
  virtual void ReleaseReflectionProbe(int probeId) { (void)probeId; }
  virtual void BeginView(const FrameView& view) { (void)view; }
  virtual void Draw(const DrawCall& call) = 0;
  // The enabled post-processing volume's grading of the world, after its draws and before the
  // interface; not called in a frame without one.
  virtual void PostProcess(const PostProcessSettings& settings) { (void)settings; }
  // The interface, over the world, at the screen's full resolution.
  virtual void DrawUi(const UiDrawList& list) { (void)list; }
  virtual void EndFrame() = 0;

  // The last frame as the player saw it; none from a backend that makes no pictures.
  [[nodiscard]] virtual std::optional<Image> ReadPixels() { return std::nullopt; }
  // GL_VENDOR and GL_RENDERER of the device drawing, "-" without one.
  [[nodiscard]] virtual std::string GraphicsVendor() const { return "-"; }
  [[nodiscard]] virtual std::string GraphicsRenderer() const { return "-"; }
  // Shader programs the backend draws with (each variant built once), and how many are built.
  [[nodiscard]] virtual int ShaderVariantCount() const { return 0; }
  [[nodiscard]] virtual int WarmedUpVariantCount() const { return ShaderVariantCount(); }
  // Builds up to `count` more variants; true once every variant is built.
  virtual bool WarmUpVariants(int count) {
    (void)count;
    return true;
  }
};

}  // namespace engine::render

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/render/material.h"
#include "engine/render/render_backend.h"
#include "engine/render/shadow_cascades.h"

namespace engine {
class Transform;
class World;
namespace camera {
class Camera;
}
}  // namespace engine

namespace engine::render {

class Light;
class LODGroup;
class PostProcessVolume;
class ReflectionProbe;
class Renderer;
struct UiDrawList;

// The world's rendering: the chosen backend, the renderers and lights that are switched on,
// and the materials the world owns. Each frame's render step sorts every enabled renderer's
// slots (opaque near to far, then transparent far to near), hands them to the backend through
// the main camera, then the interface's draw list. A world extension
// (world.GetExtension<RenderSystem>()): start-up picks its backend; made on first use
// otherwise, with the null backend.
class RenderSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Chosen once at start-up (a window's backend, or the null one).
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  [[nodiscard]] RenderBackend& Backend() { return *_backend; }
  // The backend as its own class, or none when another kind is in use.
  template <class T>
  [[nodiscard]] T* BackendAs() {
    return dynamic_cast<T*>(_backend.get());
  }

  // Renderers report themselves while enabled (in no particular order).
  void Add(Renderer* renderer);
  void Remove(Renderer* renderer);
  [[nodiscard]] const std::vector<Renderer*>& Renderers() const { return _renderers; }
  // The enabled renderers no level-of-detail group hides: the only ones a frame visits.
  [[nodiscard]] const std::vector<Renderer*>& DrawnRenderers() const { return _drawn; }
  void Add(Light* light);
  void Remove(Light* light);
  void Add(LODGroup* group);
  void Remove(LODGroup* group);
  // Post-processing volumes report themselves while enabled.
  void Add(PostProcessVolume* volume);
  void Remove(PostProcessVolume* volume);
  // The volume the next frame grades with (the highest priority of the enabled ones), or none.
  [[nodiscard]] const PostProcessVolume* ActiveVolume() const;

  // Raised for each camera about to render, before anything of its frame is drawn: a handler
  // may still switch renderer features for that camera.
  [[nodiscard]] Event<camera::Camera*>& BeginCameraRendering() { return _beginCameraRendering; }
  void Add(ReflectionProbe* probe);
  void Remove(ReflectionProbe* probe);

  // Keeps a material until it is destroyed (it is freed at the end of that frame).
  Material* Adopt(std::unique_ptr<Material> material);
  [[nodiscard]] std::size_t OwnedMaterialCount() const { return _materials.size(); }
  // What a renderer with a mesh and no material slot draws with (plain white).
  [[nodiscard]] const Material& PlainMaterial() const { return _plainMaterial; }

  // The interface's list for the frames to come, drawn over the world; none draws no interface.
  // The list stays its owner's and must outlive its use here (hand over none before freeing it).
  void SetUiDrawList(const UiDrawList* list) { _uiDrawList = list; }
  [[nodiscard]] const UiDrawList* GetUiDrawList() const { return _uiDrawList; }
  // A list over the world and under the interface (the weather's drops, flakes and frost),
  // with the same ownership rule.
  void SetScreenEffectDrawList(const UiDrawList* list) { _screenEffectDrawList = list; }
  [[nodiscard]] const UiDrawList* GetScreenEffectDrawList() const { return _screenEffectDrawList; }
  // A second list over the interface (the debug console), with the same ownership rule.
  void SetOverlayDrawList(const UiDrawList* list) { _overlayDrawList = list; }
  [[nodiscard]] const UiDrawList* GetOverlayDrawList() const { return _overlayDrawList; }

  // The render step of one frame; the world's loop calls it.
  void RenderFrame();

  // Draw calls the last frame handed to the backend (an instanced batch counts once).
  [[nodiscard]] int DrawCallsLastFrame() const { return _drawCalls; }
  // Draw calls of the last frame's shadow pass, over every cascade (none with shadows off).
  [[nodiscard]] int ShadowDrawCallsLastFrame() const { return _shadowDrawCalls; }
  // The grading the last frame was drawn with, or none when it had no post-processing pass.
  [[nodiscard]] const std::optional<PostProcessSettings>& PostProcessLastFrame() const { return _postLastFrame; }
  // Reflection probe captures handed to the backend so far.
  [[nodiscard]] int ProbeCaptures() const { return _probeCaptures; }
  // The sun's cascades of the last frame (no cascades: shadows were off).
  [[nodiscard]] const ShadowSetup& ShadowsLastFrame() const { return _shadowFrame.setup; }

  // The last frame as the player saw it (none with a backend that makes no pictures).
  [[nodiscard]] std::optional<Image> ReadPixels() { return _backend->ReadPixels(); }
  // Writes the last frame as a PNG; false with a log line when there is no picture to write.
  bool SaveScreenshot(const std::string& path);
  // GL_VENDOR / GL_RENDERER of the drawing device, "-" without a GL renderer.
  [[nodiscard]] std::string GraphicsVendor() const { return _backend->GraphicsVendor(); }
  [[nodiscard]] std::string GraphicsRenderer() const { return _backend->GraphicsRenderer(); }

 private:
  struct Item {
    DrawCall call;
    MaterialPropertyValues values;
    int queue;
    float distance;
    Vector3 centre;  // bounding sphere in the world, for shadow casters
    float radius;
    std::uint64_t order;  // the renderer's sequence; its slot (call.materialIndex) breaks ties
    const Texture* texture;
    int batch;  // index into _batches, or -1 when drawn alone
  };
  struct Batch {
    std::size_t first, count;  // the run in _batchable
    bool drawn;
  };
  // A group and what its last choice holds for: while its share of the screen stays in
  // [shareLow, shareHigh) and the preset's finest level is the same, its level stays.
  struct LodEntry {
    LODGroup* group;
    const Transform* transform;
    float size;
    float shareLow, shareHigh;
    int finest;
    bool known;
  };
  friend class Renderer;
  friend class LODGroup;
  void LodHiddenChanged(Renderer* renderer);
  void LodChoiceChanged(LODGroup* group);
  static bool Earlier(const Item* a, const Item* b);
  void BuildBatches();
  void DrawShadows();
  void CaptureProbes(const FrameView& view);
  static bool CastsShadow(const Item& item);
  void DrawSorted();
  void FreeDestroyedMaterials();
  FrameView MakeView();

  World* _world;
  std::unique_ptr<RenderBackend> _backend;
  std::vector<Renderer*> _renderers;
  std::vector<Renderer*> _drawn;
  std::uint64_t _nextSequence = 0;
  std::vector<Light*> _lights;
  std::vector<LodEntry> _lodGroups;  // in the order the groups were switched on
  std::vector<PostProcessVolume*> _volumes;
  Event<camera::Camera*> _beginCameraRendering;
  std::optional<PostProcessSettings> _postLastFrame;
  void PostProcess();
  std::vector<ReflectionProbe*> _probes;
  std::vector<const DrawCall*> _probeCalls;
  int _probeCaptures = 0;
  void ChooseLods(const FrameView& view);
  std::vector<std::unique_ptr<Material>> _materials;
  Material _plainMaterial{"Default-Material"};
  const UiDrawList* _uiDrawList = nullptr;
  const UiDrawList* _overlayDrawList = nullptr;
  const UiDrawList* _screenEffectDrawList = nullptr;
  std::vector<Item> _items;  // kept between frames so a steady frame does not allocate
  std::vector<Item*> _order;
  std::vector<Item*> _batchable;
  std::vector<Batch> _batches;
  std::vector<DrawInstance> _instances;
  int _drawCalls = 0;
  int _shadowDrawCalls = 0;
  ShadowFrame _shadowFrame;
  float _warnedScale = 1.0f;
  int _warnedMipLimit = 0;
};

}  // namespace engine::render

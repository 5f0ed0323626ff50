#pragma once
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;
class Graphic;
class Image;
class Text;

// Clips the drawing of everything below it to its rectangle (scroll views, lists).
class RectMask2D : public Component {
 public:
  ENGINE_CLONEABLE(RectMask2D)
  template <class V>
  void VisitFields(V&) {}

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// The interface of one world, drawn: after late update every frame it lays out the canvases
// (layout groups, fitters) and rebuilds the frame's draw list, which the renderer draws over
// the world. Canvases draw by sorting order (lower first), each in hierarchy order.
class UiSystem {
 public:
  explicit UiSystem(World& world);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // This frame's list (after the frame's late update).
  [[nodiscard]] const render::UiDrawList& DrawList() const { return _list; }
  // Lays out and draws every enabled root canvas into `out` now; allocates nothing once
  // `out` has grown to the frame's size.
  void BuildDrawList(render::UiDrawList& out);
  // Runs the layout groups and size fitters of every enabled root canvas.
  void UpdateLayout();

  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);

 private:
  // Scale then offset, per axis: a Transform's scale about its rectangle's pivot, accumulated
  // down the tree (rotation is not drawn).
  struct Affine {
    float sx = 1, sy = 1, tx = 0, ty = 0;
  };
  struct Clip {
    bool active = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, y down
  };
  // What an interface pass needs to know of a component, found once per class: a dynamic
  // cast per component per frame is most of a frame's cost otherwise.
  enum Kind : std::uint32_t {
    kNone = 0,
    kRect = 1u << 0,
    kImage = 1u << 1,
    kText = 1u << 2,
    kGroup = 1u << 3,
    kMask = 1u << 4,
    kCanvas = 1u << 5,
    kLayoutGroup = 1u << 6,
    kFitter = 1u << 7,
  };
  std::uint32_t KindOf(const Component* c);
  void FitPass(Transform* t);
  void GroupPass(Transform* t);
  void SortCanvases();
  void Walk(Transform* t, const Rect& parentRect, Affine m, float alpha, Clip clip);
  void EmitImage(Image& image, const Rect& r, float alpha, const Clip& clip);
  void EmitText(Text& text, const Rect& r, float alpha, const Clip& clip);
  void Quad(const render::UiTexture* texture, const Clip& clip, const render::UiVertex (&v)[4]);
  std::uint32_t Begin(const render::UiTexture* texture, const Clip& clip, std::uint32_t indexCount);
  [[nodiscard]] render::UiVertex Vertex(float x, float y, float u, float v, std::uint32_t rgba) const;

  std::vector<std::pair<const std::type_info*, std::uint32_t>> _kinds;
  std::vector<Ref<Canvas>> _canvases;
  std::vector<Canvas*> _sorted;
  render::UiDrawList _list;
  render::UiDrawList* _out = nullptr;
  float _scale = 1.0f;
  Affine _m;
  float _screenHeight = 0.0f;
  int _hook = -1;
};

}  // namespace engine::ui

ENGINE_TYPE_NAME(engine::ui::RectMask2D, "Engine.UI.RectMask2D");

#pragma once
#include <memory>

#include "engine/core/event.h"
#include "engine/render/ui_draw_list.h"

struct ImGuiContext;

namespace engine {
class World;
}

namespace engine::debugui {

// Dear ImGui for the developer tools, one context per world: fed from the input system (the
// first touch or the mouse is the pointer, the keys the editing keys), drawn by our renderer as
// the list over the interface, so a window and a headless frame show the same. A world
// extension (world.GetExtension<DebugUi>()); it draws only while visible.
class DebugUi {
 public:
  explicit DebugUi(World& world);
  ~DebugUi();
  DebugUi(const DebugUi&) = delete;
  DebugUi& operator=(const DebugUi&) = delete;

  // Raised inside an ImGui frame, once a frame while visible: the tools draw their windows.
  Event<> OnDraw;

  void SetVisible(bool visible);
  [[nodiscard]] bool IsVisible() const { return _visible; }
  // The pointer is over one of the tools' windows (the game should not act on it).
  [[nodiscard]] bool WantsPointer() const;
  // The triangles of the last frame drawn (empty while hidden).
  [[nodiscard]] const render::UiDrawList& DrawList() const { return _list; }

 private:
  void Frame();
  void FeedInput();
  void Convert();

  World* _world;
  ImGuiContext* _context = nullptr;
  render::UiTexture _font;
  render::UiDrawList _list;
  bool _visible = false;
  bool _pointerDown = false;
  int _hook = 0;
};

}  // namespace engine::debugui

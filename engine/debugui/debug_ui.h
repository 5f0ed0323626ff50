#pragma once
#include <memory>
#include <vector>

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
// extension (world.GetExtension<DebugUi>()); it draws only while one of its users shows it.
class DebugUi {
 public:
  explicit DebugUi(World& world);
  ~DebugUi();
  DebugUi(const DebugUi&) = delete;
  DebugUi& operator=(const DebugUi&) = delete;

  // Raised inside an ImGui frame, once a frame while visible: the tools draw their windows.
  Event<> OnDraw;

  // Each user (the console, a panel) shows or hides its part; the frame is drawn while any shows.
  void SetShown(const void* user, bool shown);
  [[nodiscard]] bool IsVisible() const { return !_shownBy.empty(); }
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
  std::vector<const void*> _shownBy;
  bool _pointerDown = false;
  int _hook = 0;
};

}  // namespace engine::debugui

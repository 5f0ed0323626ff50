#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"

namespace engine::ui {

// One pointer (a finger, or the mouse while its left button is held and no finger is down, id -1)
// as the handlers see it.
// Positions are screen pixels, origin bottom left.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0.0f};
  Vector2 delta{0.0f};
  Vector2 pressPosition{0.0f};
  Ref<GameObject> pointerEnter;     // the topmost raycast target under the pointer
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // what was hit at the press, handler or not
  Ref<GameObject> pointerClick;     // the click handler found at the press
  Ref<GameObject> pointerDrag;      // the drag handler found at the press
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
};

// Handlers: components that implement one get that event when they are active and enabled. The
// event goes to the first object, from the hit one up through its parents, that handles it.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Turns the frame's touches into pointer events on interface objects. Runs at the start of
// every frame, right after input is read, so components see this frame's events in Update.
// The first enabled event system is the current one; only it delivers.
class EventSystem : public Component {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem& other) : Component(other), _dragThreshold(other._dragThreshold) {}
  ENGINE_CLONEABLE(EventSystem)

  // The current world's event system, or none.
  [[nodiscard]] static EventSystem* Current();

  // Whether any pointer is over an interface raycast target.
  [[nodiscard]] bool IsPointerOverGameObject() const;
  // Whether that pointer (a finger id, or -1 for the mouse) is over one.
  [[nodiscard]] bool IsPointerOverGameObject(int pointerId) const;

  // Movement in screen pixels before a press becomes a drag.
  [[nodiscard]] int PixelDragThreshold() const { return _dragThreshold; }
  void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels; }

  // The topmost raycast target at a screen point over all canvases, or none.
  [[nodiscard]] static GameObject* RaycastTop(Vector2 screenPoint);
  // Every raycast target at the point, topmost first.
  static void RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& results);

  // The pointers pressed or over something now, for the debug tools.
  [[nodiscard]] const std::map<int, PointerEventData>& Pointers() const { return _pointers; }

  // One pass over this frame's pointers; the world's input step calls it.
  void Process();

  template <class V>
  void VisitFields(V& v) {
    v("_pixelDragThreshold", _dragThreshold);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  std::map<int, PointerEventData> _pointers;
  std::uint64_t _generation = 0;  // counts switch-offs, so a pass stops when a handler switches it off
  int _dragThreshold = 10;
};

}  // namespace engine::ui

ENGINE_TYPE_NAME(engine::ui::EventSystem, "Engine.UI.EventSystem");

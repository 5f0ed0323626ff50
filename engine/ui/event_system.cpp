#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

namespace {

// One per world: keeps the enabled event systems in the order they came and runs the current
// one right after the input step.
class EventSystemDriver {
 public:
  explicit EventSystemDriver(World& world) {
    world.AddHook(LoopHook::Input, HookOrder::UiEvents, [this] { Tick(); });
  }
  EventSystemDriver(const EventSystemDriver&) = delete;
  EventSystemDriver& operator=(const EventSystemDriver&) = delete;

  static EventSystemDriver* Find() {
    return World::HasCurrent() ? World::Current().FindExtension<EventSystemDriver>() : nullptr;
  }

  void Add(EventSystem* system) { _systems.emplace_back(system); }
  void Remove(EventSystem* system) {
    std::erase_if(_systems, [system](const Ref<EventSystem>& r) { return !r || r.Get() == system; });
  }
  EventSystem* Current() {
    std::erase_if(_systems, [](const Ref<EventSystem>& r) { return !r; });
    return _systems.empty() ? nullptr : _systems.front().Get();
  }

 private:
  void Tick() {
    if (EventSystem* system = Current()) system->Process();
  }
  std::vector<Ref<EventSystem>> _systems;
};

// Handlers are looked for from the hit object up through its parents.
template <class Handler>
Handler* HandlerOn(GameObject* go) {
  if (!go || !go->ActiveInHierarchy()) return nullptr;
  for (const auto& c : go->Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<Handler*>(c.get())) return h;
  }
  return nullptr;
}

template <class Handler>
GameObject* FindHandlerObject(GameObject* go) {
  for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent())
    if (HandlerOn<Handler>(t->GetGameObject())) return t->GetGameObject();
  return nullptr;
}

// Calls the handler on exactly this object; a failing handler is logged and the pass goes on.
template <class Handler, class Fn>
void Execute(GameObject* go, Fn&& fn) {
  Handler* h = HandlerOn<Handler>(go);
  if (!h) return;
  try {
    fn(*h);
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

void CollectHits(GameObject* go, Vector2 canvasPoint, std::vector<GameObject*>& drawOrder) {
  if (!go->ActiveInHierarchy()) return;
  std::vector<Graphic*> graphics;
  go->GetComponents(graphics);
  for (Graphic* g : graphics) {
    if (!g->IsEnabled() || !g->RaycastTarget()) continue;
    RectTransform* rect = g->GetRectTransform();
    if (!rect || !rect->CanvasRect().Contains(canvasPoint)) continue;
    if (!CanvasGroup::AllowsRaycasts(go)) continue;
    drawOrder.push_back(go);
    break;
  }
  for (Transform* child : go->GetTransform()->Children()) CollectHits(child->GetGameObject(), canvasPoint, drawOrder);
}

struct PointerSample {
  int id;
  input::TouchPhase phase;
  Vector2 position;
};

}  // namespace

EventSystem* EventSystem::Current() {
  EventSystemDriver* driver = EventSystemDriver::Find();
  return driver ? driver->Current() : nullptr;
}

void EventSystem::OnEnable() { World::Current().GetExtension<EventSystemDriver>().Add(this); }

void EventSystem::OnDisable() {
  if (EventSystemDriver* driver = EventSystemDriver::Find()) driver->Remove(this);
  _pointers.clear();
  ++_generation;
}

bool EventSystem::IsPointerOverGameObject() const {
  return std::any_of(_pointers.begin(), _pointers.end(), [](const auto& p) { return bool(p.second.pointerEnter); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it != _pointers.end() && bool(it->second.pointerEnter);
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& results) {
  results.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : World::Current().FindObjectsOfType<Canvas>())
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) canvases.push_back(c);
  // Higher sorting orders draw later, on top; equal orders keep the order they were found in.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder() > b->SortingOrder(); });
  std::vector<GameObject*> drawOrder;
  for (Canvas* canvas : canvases) {
    drawOrder.clear();
    CollectHits(canvas->GetGameObject(), screenPoint / canvas->ScaleFactor(), drawOrder);
    // Later in the hierarchy draws over earlier.
    results.insert(results.end(), drawOrder.rbegin(), drawOrder.rend());
  }
}

GameObject* EventSystem::RaycastTop(Vector2 screenPoint) {
  std::vector<GameObject*> hits;
  RaycastAll(screenPoint, hits);
  return hits.empty() ? nullptr : hits.front();
}

void EventSystem::Process() {
  std::vector<PointerSample> samples;
  for (const input::Touch& t : input::Input::Touches()) samples.push_back({t.fingerId, t.phase, t.position});
  // The mouse is a pointer while its left button is held, so a resting cursor blocks nothing.
  // While there are touches it is left out: a window reports its left button as a touch too,
  // and one press must not reach a handler twice.
  using input::MouseButton;
  Vector2 mouse = input::Input::MousePosition();
  if (samples.empty()) {
    if (input::Input::GetMouseButtonDown(MouseButton::Left)) samples.push_back({-1, input::TouchPhase::Began, mouse});
    else if (input::Input::GetMouseButtonUp(MouseButton::Left))
      samples.push_back({-1, input::TouchPhase::Ended, mouse});
    else if (input::Input::GetMouseButton(MouseButton::Left)) samples.push_back({-1, input::TouchPhase::Moved, mouse});
  }

  // Pointers that vanished without an end (the event system was off, the touch was lost) end now.
  for (auto it = _pointers.begin(); it != _pointers.end();) {
    bool seen = std::any_of(samples.begin(), samples.end(), [&](const PointerSample& s) { return s.id == it->first; });
    if (seen) {
      ++it;
      continue;
    }
    samples.push_back({it->first, input::TouchPhase::Canceled, it->second.position});
    ++it;
  }

  const std::uint64_t generation = _generation;
  for (const PointerSample& s : samples) {
    bool began = s.phase == input::TouchPhase::Began;
    bool released = s.phase == input::TouchPhase::Ended || s.phase == input::TouchPhase::Canceled;
    // Handlers work on a copy: one may switch this event system off, which drops the pointers.
    PointerEventData data;
    if (auto it = _pointers.find(s.id); it != _pointers.end() && !began) data = it->second;
    data.pointerId = s.id;
    data.delta = began ? Vector2(0.0f) : s.position - data.position;
    data.position = s.position;
    GameObject* hit = RaycastTop(s.position);
    data.pointerEnter = hit;

    if (began) {
      data.pressPosition = s.position;
      data.eligibleForClick = true;
      data.dragging = false;
      data.useDragThreshold = true;
      data.rawPointerPress = hit;
      GameObject* press = FindHandlerObject<IPointerDownHandler>(hit);
      if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
      GameObject* click = FindHandlerObject<IPointerClickHandler>(hit);
      data.pointerPress = press ? press : click;
      data.pointerClick = click;
      GameObject* drag = FindHandlerObject<IDragHandler>(hit);
      data.pointerDrag = drag;
      if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }

    if (GameObject* drag = data.pointerDrag.Get()) {
      bool moved = s.position != data.pressPosition;
      float threshold = static_cast<float>(_dragThreshold);
      if (!data.dragging && moved &&
          (!data.useDragThreshold || glm::distance(s.position, data.pressPosition) >= threshold)) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // A drag that another object took ends the press there: no click follows.
        if (data.pointerPress.Get() != drag) {
          if (GameObject* press = data.pointerPress.Get())
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
          data.eligibleForClick = false;
          data.pointerPress = nullptr;
          data.rawPointerPress = nullptr;
        }
      }
      if (data.dragging && (data.delta != Vector2(0.0f) || began))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }

    if (released) {
      if (GameObject* press = data.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* clickUnder = FindHandlerObject<IPointerClickHandler>(hit);
        if (data.eligibleForClick && clickUnder && data.pointerClick.Get() == clickUnder)
          Execute<IPointerClickHandler>(clickUnder, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
      }
      if (data.dragging)
        if (GameObject* drag = data.pointerDrag.Get())
          Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    if (generation != _generation) return;
    if (released) _pointers.erase(s.id);
    else _pointers[s.id] = data;
  }
}

}  // namespace engine::ui

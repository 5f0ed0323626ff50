/*
 * Marks world targets on a canvas with a box while in view, or an arrow and distance at the screen
 * edge while not. Targets join a per-world list when enabled and leave it when disabled. After
 * each late update the overlay walks that list, projects each target through the camera and places
 * three UI parts, which are made the first time a target is met and reused afterwards.
 */
#include "engine/indicators/off_screen_indicator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::indicators {

float OffScreenIndicatorTarget::GetDistanceFromCamera(const Vector3& cameraPosition) const {
  return glm::length(GetTransform()->Position() - cameraPosition);
}

bool OffScreenIndicatorTarget::IsOnScreen(const Vector3& p, float width, float height) {
  return p.z > 0 && p.x > 0 && p.x < width && p.y > 0 && p.y < height;
}

void OffScreenIndicatorTarget::OnEnable() { World::Current().GetExtension<OffScreenIndicatorTargets>().Add(this); }
void OffScreenIndicatorTarget::OnDisable() {
  // A target can be disabled when there is no current world, and then there is no list to leave.
  if (World::HasCurrent()) World::Current().GetExtension<OffScreenIndicatorTargets>().Remove(this);
}

void OffScreenIndicatorTargets::Add(OffScreenIndicatorTarget* target) {
  // Adding a listed target again changes nothing, so it keeps its place in the order.
  for (const auto& t : _targets)
    if (t.Get() == target) return;
  _targets.emplace_back(target);
}

void OffScreenIndicatorTargets::Remove(OffScreenIndicatorTarget* target) {
  // Also sweeps out references whose target no longer exists.
  std::erase_if(_targets, [target](const Ref<OffScreenIndicatorTarget>& t) { return !t || t.Get() == target; });
}

namespace {
// Both anchors sit at the parent's (0, 0) corner and the pivot at the part's middle, so an
// anchored position can be given directly as a screen point for the part's centre. The part starts
// inactive until Show places it.
template <class G>
G* MakePart(const char* name, Transform* parent, float size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<ui::RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({size, size});
  auto* g = go->AddComponent<G>();
  g->SetRaycastTarget(false);
  go->SetActive(false);
  return g;
}

void Show(ui::Graphic* g, bool on, Vector2 at, const Color& color) {
  g->GetGameObject()->SetActive(on);
  if (!on) return;
  g->GetGameObject()->template GetComponent<ui::RectTransform>()->SetAnchoredPosition(at);
  g->SetColor(color);
}
}  // namespace

// Finds the target's marker or builds it. The reference points into _markers, so a later call that
// adds a marker can invalidate it; Refresh uses it only within one loop turn. The part sizes are
// read here once, so changing boxSize later does not resize existing boxes.
OffScreenIndicatorOverlay::Marker& OffScreenIndicatorOverlay::MarkerFor(OffScreenIndicatorTarget* target) {
  for (auto& m : _markers)
    if (m.target.Get() == target) return m;
  Marker m;
  m.target = target;
  m.box = MakePart<ui::Image>("Image_Box", GetTransform(), boxSize);
  m.arrow = MakePart<ui::Image>("Image_Arrow", GetTransform(), arrowSize);
  m.distance = MakePart<ui::Text>("Text_Distance", GetTransform(), arrowSize * 2);
  m.distance->SetFontSize(18);
  m.distance->SetAlignment(ui::TextAlignment::Center);
  _markers.push_back(m);
  return _markers.back();
}

void OffScreenIndicatorOverlay::LateUpdate() { Refresh(); }

void OffScreenIndicatorOverlay::Refresh(camera::Camera* camera) {
  if (!camera) camera = camera::Camera::Main();
  // Markers of targets that are gone go with them.
  std::erase_if(_markers, [](const Marker& m) {
    // The predicate also destroys the parts. Each has its own GameObject, so all three must go
    // before the marker is erased.
    if (m.target) return false;
    for (Component* part :
         {static_cast<Component*>(m.box), static_cast<Component*>(m.arrow), static_cast<Component*>(m.distance)})
      Object::Destroy(part->GetGameObject());
    return true;
  });
  auto& targets = World::Current().GetExtension<OffScreenIndicatorTargets>();
  for (const auto& ref : targets.All()) {
    OffScreenIndicatorTarget* target = ref.Get();
    if (!target) continue;
    Marker& m = MarkerFor(target);
    // With no main camera either, the parts are hidden but the marker is kept for a later refresh.
    if (!camera) {
      for (ui::Graphic* g : {static_cast<ui::Graphic*>(m.box), static_cast<ui::Graphic*>(m.arrow),
                             static_cast<ui::Graphic*>(m.distance)})
        g->GetGameObject()->SetActive(false);
      continue;
    }
    const float w = camera->PixelWidth(), h = camera->PixelHeight();
    const Vector3 p = camera->WorldToScreenPoint(target->GetTransform()->Position());
    const bool onScreen = OffScreenIndicatorTarget::IsOnScreen(p, w, h);
    Show(m.box, onScreen && target->needBoxIndicator, Vector2(p.x, p.y) + target->imageOffset, target->targetColor);
    // Off screen: from the centre towards the target (mirrored when it is behind), held inside
    // the edge margin.
    const Vector2 centre(w * 0.5f, h * 0.5f);
    Vector2 dir = Vector2(p.x, p.y) - centre;
    if (p.z < 0) dir = -dir;
    // A target in line with the centre, such as one straight behind the camera, gives no
    // direction, so the arrow goes to the bottom.
    if (glm::length(dir) < 1e-4f) dir = Vector2(0, -1);
    // Scales dir until it meets the nearer margin. On a 1920x1080 screen with margin 50 the reach
    // is 910 by 490; dir (1820, 245) gives sx 0.5 and sy 2, so the edge point is (1870, 662.5).
    // The floors avoid a division by zero and keep the reach positive on tiny screens.
    const float sx = std::max(centre.x - edgeMargin, 1.0f) / std::max(std::fabs(dir.x), 1e-4f);
    const float sy = std::max(centre.y - edgeMargin, 1.0f) / std::max(std::fabs(dir.y), 1e-4f);
    const Vector2 edge = centre + dir * std::min(sx, sy);
    const bool arrow = !onScreen && target->needArrowIndicator;
    Show(m.arrow, arrow, edge, target->targetColor);
    // atan2 measures from +x, while the unrotated arrow stands for up, hence the 90 degrees: dir
    // (0, 1) gives 0 and dir (1, 0) gives -90.
    if (arrow)
      m.arrow->GetTransform()->SetLocalRotation(
          Quat::AngleAxis(std::atan2(dir.y, dir.x) * Mathf::Rad2Deg - 90.0f, Vector3(0, 0, 1)));
    const bool text = !onScreen && target->needDistanceText;
    Show(m.distance, text, edge - Vector2(0, arrowSize), target->targetColor);
    if (text) {
      // The cast drops the fraction, so 12.9 shows as "12 m".
      const int metres = static_cast<int>(target->GetDistanceFromCamera(camera->GetTransform()->Position()));
      const int n = std::snprintf(_buffer.data(), _buffer.size(), "%d m", metres);
      // snprintf returns the length it wanted, or a negative number on failure; the clamp keeps
      // the count within the 15 characters that fit before the terminator.
      m.distance->SetCharArray(_buffer.data(), static_cast<int>(_buffer.size()), 0, std::clamp(n, 0, 15));
    }
  }
}

}  // namespace engine::indicators

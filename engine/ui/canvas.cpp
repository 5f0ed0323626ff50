/*
 * Works out how large a canvas is and what the groups above an object allow, by walking up the
 * transform hierarchy on each call with no cached result. Enabled canvases register with the
 * world's UiSystem. Scale comes from the outermost canvas and its CanvasScaler, and PixelRect
 * divides the screen by it. The static CanvasGroup queries share one upward walk and differ only
 * in how they combine the groups.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {
// The search starts at the parent, so a canvas never finds itself; RootCanvas relies on this for
// its loop to end.
Canvas* CanvasAbove(const Component* c) {
  Transform* parent = c->GetTransform()->Parent();
  return parent ? parent->GetGameObject()->GetComponentInParent<Canvas>(true) : nullptr;
}
}  // namespace

void Canvas::OnEnable() { World::Current().GetExtension<UiSystem>().Add(this); }
void Canvas::OnDisable() {
  // The world or its UiSystem may already be gone at shutdown, so this looks them up without
  // creating or requiring either.
  if (auto* ui = World::HasCurrent() ? World::Current().FindExtension<UiSystem>() : nullptr) ui->Remove(this);
}

bool Canvas::IsRootCanvas() const { return CanvasAbove(this) == nullptr; }

Canvas* Canvas::RootCanvas() const {
  auto* root = const_cast<Canvas*>(this);
  while (Canvas* above = CanvasAbove(root)) root = above;
  return root;
}

// A scaler on a nested canvas has no effect, as only the root's is asked.
float Canvas::ScaleFactor() const {
  const Canvas* root = RootCanvas();
  const auto* scaler = root->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->IsEnabled()) return 1.0f;
  return scaler->ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

// A 1920x1080 screen at scale 2 gives a 960x540 rectangle.
Rect Canvas::PixelRect() const {
  float scale = ScaleFactor();
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
}

void CanvasScaler::SetConstantScaleFactor(float factor) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(factor > 0.0f)) throw ArgumentError("a canvas scale factor must be positive");
  _scaleFactor = factor;
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
  if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f)) throw ArgumentError("a reference resolution must be positive");
  _referenceResolution = resolution;
}

// Loaded fields bypass the setters, so their limits are applied again here, with a fallback where
// a setter would throw.
void CanvasScaler::OnAfterDeserialize() {
  if (!(_scaleFactor > 0.0f)) {
    Debug::LogWarning(fmt::format("CanvasScaler: scale factor {} is not positive, using 1", _scaleFactor));
    _scaleFactor = 1.0f;
  }
  if (!(_referenceResolution.x > 0.0f) || !(_referenceResolution.y > 0.0f)) {
    Debug::LogWarning(fmt::format("CanvasScaler: reference resolution {}x{} is not positive, using 800x600",
                                  _referenceResolution.x, _referenceResolution.y));
    _referenceResolution = {800.0f, 600.0f};
  }
  _match = Mathf::Clamp01(_match);
}

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
  if (_mode == ScaleMode::ConstantPixelSize) return _scaleFactor;
  // Keeps zero sizes away from the logarithms below.
  if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return 1.0f;
  // Blending the logarithms keeps a 2x wider and 2x shorter screen at scale 1 with match 0.5.
  float logWidth = std::log2(screenSize.x / _referenceResolution.x);
  float logHeight = std::log2(screenSize.y / _referenceResolution.y);
  // With an 800x600 reference, a 1600x600 screen has logs 1 and 0: match 0 gives 2, match 1 gives
  // 1, and 0.5 gives about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

namespace {
template <class Fn>
void ForEachGroup(const GameObject* go, Fn&& fn) {
  for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
    std::vector<CanvasGroup*> groups;
    t->GetGameObject()->GetComponents(groups);
    bool stop = false;
    for (CanvasGroup* g : groups) {
      if (!g->IsEnabled()) continue;
      if (!fn(*g)) return;
      // The walk stops only after the other groups on this object have been visited. A disabled
      // group is skipped above and cannot cut off its parents.
      if (g->IgnoreParentGroups()) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

// Alphas of 0.5 and 0.8 give 0.4. A null object visits no group and yields 1.
float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float alpha = 1.0f;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  bool allowed = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    // Plain assignment is enough because the walk ends at the first group that refuses.
    allowed = g.Interactable();
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
  bool allowed = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    allowed = g.BlocksRaycasts();
    return allowed;
  });
  return allowed;
}

}  // namespace engine::ui

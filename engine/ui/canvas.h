#pragma once
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

enum class RenderMode : std::uint8_t { ScreenSpaceOverlay };

// The root of an interface tree drawn over the screen. A higher sorting order is on top and
// receives the pointer first. A canvas inside another canvas belongs to the outer one.
class Canvas : public Component {
 public:
  ENGINE_CLONEABLE(Canvas)

  [[nodiscard]] RenderMode GetRenderMode() const { return _renderMode; }
  void SetRenderMode(RenderMode mode) { _renderMode = mode; }
  [[nodiscard]] int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  [[nodiscard]] bool IsRootCanvas() const;
  [[nodiscard]] Canvas* RootCanvas() const;
  // Screen pixels per canvas pixel: the scaler's factor, 1 without a scaler.
  [[nodiscard]] float ScaleFactor() const;
  // The canvas's own rectangle in canvas pixels: the screen divided by the scale.
  [[nodiscard]] Rect PixelRect() const;

  template <class V>
  void VisitFields(V& v) {
    v("_renderMode", _renderMode);
    v("_sortingOrder", _sortingOrder);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
  int _sortingOrder = 0;
};

// Scales a canvas so a layout made for one resolution fits others.
class CanvasScaler : public Component {
 public:
  ENGINE_CLONEABLE(CanvasScaler)
  enum class ScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

  [[nodiscard]] ScaleMode UiScaleMode() const { return _mode; }
  void SetUiScaleMode(ScaleMode mode) { _mode = mode; }
  // Used by ConstantPixelSize. Throws for a factor that is not positive.
  [[nodiscard]] float ConstantScaleFactor() const { return _scaleFactor; }
  void SetConstantScaleFactor(float factor);
  // Used by ScaleWithScreenSize. Throws for a size that is not positive.
  [[nodiscard]] Vector2 ReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vector2 resolution);
  // 0 fits the width, 1 the height, between blends them on a log scale.
  [[nodiscard]] float MatchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float match) { _match = Mathf::Clamp01(match); }

  // The factor for a screen size.
  [[nodiscard]] float ScaleFactorFor(Vector2 screenSize) const;

  template <class V>
  void VisitFields(V& v) {
    v("_uiScaleMode", _mode);
    v("_scaleFactor", _scaleFactor);
    v("_referenceResolution", _referenceResolution);
    v("_matchWidthOrHeight", _match);
  }
  // Content with a scale or resolution that is not positive is logged and falls back.
  void OnAfterDeserialize();

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  ScaleMode _mode = ScaleMode::ConstantPixelSize;
  float _scaleFactor = 1.0f;
  Vector2 _referenceResolution{800.0f, 600.0f};
  float _match = 0.0f;
};

// Fades, disables and lets the pointer through a whole subtree. Groups multiply down the
// hierarchy until one ignores its parents.
class CanvasGroup : public Component {
 public:
  ENGINE_CLONEABLE(CanvasGroup)

  [[nodiscard]] float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }
  [[nodiscard]] bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  [[nodiscard]] bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
  [[nodiscard]] bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

  // What the groups above and on an object allow (enabled groups only).
  [[nodiscard]] static float EffectiveAlpha(const GameObject* go);
  [[nodiscard]] static bool AllowsInteraction(const GameObject* go);
  [[nodiscard]] static bool AllowsRaycasts(const GameObject* go);

  template <class V>
  void VisitFields(V& v) {
    v("_alpha", _alpha);
    v("_interactable", _interactable);
    v("_blocksRaycasts", _blocksRaycasts);
    v("_ignoreParentGroups", _ignoreParentGroups);
  }
  void OnAfterDeserialize() { _alpha = Mathf::Clamp01(_alpha); }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine::ui

ENGINE_TYPE_NAME(engine::ui::Canvas, "Engine.UI.Canvas");
ENGINE_TYPE_NAME(engine::ui::CanvasScaler, "Engine.UI.CanvasScaler");
ENGINE_TYPE_NAME(engine::ui::CanvasGroup, "Engine.UI.CanvasGroup");

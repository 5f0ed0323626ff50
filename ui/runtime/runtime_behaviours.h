/*
 * Declares the three overlay parts that RuntimeUI drives: a touch blocker, a loading cover and a
 * pooled toast. Each shows itself by activating its content and hides by deactivating it. The
 * blocker and the cover are single objects that are switched on and off, while a toast is taken
 * from a pool, animated once and returned. Clones of the cover and the toast copy their references
 * only, so tweens, counters and subscriptions start afresh in each copy.
 */
#pragma once
#include <optional>
#include <string>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/pooling/pool_options.h"
#include "ui/runtime/ui_behaviour_base.h"

namespace ui::runtime {

// Colours count as equal when the squared distance of their four components is below 1e-10.
[[nodiscard]] bool ColorsNearlyEqual(const engine::Color& a, const engine::Color& b);

// A full-screen object that swallows touches while something must not be interrupted.
class BlockScreenBehaviour final : public UIBehaviourBase<BlockScreenBehaviour> {
 public:
  ENGINE_CLONEABLE(BlockScreenBehaviour)
  BlockScreenBehaviour* GetBehaviour() override { return this; }
  // Calls are not counted here, and the visible state is read back from the content by
  // RuntimeUI::IsBlockScreenActive.
  void Show() { ActivateContent(); }
  void Hide() { DeactivateContent(); }
};

// The full-screen loading cover with a text whose trailing dots cycle every half second.
class FullScreenLoadingBehaviour final : public UIBehaviourBase<FullScreenLoadingBehaviour> {
 public:
  ENGINE_CLONEABLE(FullScreenLoadingBehaviour)
  FullScreenLoadingBehaviour() = default;
  // Takes over the label but not the tween or the cached text; the dot setting starts as true
  // until OnCreated reads the real one.
  FullScreenLoadingBehaviour(const FullScreenLoadingBehaviour& other)
      : UIBehaviourBase(other), _loadingText(other._loadingText) {}
  FullScreenLoadingBehaviour* GetBehaviour() override { return this; }

  // May be called again while the cover is showing, to replace the text.
  void Show(const std::string& loadingText);
  void Hide();
  // Stops the dot animation where it is.
  void StopAnimation();
  // Call StopAnimation first, as Show does; this method does not end a running tween and would
  // lose its handle. It does not activate the content either.
  void StartAnimation(const std::string& loadingText);
  [[nodiscard]] engine::ui::Text* LoadingText() const { return _loadingText.Get(); }
  // False for a visible cover whose text is empty or whose dots are off, so it does not tell
  // whether the cover is showing.
  [[nodiscard]] bool IsAnimating() const { return loadingTextTween.IsActive(); }

  ENGINE_REMAP_VISITED_FIELDS(UIBehaviourBase)
  template <class V>
  void VisitFields(V& v) {
    UIBehaviourBase::VisitFields(v);
    // Only the reference is visited; the tween, the cached text and the counter are run-time
    // state.
    v("_loadingText", _loadingText);
  }

  engine::Ref<engine::ui::Text> _loadingText;
  engine::tween::Tween loadingTextTween;
  // The base the dots are appended to, read again at each step; none when the last text was empty.
  std::optional<std::string> _cachedLoadingText;
  bool _useDotAnimation = true;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  // The next step of the cycle: 0 shows one dot, 1 shows two, 2 shows the bare text.
  int _dotCounter = 0;
};

// A short message that slides in, stays and slides out, on unscaled time; pooled.
class ToastBehaviour final : public UIBehaviourBase<ToastBehaviour>, public foundation::pooling::IPoolCallbacks {
 public:
  ENGINE_CLONEABLE(ToastBehaviour)
  ToastBehaviour() = default;
  // The sequence, the token and the subscribed flag are left out on purpose: a copied true flag
  // would make OnEnable return early, and the clone would never hear of scene unloads.
  ToastBehaviour(const ToastBehaviour& other)
      : UIBehaviourBase(other),
        _animationStartPosition(other._animationStartPosition),
        _animationStandPosition(other._animationStandPosition),
        _animationEndPosition(other._animationEndPosition),
        _handle(other._handle),
        _backgroundImage(other._backgroundImage),
        _canvasGroup(other._canvasGroup),
        _messageText(other._messageText) {}
  ToastBehaviour* GetBehaviour() override { return this; }

  [[nodiscard]] engine::Color DefaultBackgroundColor() const;
  [[nodiscard]] engine::Color DefaultTextColor() const;
  [[nodiscard]] float DisappearAnimDuration() const;
  [[nodiscard]] float AppearAnimDuration() const;
  [[nodiscard]] float AppearDurationOnDisplay() const;

  // A colour left out means the default one. An empty message is logged and the toast released at
  // once.
  void Show(const std::string& message, std::optional<engine::Color> backgroundColor = std::nullopt,
            std::optional<engine::Color> textColor = std::nullopt);
  // Stops the animation, hides the content and goes back to the toasts pool.
  void Release();
  // Leaves the content and the pool alone, unlike Release.
  void KillSequence();
  // Releases every showing toast.
  static void HideAllToasts();

  // Moves the toast under the canvas and drops a leftover sequence before its next use.
  void OnGetFromPool() override;
  void OnReturnToPool() override {}

  ENGINE_REMAP_VISITED_FIELDS(UIBehaviourBase)
  template <class V>
  void VisitFields(V& v) {
    UIBehaviourBase::VisitFields(v);
    v("_animationStartPosition", _animationStartPosition);
    v("_animationStandPosition", _animationStandPosition);
    v("_animationEndPosition", _animationEndPosition);
    v("_handle", _handle);
    v("_backgroundImage", _backgroundImage);
    v("_canvasGroup", _canvasGroup);
    v("_messageText", _messageText);
  }

  // The three positions are only read. Without the start the handle begins where it is; without
  // one of the others that phase passes with no movement.
  engine::Ref<engine::ui::RectTransform> _animationStartPosition;
  engine::Ref<engine::ui::RectTransform> _animationStandPosition;
  engine::Ref<engine::ui::RectTransform> _animationEndPosition;
  // The part that slides, while the toast object itself stays stretched over the canvas.
  engine::Ref<engine::ui::RectTransform> _handle;
  engine::Ref<engine::ui::Image> _backgroundImage;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  engine::Ref<engine::ui::Text> _messageText;
  engine::tween::Sequence _sequence;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;

 private:
  // Has a meaning only while _subscribed is true.
  std::uint64_t _sceneUnloadedToken = 0;
  bool _subscribed = false;
};

}  // namespace ui::runtime

ENGINE_TYPE_NAME(ui::runtime::BlockScreenBehaviour, "UI.Runtime.BlockScreenBehaviour");
ENGINE_TYPE_NAME(ui::runtime::FullScreenLoadingBehaviour, "UI.Runtime.FullScreenLoadingBehaviour");
ENGINE_TYPE_NAME(ui::runtime::ToastBehaviour, "UI.Runtime.ToastBehaviour");

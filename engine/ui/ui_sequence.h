#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::ui {

// One entry of an authored interface animation.
struct UiSequenceStep {
  enum class Kind : std::uint8_t { Tween, Interval, Callback };
  // Append: after everything so far. Join: together with the step before. Insert: at atTime.
  enum class Placement : std::uint8_t { Append, Join, Insert };
  // What a tween moves on its target object.
  enum class Property : std::uint8_t {
    AnchoredPosition,   // RectTransform, x y
    AnchoredPositionX,  // x
    AnchoredPositionY,  // x (the value's first component)
    SizeDelta,          // RectTransform, x y
    Alpha,              // CanvasGroup, x
    Color,              // the object's Graphic, r g b a
    GraphicAlpha,       // the object's Graphic's alpha, x
    Scale,              // Transform, x y z
    FillAmount,         // Image, x
  };

  Kind kind = Kind::Tween;
  Placement placement = Placement::Append;
  float atTime = 0.0f;
  Ref<GameObject> target;
  Property property = Property::AnchoredPosition;
  bool useFrom = false;  // false: starts from the value the target had when first played
  Vector4 from{0.0f};
  Vector4 to{0.0f};
  float duration = 0.0f;  // also the length of an interval
  tween::Ease ease = tween::Ease::Unset;
  std::string callback;  // a Callback step's name

  template <class V>
  void VisitFields(V& v) {
    v("kind", kind);
    v("placement", placement);
    v("atTime", atTime);
    v("target", target);
    v("property", property);
    v("useFrom", useFrom);
    v("from", from);
    v("to", to);
    v("duration", duration);
    v("ease", ease);
    v("callback", callback);
  }
};

// An interface animation written as content: tweens one after another or together, waits and
// named callbacks, played on the engine's tweens. It can play from the start, be set to a point
// of its progress and be completed. Starting values are read once, the first time it runs, so
// playing again always starts from the same picture.
class UiSequence : public Component {
 public:
  UiSequence() = default;
  UiSequence(const UiSequence& other)
      : Component(other),
        _steps(other._steps),
        _ignoreTimeScale(other._ignoreTimeScale),
        _playOnEnable(other._playOnEnable) {}
  ENGINE_CLONEABLE(UiSequence)

  // Raised when a play reaches its end (also through Complete).
  Event<> onComplete;

  [[nodiscard]] std::vector<UiSequenceStep>& Steps() { return _steps; }
  void SetSteps(std::vector<UiSequenceStep> steps);
  [[nodiscard]] bool IgnoreTimeScale() const { return _ignoreTimeScale; }
  void SetIgnoreTimeScale(bool value) { _ignoreTimeScale = value; }

  // What a Callback step of that name calls; a name without a handler is logged when reached.
  void SetCallback(const std::string& name, std::function<void()> handler);

  // Plays from the start.
  void Play();
  // Shows the animation at a fraction of its length (0 … 1), paused, without callbacks.
  void SetProgress(float progress);
  // Jumps to the end, running the callbacks not reached yet.
  void Complete();
  // Stops where it is.
  void Kill();
  [[nodiscard]] bool IsPlaying() const;
  // Length in seconds.
  [[nodiscard]] float Duration() const;

  template <class V>
  void VisitFields(V& v) {
    v("_steps", _steps);
    v("_ignoreTimeScale", _ignoreTimeScale);
    v("_playOnEnable", _playOnEnable);
  }
  void RemapReferences(const ObjectMap& map) override {
    for (auto& s : _steps) map.Remap(s.target);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override { Kill(); }
  void OnDestroyed() override { Kill(); }
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  void Build();
  void CaptureStarts();
  [[nodiscard]] Vector4 Read(const UiSequenceStep& step) const;
  static void Write(const UiSequenceStep& step, const Vector4& value);
  void RunCallback(const std::string& name);

  std::vector<UiSequenceStep> _steps;
  bool _ignoreTimeScale = true;
  bool _playOnEnable = false;
  std::vector<Vector4> _starts;
  bool _captured = false;
  std::vector<std::pair<std::string, std::function<void()>>> _callbacks;
  tween::Sequence _sequence;
};

}  // namespace engine::ui

ENGINE_TYPE_NAME(engine::ui::UiSequence, "Engine.UI.UiSequence");

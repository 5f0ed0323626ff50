#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"
#include "engine/tween/ease.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace engine::tween {

enum class LoopType : std::uint8_t {
  Restart,      // every loop runs from the start value
  Yoyo,         // odd loops run backwards
  Incremental,  // every loop starts where the last one ended
};

// What a cancelled await does to its tween.
enum class TweenCancelBehaviour : std::uint8_t {
  Kill,                // stop where it is; the await ends normally
  Complete,            // jump to the end with callbacks; the await ends normally
  KillAndCancelAwait,  // stop where it is; the await throws OperationCanceledError
};

namespace detail {
struct TweenCore;
class TweenManager;
// Writes the value for an eased fraction; `capture` reads the start value first.
// Returns false once the animated thing is gone, which kills the tween.
using Plugin = std::function<bool(bool capture, float eased, int loop)>;
}  // namespace detail

// A handle to a running tween, a sequence or a delayed call. Tween objects are pooled: a handle
// to a finished or killed tween reads as inactive, and every call on it does nothing.
class Tween {
 public:
  Tween() = default;

  [[nodiscard]] bool IsActive() const { return Live() != nullptr; }
  explicit operator bool() const { return IsActive(); }
  [[nodiscard]] bool IsPlaying() const;
  [[nodiscard]] bool IsComplete() const;
  // Length of one loop, or of all loops (-1 when they are infinite); the delay is not counted.
  [[nodiscard]] float Duration(bool includeLoops = true) const;
  // Time played past the delay, within the current loop or in all.
  [[nodiscard]] float Elapsed(bool includeLoops = true) const;
  [[nodiscard]] int CompletedLoops() const;

  // Settings: give them before the tween starts (the frame after it is made).
  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0.0f);
  Tween& SetDelay(float seconds);
  // loops -1 repeats forever; loops 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // True: the tween runs on unscaled time and goes on while the time scale is 0.
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& SetTarget(const void* target);
  Tween& SetId(std::string id);
  // Killed, without completing, once this object is destroyed.
  Tween& SetLink(GameObject& owner);
  // Off: the tween stays alive when it completes, so it can be restarted or moved.
  Tween& SetAutoKill(bool autoKill);

  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  void Pause();
  void Play();
  // Stops where it is; with `complete` it first jumps to its end with callbacks.
  void Kill(bool complete = false);
  // Jumps to the end (an infinite loop ends at the end of its current loop) and kills the
  // tween unless auto-kill is off.
  void Complete(bool withCallbacks = true);
  // Back to the start, delay included, and playing.
  void Restart();
  // Moves to a time past the delay without callbacks; plays from there when asked, else pauses.
  void Goto(float position, bool andPlay = false);

  friend bool operator==(const Tween& a, const Tween& b) {
    return !a._core.owner_before(b._core) && !b._core.owner_before(a._core) && a._generation == b._generation;
  }

 protected:
  friend class Sequence;
  friend class Tweens;
  friend class detail::TweenManager;
  Tween(const std::shared_ptr<detail::TweenCore>& core, std::uint32_t generation)
      : _core(core), _generation(generation) {}
  [[nodiscard]] detail::TweenCore* Live() const;
  // Live and not nested: control calls on a tween inside a sequence are programming errors.
  detail::TweenCore* Controllable() const;

  // Weak, so a handle that outlives its world (or the world's tween system) reads as inactive.
  std::weak_ptr<detail::TweenCore> _core;
  std::uint32_t _generation = 0;
};

// A timeline of tweens, intervals and callbacks played as one tween. A tween put into a sequence
// belongs to it: the sequence plays, completes and kills it.
class Sequence : public Tween {
 public:
  Sequence() = default;
  // At the end of the sequence so far.
  Sequence& Append(Tween tween);
  // At the start of the last tween appended, joined or inserted.
  Sequence& Join(Tween tween);
  Sequence& Insert(float atTime, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atTime, std::function<void()> callback);

 private:
  friend class Tweens;
  friend class detail::TweenManager;
  Sequence(const std::shared_ptr<detail::TweenCore>& core, std::uint32_t generation) : Tween(core, generation) {}
  void Add(float atTime, Tween tween, bool setLastStart);
};

namespace detail {

template <class T>
T Interpolate(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}
template <>
inline Color Interpolate(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
template <>
inline Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, t);
}

template <class T>
T Increment(const T& start, const T& end, int loop) {
  return start + (end - start) * static_cast<float>(loop);
}
template <>
inline Color Increment(const Color& start, const Color& end, int loop) {
  const float k = static_cast<float>(loop);
  return {start.r + (end.r - start.r) * k, start.g + (end.g - start.g) * k, start.b + (end.b - start.b) * k,
          start.a + (end.a - start.a) * k};
}
// Rotations do not add up: every loop of an incremental rotation runs from the start again.
template <>
inline Quaternion Increment(const Quaternion& start, const Quaternion&, int) {
  return start;
}

// The value tween of one type: start read when the tween starts, end fixed.
template <class T, class Getter, class Setter>
Plugin MakePlugin(Getter getter, Setter setter, T end) {
  return [getter = std::move(getter), setter = std::move(setter), start = T{}, end](bool capture, float eased,
                                                                                    int loop) mutable -> bool {
    if (capture) {
      start = getter();
      return true;
    }
    const T from = loop > 0 ? Increment(start, end, loop) : start;
    const T to = loop > 0 ? Increment(start, end, loop + 1) : end;
    setter(Interpolate(from, to, eased));
    return true;
  };
}

}  // namespace detail

// The library's entry points, on the current world. Tweens are advanced once per frame after the
// components' Update, by the frame's scaled or unscaled delta.
class Tweens {
 public:
  template <class T>
  static Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    if (!getter || !setter) throw ArgumentError("a tween needs a getter and a setter");
    return WithPlugin(detail::MakePlugin<T>(std::move(getter), std::move(setter), end), duration);
  }
  // A plain number from `from` to `to` handed to `onValue` each frame.
  static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

  // Types `text` in from empty, letter by letter in reading order (code points, not bytes). With
  // `richText`, markup tags such as <b> are written whole and take no time.
  static Tween Text(std::function<void(const std::string&)> setter, std::string text, float duration,
                    bool richText = true);

  // Transform shortcuts; the transform is the tween's target, and the tween ends quietly when
  // the transform is destroyed.
  static Tween Move(Transform& transform, Vector3 end, float duration);
  static Tween LocalMove(Transform& transform, Vector3 end, float duration);
  static Tween LocalMoveY(Transform& transform, float end, float duration);
  static Tween Rotate(Transform& transform, Quaternion end, float duration);
  static Tween LocalRotate(Transform& transform, Quaternion end, float duration);
  static Tween Scale(Transform& transform, Vector3 end, float duration);
  static Tween Scale(Transform& transform, float end, float duration);

  static Sequence CreateSequence();
  // Calls back once after `delay` seconds, on unscaled time unless told otherwise.
  static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

  // Group control by target or id; each returns how many tweens it touched. Tweens inside
  // sequences are left to their sequence.
  static int Kill(const void* target, bool complete = false);
  static int KillById(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const void* target, bool withCallbacks = true);
  static int Pause(const void* target);
  static int Play(const void* target);
  [[nodiscard]] static bool IsTweening(const void* target);
  // Running (not killed) top-level tweens and sequences.
  [[nodiscard]] static int ActiveCount();
  // Tween objects made so far, in use or pooled.
  [[nodiscard]] static int PooledCount();

  // Ends when the tween completes or is killed (at once for an inactive handle).
  static Task<void> ToTask(Tween tween, CancellationToken token = {},
                           TweenCancelBehaviour onCancel = TweenCancelBehaviour::Kill);

  // For engine stand-ins that animate something of their own (texts, widgets).
  static Tween WithPlugin(detail::Plugin plugin, float duration);
};

}  // namespace engine::tween

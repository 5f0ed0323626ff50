/*
 * Builds tweens by taking a core from the TweenManager, filling it in and returning a handle made
 * of the core's pointer and generation. Value tweens go through WithPlugin, whose plugin is called
 * with capture set to record a start and otherwise with eased progress to write a value; sequences
 * and delayed calls fill the core directly. The bulk operations look the manager up with Find,
 * report zero when there is none, and select cores by target or id. ToTask links a tween's end to
 * an awaitable task.
 */
#include "engine/tween/tween.h"

#include "engine/core/transform.h"
#include "engine/tasks/completion_source.h"
#include "engine/tween/tween_manager.h"

namespace engine::tween {

using detail::TweenCore;
using detail::TweenManager;

// The plugin returns true to carry on and false when its subject is gone.
Tween Tweens::WithPlugin(detail::Plugin plugin, float duration) {
  TweenCore* core = TweenManager::Get().Spawn();
  core->plugin = std::move(plugin);
  // The order of arguments matters for NaN: the comparison inside std::max is then false and the
  // first argument, 0, is returned.
  core->duration = std::max(0.0f, duration);
  return Tween(core->self.lock(), core->generation);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  // Checked here so that an empty function fails at the call that passed it, not later when the
  // tween first writes.
  if (!onValue) throw ArgumentError("a tween needs a setter");
  return WithPlugin(detail::MakePlugin<float>([from] { return from; }, std::move(onValue), to), duration);
}

// Reveals the text letter by letter by passing ever longer prefixes to the setter. For rich text
// "<b>Hi</b>!" the cuts are 4, 5 and 10 and the lead is 3, so the setter sees "<b>", "<b>H",
// "<b>Hi" and then the whole string.
Tween Tweens::Text(std::function<void(const std::string&)> setter, std::string text, float duration, bool richText) {
  if (!setter) throw ArgumentError("a tween needs a setter");
  // Byte length of the text after each visible letter.
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < text.size();) {
    if (richText && text[i] == '<') {
      const std::size_t close = text.find('>', i);
      // A '<' with no '>' after it is not a tag and falls through to count as a visible letter.
      if (close != std::string::npos) {
        i = close + 1;
        continue;
      }
    }
    // Steps over the first byte, then over its continuation bytes, so a cut never splits a
    // multi-byte UTF-8 character.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;  // UTF-8 tail bytes
    cuts.push_back(i);
  }
  // Tags before the first letter show at once.
  std::size_t lead = 0;
  if (richText)
    while (lead < text.size() && text[lead] == '<' && text.find('>', lead) != std::string::npos)
      lead = text.find('>', lead) + 1;
  std::string shown;
  shown.reserve(text.size());
  // The last length starts at a value no prefix can have, so the first update calls the setter
  // even when the prefix is empty.
  detail::Plugin plugin = [setter = std::move(setter), text = std::move(text), cuts = std::move(cuts), lead,
                           shown = std::move(shown), last = std::size_t(-1)](bool capture, float eased, int) mutable {
    // There is no start value to read, since the reveal begins from the lead.
    if (capture) return true;
    // Without the clamp, an ease that dips below 0 would give a negative count, which becomes huge
    // as a size_t. With 10 letters, 0.34 gives 3.4 and rounds to 3.
    const float k = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(cuts.size());
    const auto letters = static_cast<std::size_t>(std::lround(k));
    // Zero letters must not index the cuts, which may be empty. For "<b>Hi</b>" the last cut is 5,
    // but the full count of 2 letters takes all 9 bytes, closing tag included.
    std::size_t end = letters == 0 ? lead : cuts[std::min(letters, cuts.size()) - 1];
    // Tags right after the last letter belong to it (a closing tag shows with its word).
    if (letters >= cuts.size()) end = text.size();
    // Many updates fall on the same letter count, and the setter is skipped for those.
    if (end == last) return true;
    last = end;
    shown.assign(text, 0, end);
    setter(shown);
    return true;
  };
  return WithPlugin(std::move(plugin), duration).SetEase(Ease::Linear);
}

namespace {

// A tween on a transform, which stops quietly once the transform is gone.
template <class T, class Read, class Write>
Tween TransformTween(Transform& transform, T end, float duration, Read read, Write write);

}  // namespace

Tween Tweens::Move(Transform& transform, Vector3 end, float duration) {
  return TransformTween(
      transform, end, duration, [](Transform& t) { return t.Position(); },
      [](Transform& t, const Vector3& v) { t.SetPosition(v); });
}
Tween Tweens::LocalMove(Transform& transform, Vector3 end, float duration) {
  return TransformTween(
      transform, end, duration, [](Transform& t) { return t.LocalPosition(); },
      [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
}
Tween Tweens::LocalMoveY(Transform& transform, float end, float duration) {
  return TransformTween(
      transform, end, duration, [](Transform& t) { return t.LocalPosition().y; },
      [](Transform& t, float y) {
        // The position is read again on every write, so x and z stay free for other code or tweens
        // to change meanwhile.
        Vector3 p = t.LocalPosition();
        p.y = y;
        t.SetLocalPosition(p);
      });
}
Tween Tweens::Rotate(Transform& transform, Quaternion end, float duration) {
  return TransformTween(
      transform, end, duration, [](Transform& t) { return t.Rotation(); },
      [](Transform& t, const Quaternion& q) { t.SetRotation(q); });
}
Tween Tweens::LocalRotate(Transform& transform, Quaternion end, float duration) {
  return TransformTween(
      transform, end, duration, [](Transform& t) { return t.LocalRotation(); },
      [](Transform& t, const Quaternion& q) { t.SetLocalRotation(q); });
}
Tween Tweens::Scale(Transform& transform, Vector3 end, float duration) {
  return TransformTween(
      transform, end, duration, [](Transform& t) { return t.LocalScale(); },
      [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
}
Tween Tweens::Scale(Transform& transform, float end, float duration) {
  return Scale(transform, Vector3(end, end, end), duration);
}

Sequence Tweens::CreateSequence() {
  TweenCore* core = TweenManager::Get().Spawn();
  core->isSequence = true;
  return Sequence(core->self.lock(), core->generation);
}

// No plugin is set: the core only waits out its delay, and the callback runs as its completion
// handler.
Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  TweenCore* core = TweenManager::Get().Spawn();
  core->delay = std::max(0.0f, delay);
  core->unscaled = ignoreTimeScale;
  core->onComplete = std::move(callback);
  return Tween(core->self.lock(), core->generation);
}

// Matches by plain pointer equality. The lambda returns true for each core it acted on, and the
// result is how many there were.
int Tweens::Kill(const void* target, bool complete) {
  auto* found = TweenManager::Find();
  if (!found) return 0;
  auto& m = *found;
  return m.ForEachTop([&](TweenCore* c) {
    if (c->target != target) return false;
    m.KillCore(c, complete);
    return true;
  });
}
int Tweens::KillById(std::string_view id, bool complete) {
  auto* found = TweenManager::Find();
  if (!found) return 0;
  auto& m = *found;
  return m.ForEachTop([&](TweenCore* c) {
    if (c->id != id) return false;
    m.KillCore(c, complete);
    return true;
  });
}
int Tweens::KillAll(bool complete) {
  auto* found = TweenManager::Find();
  if (!found) return 0;
  auto& m = *found;
  return m.ForEachTop([&](TweenCore* c) {
    m.KillCore(c, complete);
    return true;
  });
}
int Tweens::Complete(const void* target, bool withCallbacks) {
  auto* found = TweenManager::Find();
  if (!found) return 0;
  auto& m = *found;
  return m.ForEachTop([&](TweenCore* c) {
    if (c->target != target) return false;
    m.CompleteCore(c, withCallbacks);
    return true;
  });
}
int Tweens::Pause(const void* target) {
  auto* m = TweenManager::Find();
  if (!m) return 0;
  return m->ForEachTop([&](TweenCore* c) {
    // Tweens already paused are passed over, so the result counts only those this call changed.
    if (c->target != target || !c->playing) return false;
    c->playing = false;
    return true;
  });
}
int Tweens::Play(const void* target) {
  auto* m = TweenManager::Find();
  if (!m) return 0;
  return m->ForEachTop([&](TweenCore* c) {
    if (c->target != target || c->playing) return false;
    c->playing = true;
    return true;
  });
}
bool Tweens::IsTweening(const void* target) {
  auto* m = TweenManager::Find();
  if (!m) return 0;
  return m->ForEachTop([&](TweenCore* c) { return c->target == target && c->playing && !c->complete; }) > 0;
}
// Ends at completion, kill or cancellation, whichever comes first; the later TrySet calls then
// change nothing. A tween that is no longer live finishes at once.
Task<void> Tweens::ToTask(Tween tween, CancellationToken token, TweenCancelBehaviour onCancel) {
  TweenCore* core = tween.Live();
  if (!core) co_return;
  TaskCompletionSource<void> done;
  auto chain = [done](std::function<void()>& slot) mutable {
    // The handler already in the slot is kept and runs first, so the tween's own callback is done
    // before the awaiter is released.
    slot = [previous = std::move(slot), done]() mutable {
      detail::Call(previous);
      done.TrySetResult();
    };
  };
  // A tween kept alive after it completes ends the await at completion; others when killed.
  chain(core->onComplete);
  chain(core->onKill);
  // The registration is a local of the coroutine, so it lives until the await below is over.
  CancellationRegistration registration = token.Register([tween, onCancel, done]() mutable {
    TweenCore* c = tween.Live();
    // Must come before the kill, because the chained kill handler would otherwise finish the task
    // with a plain result first.
    if (onCancel == TweenCancelBehaviour::KillAndCancelAwait) done.TrySetCanceled();
    // A tween nested in a parent is left running; only the wait for it ends.
    if (c && !c->parent) {
      if (onCancel == TweenCancelBehaviour::Complete) {
        c->owner->CompleteCore(c, true);
      } else {
        c->owner->KillCore(c, false);
      }
    }
    done.TrySetResult();
  });
  co_await done.GetTask();
}

int Tweens::ActiveCount() {
  auto* m = TweenManager::Find();
  return m ? m->ActiveCount() : 0;
}
int Tweens::PooledCount() {
  auto* m = TweenManager::Find();
  return m ? m->PooledCount() : 0;
}

namespace {

// The start value is read at capture, not when the tween is created, so a tween that begins later
// starts from wherever the transform is by then.
template <class T, class Read, class Write>
Tween TransformTween(Transform& transform, T end, float duration, Read read, Write write) {
  // The plugin may outlive the transform, so it holds a Ref and looks the object up on every call.
  Ref<Transform> ref(&transform);
  detail::Plugin plugin = [ref, read, write, start = T{}, end](bool capture, float eased, int loop) mutable {
    Transform* t = ref.Get();
    if (!t) return false;
    if (capture) {
      start = read(*t);
      return true;
    }
    // Loop 0 runs from start to end. Loop 1 runs between increments 1 and 2, loop 2 between 2 and
    // 3, so each later loop picks up where the one before was heading.
    const T from = loop > 0 ? detail::Increment(start, end, loop) : start;
    const T to = loop > 0 ? detail::Increment(start, end, loop + 1) : end;
    write(*t, detail::Interpolate(from, to, eased));
    return true;
  };
  // The target is the Transform's address, the same pointer Kill, Pause and the other target calls
  // must be given.
  return Tweens::WithPlugin(std::move(plugin), duration).SetTarget(&transform);
}

}  // namespace

}  // namespace engine::tween

/*
 * Builds a sequence by placing child tweens and callbacks at start times on its timeline and
 * stretching its duration to cover them. Append and AppendCallback use the current end, Join the
 * start of the tween placed last. The timeline can change only until the sequence starts, and
 * calls through a handle without a live core do nothing.
 */
#include "engine/tween/tween.h"

#include "engine/core/errors.h"
#include "engine/tween/tween_manager.h"

namespace engine::tween {

using detail::TweenCore;
using detail::TweenManager;

void Sequence::Add(float atTime, Tween tween, bool setLastStart) {
  TweenCore* seq = Live();
  if (!seq) return;
  if (seq->started) throw InvalidOperationError("A sequence cannot change once it has started");
  TweenCore* child = tween.Live();
  if (!child) throw ArgumentError("Only an active tween can be put into a sequence");
  if (child->owner != seq->owner) throw ArgumentError("A sequence and its tweens must belong to the same world");
  if (child == seq || child->parent) throw InvalidOperationError("This tween already belongs to a sequence");
  if (child->started) throw InvalidOperationError("A tween that has started cannot be put into a sequence");
  // An endless child would leave the sequence's duration without an end to cover.
  if (child->loops < 0) throw InvalidOperationError("A tween inside a sequence cannot loop forever");
  atTime = std::max(0.0f, atTime);
  // All checks come before this first write, so a rejected tween leaves the sequence unchanged.
  child->parent = seq;
  seq->items.push_back({atTime, child, nullptr});
  if (setLastStart) seq->lastStart = atTime;
  // With a duration of 2, appending a span of 1 starts at 2 and ends at 3; joining a span of 3
  // also starts at 2 and moves the end to 5.
  seq->duration = std::max(seq->duration, atTime + child->Span());
}

Sequence& Sequence::Append(Tween tween) {
  if (auto* c = Live()) Add(c->duration, tween, true);
  return *this;
}
Sequence& Sequence::Join(Tween tween) {
  if (auto* c = Live()) Add(c->lastStart, tween, true);
  return *this;
}
Sequence& Sequence::Insert(float atTime, Tween tween) {
  Add(atTime, tween, true);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* c = Live()) {
    if (c->started) throw InvalidOperationError("A sequence cannot change once it has started");
    // A gap is no item and leaves lastStart alone, so a Join after it still lines up with the
    // tween before the gap.
    c->duration += std::max(0.0f, seconds);
  }
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* c = Live()) InsertCallback(c->duration, std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  if (auto* c = Live()) {
    if (c->started) throw InvalidOperationError("A sequence cannot change once it has started");
    atTime = std::max(0.0f, atTime);
    c->items.push_back({atTime, nullptr, std::move(callback)});
    c->duration = std::max(c->duration, atTime);
  }
  return *this;
}

}  // namespace engine::tween

/*
 * Implements the Tween handle: each call resolves the handle to its pooled record and then reads
 * it, changes a field or passes the work to the TweenManager that owns it. Getters and settings go
 * through Live and fall back to a default or do nothing on a dead handle. Control calls go through
 * Controllable, which also refuses tweens nested in a sequence. Settings return the handle itself
 * so they can be chained.
 */
#include "engine/tween/tween.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"

namespace engine::tween {

using detail::TweenCore;
using detail::TweenManager;

TweenCore* Tween::Live() const {
  // The world's tween system owns the object, so the pointer outlives the temporary lock.
  TweenCore* core = _core.lock().get();
  // The generation check matters after reuse: a handle taken at generation 1 finds the record
  // alive again at generation 2 and must not touch its new occupant.
  return (core && core->alive && core->generation == _generation) ? core : nullptr;
}

// Returns null for a dead handle, so control calls on it do nothing, but throws for a nested
// tween, whose position the sequence sets.
TweenCore* Tween::Controllable() const {
  TweenCore* core = Live();
  if (core && core->parent) throw InvalidOperationError("A tween inside a sequence is controlled by its sequence");
  return core;
}

bool Tween::IsPlaying() const {
  const TweenCore* c = Live();
  return c && c->playing && !c->complete;
}
bool Tween::IsComplete() const {
  const TweenCore* c = Live();
  return c && c->complete;
}
float Tween::Duration(bool includeLoops) const {
  const TweenCore* c = Live();
  if (!c) return 0;
  if (!includeLoops) return c->duration;
  return c->loops < 0 ? -1.0f : c->FullDuration();
}
float Tween::Elapsed(bool includeLoops) const {
  const TweenCore* c = Live();
  if (!c) return 0;
  if (includeLoops) return c->position;
  // On completion completedLoops equals the loop count, so the subtraction below would give 0
  // instead of a full loop.
  if (c->complete) return c->duration;
  // With 0.5 s loops, position 1.75 and three loops done, this gives 0.25.
  return c->position - static_cast<float>(c->completedLoops) * c->duration;
}
int Tween::CompletedLoops() const {
  const TweenCore* c = Live();
  return c ? c->completedLoops : 0;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
  if (auto* c = Live()) {
    c->ease = ease;
    c->overshoot = overshoot;
    c->period = period;
  }
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (auto* c = Live()) c->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* c = Live()) {
    // A sequence needs a finite length for its children. This catches a change made after the
    // tween was nested.
    if (c->parent && loops < 0) throw InvalidOperationError("A tween inside a sequence cannot loop forever");
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (auto* c = Live()) c->unscaled = ignoreTimeScale;
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  if (auto* c = Live()) c->target = target;
  return *this;
}
Tween& Tween::SetId(std::string id) {
  if (auto* c = Live()) c->id = std::move(id);
  return *this;
}
Tween& Tween::SetLink(GameObject& owner) {
  if (auto* c = Live()) {
    c->link = Ref<GameObject>(&owner);
    // The flag tells a link whose object is gone from a tween that was never linked; an empty
    // reference alone could mean either.
    c->hasLink = true;
  }
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* c = Live()) c->autoKill = autoKill;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
  if (auto* c = Live()) c->onStart = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto* c = Live()) c->onUpdate = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (auto* c = Live()) c->onStepComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* c = Live()) c->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  if (auto* c = Live()) c->onKill = std::move(callback);
  return *this;
}

void Tween::Pause() {
  // The position stays as it is; the frame update simply skips the tween until Play.
  if (auto* c = Controllable()) c->playing = false;
}
void Tween::Play() {
  if (auto* c = Controllable()) c->playing = true;
}
void Tween::Kill(bool complete) {
  if (auto* c = Controllable()) c->owner->KillCore(c, complete);
}
void Tween::Complete(bool withCallbacks) {
  if (auto* c = Controllable()) c->owner->CompleteCore(c, withCallbacks);
}
void Tween::Restart() {
  if (auto* c = Controllable()) c->owner->RestartCore(c);
}
void Tween::Goto(float position, bool andPlay) {
  if (auto* c = Controllable()) {
    // Marks the delay as served, otherwise the next frame would go on waiting before it moved from
    // the new position.
    c->delayElapsed = c->delay;
    c->owner->GotoPosition(c, position, false);
    // The move can kill the tween when its plugin reports that the animated object is gone.
    if (c->alive) c->playing = andPlay;
  }
}

}  // namespace engine::tween

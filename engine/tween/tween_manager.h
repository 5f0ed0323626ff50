/*
 * Advances a world's tweens once per frame and recycles their records. Spawn hands out a record,
 * Update feeds it time through Advance, and GotoPosition turns a position into a loop and a local
 * time, which Render passes to a plugin or to a sequence's items. Sequence children go through
 * GotoPosition too, driven by their parent instead of by the frame list. Callbacks may create or
 * kill tweens at nearly every step, so code that has run one checks alive again before going on.
 * Killed records are only queued, and Sweep resets them for reuse when the outermost walk over the
 * list ends.
 */
#pragma once
// The world's tween system behind the Tween, Sequence and Tweens handles: the pooled tween
// records and the manager that owns and advances them. Only engine/tween includes this.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace engine::tween {
namespace detail {

// One entry on a sequence's timeline. The child is looked at first, so the callback matters only
// when child is null.
struct SequenceItem {
  float start = 0;
  TweenCore* child = nullptr;  // owned by the sequence while it lives
  std::function<void()> callback;
};

class TweenManager;

struct TweenCore {
  TweenManager* owner = nullptr;
  // Weak, because a shared pointer to itself would keep the record alive forever.
  std::weak_ptr<TweenCore> self;
  // Raised by each kill and kept across reuse, so handles from an earlier use no longer match.
  std::uint32_t generation = 1;
  bool alive = false;
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool unscaled = false;
  bool autoKill = true;
  bool isSequence = false;
  bool hasLink = false;
  TweenCore* parent = nullptr;

  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot;
  float period = 0;
  float delay = 0;
  float delayElapsed = 0;
  float duration = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  float position = 0;  // past the delay, over all loops
  int completedLoops = 0;

  const void* target = nullptr;
  std::string id;
  Ref<GameObject> link;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  Plugin plugin;

  // Sequences: the timeline and where it was last rendered.
  std::vector<SequenceItem> items;
  float lastStart = 0;
  // Starts below zero so that a callback placed at time 0 counts as crossed on the first render.
  float lastLocal = -1;
  int lastLoop = 0;

  [[nodiscard]] float FullDuration() const {
    return loops < 0 ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(loops);
  }
  // A nested tween's length inside its sequence.
  [[nodiscard]] float Span() const { return delay + (loops < 0 ? duration : FullDuration()); }
};

// Exceptions must not leave here: one that escaped through Update would skip the decrement of
// _iterating, and Sweep would not run again.
inline void Call(const std::function<void()>& fn) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogError("A tween callback failed with an unknown exception");
  }
}

// One per world: owns every tween object and advances the top-level ones each frame.
class TweenManager {
 public:
  explicit TweenManager(World& world) {
    _world = &world;
    world.AddHook(LoopHook::Update, HookOrder::Tweens, [this] { Update(); });
    _active.reserve(64);
  }
  // The hook registered above captures this, so the manager has to stay one object at one address.
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static TweenManager& Get() { return World::Current().GetExtension<TweenManager>(); }
  // Group calls before any tween was made (or while the world is going) find nothing to do.
  static TweenManager* Find() { return World::HasCurrent() ? World::Current().FindExtension<TweenManager>() : nullptr; }

  // Takes a reset record from the pool before making a new one. The generation is not touched
  // here, since the kill has already raised it.
  TweenCore* Spawn() {
    TweenCore* core;
    if (!_free.empty()) {
      core = _free.back();
      _free.pop_back();
    } else {
      auto owned = std::make_shared<TweenCore>();
      owned->owner = this;
      owned->self = owned;
      core = owned.get();
      _all.push_back(std::move(owned));
    }
    core->alive = true;
    _active.push_back(core);
    return core;
  }

  void Update() {
    const TimeState& time = _world->GetTime();
    ++_iterating;
    // The count is fixed up front so tweens made by callbacks wait for the next frame. Indexing is
    // needed because adding them may move the vector's storage.
    const std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
      TweenCore* core = _active[i];
      if (!core->alive || core->parent || !core->playing || core->complete) continue;
      // Checked before advancing, so nothing more is written on behalf of an owner that is being
      // destroyed.
      if (core->hasLink && (!core->link || core->link->IsDestroyPending())) {
        KillCore(core, false);
        continue;
      }
      Advance(core, core->unscaled ? time.unscaledDeltaTime : time.deltaTime);
    }
    --_iterating;
    if (_iterating == 0) Sweep();
  }

  void Advance(TweenCore* core, float dt) {
    if (core->delayElapsed < core->delay) {
      core->delayElapsed += dt;
      if (core->delayElapsed < core->delay) return;
      // Time beyond the delay is played at once: with a delay of 0.3 and frames of 0.25, the
      // second frame starts the tween 0.2 s in.
      dt = core->delayElapsed - core->delay;
      core->delayElapsed = core->delay;
    }
    GotoPosition(core, core->position + dt, true);
    // Nested tweens are not killed on completion, because a looping sequence has to rewind and
    // play them again.
    if (core->alive && core->complete && core->autoKill && !core->parent) KillCore(core, false);
  }

  // Puts the tween at a time past its delay; fires callbacks when asked.
  void GotoPosition(TweenCore* core, float pos, bool callbacks) {
    const float full = core->FullDuration();
    // For endless loops the upper bound is infinity, so atEnd stays false and the tween does not
    // complete by itself.
    pos = std::clamp(pos, 0.0f, full);
    if (!core->started) {
      core->started = true;
      // The start value is captured before onStart runs, so a change made by that callback does
      // not alter where the tween starts from.
      if (core->plugin && !RunPlugin(core, true, 0, 0)) return;
      if (callbacks) Call(core->onStart);
      if (!core->alive) return;
    }
    const int loopsBefore = core->completedLoops;
    const bool atEnd = pos >= full;
    int loop;
    float inLoop;
    if (atEnd) {
      // Dividing would give one loop too many here: position 1.0 with two loops of 0.5 s yields 2,
      // while the last loop is number 1.
      loop = core->loops - 1;
      inLoop = core->duration;
      core->completedLoops = core->loops;
    } else {
      loop = core->duration > 0 ? static_cast<int>(pos / core->duration) : 0;
      inLoop = pos - static_cast<float>(loop) * core->duration;
      core->completedLoops = loop;
    }
    // Stored before rendering, so setters and the callbacks below that query the handle already
    // see the new time.
    core->position = pos;
    if (!Render(core, loop, inLoop, callbacks)) return;
    if (callbacks) {
      Call(core->onUpdate);
      // A long frame can finish several loops, and each gets its own call unless one of them kills
      // the tween.
      for (int k = loopsBefore; k < core->completedLoops && core->alive; ++k) Call(core->onStepComplete);
      if (!core->alive) return;
    }
    if (atEnd && !core->complete) {
      core->complete = true;
      if (callbacks) Call(core->onComplete);
    } else if (!atEnd) {
      // Moving back from the end makes the tween able to play and complete again.
      core->complete = false;
    }
  }

  // Local time inside one loop, mirrored on the backward loops of a yoyo.
  static float LocalTime(const TweenCore* core, int loop, float inLoop) {
    // In a loop of 1 s, 0.25 s into loop 1 of a yoyo reads as local time 0.75.
    const bool backward = core->loopType == LoopType::Yoyo && (loop % 2) == 1;
    return backward ? core->duration - inLoop : inLoop;
  }

  bool Render(TweenCore* core, int loop, float inLoop, bool callbacks) {
    const float local = LocalTime(core, loop, inLoop);
    if (!core->isSequence) {
      if (!core->plugin) return true;
      // A tween without length has no fraction to compute and goes straight to its end value.
      const float eased =
          core->duration > 0 ? Evaluate(core->ease, local, core->duration, core->overshoot, core->period) : 1.0f;
      const int increment = core->loopType == LoopType::Incremental ? loop : 0;
      return RunPlugin(core, false, eased, increment);
    }
    // A sequence that moved into a later loop first plays out the rest of the old one, so no
    // callback or child end is skipped.
    if (loop != core->lastLoop) {
      const bool oldBackward = core->loopType == LoopType::Yoyo && (core->lastLoop % 2) == 1;
      if (!RenderSequence(core, core->lastLocal, oldBackward ? 0.0f : core->duration, callbacks)) return false;
      const bool backward = core->loopType == LoopType::Yoyo && (loop % 2) == 1;
      if (backward) {
        // The old loop has just been played up to this edge. Starting exactly on it keeps a
        // callback placed there from firing a second time.
        core->lastLocal = core->duration;
      } else if (core->loopType == LoopType::Yoyo) {
        core->lastLocal = 0;
      } else {
        // A restart jumps back quietly to the start values, then plays forward.
        RenderSequence(core, core->duration, 0.0f, false);
        // Below zero again, so callbacks at time 0 fire in the new loop as well.
        core->lastLocal = -1;
      }
      core->lastLoop = loop;
    }
    return RenderSequence(core, core->lastLocal, local, callbacks);
  }

  bool RenderSequence(TweenCore* seq, float from, float to, bool callbacks) {
    for (SequenceItem& item : seq->items) {
      if (item.child) {
        TweenCore* child = item.child;
        const float childLocal = to - item.start - child->delay;
        // A child that has not been reached yet must stay unstarted, so that it reads its start
        // value only when its turn comes.
        if (childLocal < 0 && !child->started) continue;
        const float childPos = std::clamp(childLocal, 0.0f, child->FullDuration());
        // A child resting at its start or end is left alone, so it neither repeats its onUpdate
        // nor overwrites a value that another child now animates. The started test lets a new
        // child through, whose position is also 0.
        if (child->started && childPos == child->position) continue;
        GotoPosition(child, childPos, callbacks);
      } else if (callbacks) {
        const float at = item.start;
        // The edge just left is excluded and the one reached is included, so a callback at 0.5
        // fires on the step from 0.25 to 0.5 and not again on the step from 0.5 to 0.75.
        const bool crossed = from < to ? (from < at && at <= to) : (to <= at && at < from);
        if (crossed) Call(item.callback);
      }
      if (!seq->alive) return false;
    }
    seq->lastLocal = to;
    return true;
  }

  bool RunPlugin(TweenCore* core, bool capture, float eased, int loop) {
    bool ok = false;
    try {
      ok = core->plugin(capture, eased, loop);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
    // A failed plugin, even one inside a sequence, ends the whole top-level tween.
    if (!ok) KillCore(TopOf(core), false);
    // The setter may itself have killed the tween, so a successful write alone is not enough to go
    // on.
    return ok && core->alive;
  }

  static TweenCore* TopOf(TweenCore* core) {
    while (core->parent) core = core->parent;
    return core;
  }

  void CompleteCore(TweenCore* core, bool callbacks) {
    if (!core->alive) return;
    // Gives an endless tween a finite end at the close of its current loop: three loops done makes
    // the count 4.
    if (core->loops < 0) core->loops = core->completedLoops + 1;
    core->delayElapsed = core->delay;
    GotoPosition(core, core->FullDuration(), callbacks);
    if (core->alive && core->autoKill && !core->parent) KillCore(core, false);
  }

  void KillCore(TweenCore* core, bool complete) {
    if (!core->alive) return;
    if (complete) {
      CompleteCore(core, true);
      // With auto-kill on, completing has already killed the tween and run onKill; going on would
      // queue the record twice.
      if (!core->alive) return;
    }
    // Cleared before the children and onKill are handled, so a kill called from those callbacks
    // returns at once.
    core->alive = false;
    ++core->generation;
    for (SequenceItem& item : core->items)
      if (item.child) KillCore(item.child, false);
    Call(core->onKill);
    // The record is not reset here, because callers up the stack still read it after their
    // callbacks return.
    _pendingFree.push_back(core);
  }

  void RestartCore(TweenCore* core) {
    // started stays true through a restart, so the start value captured the first time is used
    // again and onStart does not repeat. A tween that never started has nothing to rewind.
    if (core->started) {
      GotoPosition(core, 0, false);
      if (core->isSequence) {
        RenderSequence(core, core->lastLocal, 0, false);
        core->lastLocal = -1;
        core->lastLoop = 0;
      }
    }
    core->position = 0;
    core->completedLoops = 0;
    core->complete = false;
    core->delayElapsed = 0;
    core->playing = true;
  }

  // Calls fn on each living top-level tween and counts those for which it returns true.
  template <class Fn>
  int ForEachTop(Fn&& fn) {
    int count = 0;
    // Callbacks inside may add tweens or run another walk; the list shrinks only at the end.
    ++_iterating;
    const std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
      TweenCore* core = _active[i];
      if (!core->alive || core->parent) continue;
      if (fn(core)) ++count;
    }
    --_iterating;
    // A walk begun inside a callback leaves the sweep to the outer one, whose indexes into _active
    // would otherwise shift.
    if (_iterating == 0) Sweep();
    return count;
  }

  [[nodiscard]] int ActiveCount() const {
    int count = 0;
    for (const TweenCore* core : _active)
      if (core->alive && !core->parent) ++count;
    return count;
  }
  [[nodiscard]] int PooledCount() const { return static_cast<int>(_all.size()); }

 private:
  // Drops finished and nested tweens from the frame list and returns dead ones to the pool.
  void Sweep() {
    // Nested tweens leave the frame list but stay alive, reached through their sequence's items.
    // Dead ones must leave before reuse, or a respawned record would be listed twice and advance
    // twice per frame.
    std::erase_if(_active, [](const TweenCore* c) { return !c->alive || c->parent; });
    for (TweenCore* core : _pendingFree) Reset(*core);
    _free.insert(_free.end(), _pendingFree.begin(), _pendingFree.end());
    _pendingFree.clear();
  }

  // Restores the defaults for the next use, so a new field in TweenCore needs a line here too.
  // Clearing the callbacks and the plugin also releases whatever they captured.
  static void Reset(TweenCore& c) {
    c.playing = true;
    c.started = c.complete = c.unscaled = c.isSequence = c.hasLink = false;
    c.autoKill = true;
    c.parent = nullptr;
    c.ease = kDefaultEase;
    c.overshoot = kDefaultOvershoot;
    c.period = c.delay = c.delayElapsed = c.duration = c.position = 0;
    c.loops = 1;
    c.loopType = LoopType::Restart;
    c.completedLoops = 0;
    c.target = nullptr;
    c.id.clear();
    c.link.Reset();
    c.onStart = c.onUpdate = c.onStepComplete = c.onComplete = c.onKill = nullptr;
    c.plugin = nullptr;
    c.items.clear();
    c.lastStart = 0;
    c.lastLocal = -1;
    c.lastLoop = 0;
  }

  World* _world = nullptr;
  // Holds the owning pointers; the three lists below point into these records.
  std::vector<std::shared_ptr<TweenCore>> _all;
  std::vector<TweenCore*> _active;
  std::vector<TweenCore*> _free;
  std::vector<TweenCore*> _pendingFree;
  int _iterating = 0;
};

}  // namespace detail

}  // namespace engine::tween

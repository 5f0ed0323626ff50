#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tasks/completion_source.h"

namespace engine::tween {
namespace detail {

struct SequenceItem {
  float start = 0;
  TweenCore* child = nullptr;  // owned by the sequence while it lives
  std::function<void()> callback;
};

class TweenManager;

struct TweenCore {
  TweenManager* owner = nullptr;
  std::weak_ptr<TweenCore> self;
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
  float lastLocal = -1;
  int lastLoop = 0;

  [[nodiscard]] float FullDuration() const {
    return loops < 0 ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(loops);
  }
  // A nested tween's length inside its sequence.
  [[nodiscard]] float Span() const { return delay + (loops < 0 ? duration : FullDuration()); }
};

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
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static TweenManager& Get() { return World::Current().GetExtension<TweenManager>(); }
  // Group calls before any tween was made (or while the world is going) find nothing to do.
  static TweenManager* Find() { return World::HasCurrent() ? World::Current().FindExtension<TweenManager>() : nullptr; }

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
    const std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
      TweenCore* core = _active[i];
      if (!core->alive || core->parent || !core->playing || core->complete) continue;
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
      dt = core->delayElapsed - core->delay;
      core->delayElapsed = core->delay;
    }
    GotoPosition(core, core->position + dt, true);
    if (core->alive && core->complete && core->autoKill && !core->parent) KillCore(core, false);
  }

  // Puts the tween at a time past its delay; fires callbacks when asked.
  void GotoPosition(TweenCore* core, float pos, bool callbacks) {
    const float full = core->FullDuration();
    pos = std::clamp(pos, 0.0f, full);
    if (!core->started) {
      core->started = true;
      if (core->plugin && !RunPlugin(core, true, 0, 0)) return;
      if (callbacks) Call(core->onStart);
      if (!core->alive) return;
    }
    const int loopsBefore = core->completedLoops;
    const bool atEnd = pos >= full;
    int loop;
    float inLoop;
    if (atEnd) {
      loop = core->loops - 1;
      inLoop = core->duration;
      core->completedLoops = core->loops;
    } else {
      loop = core->duration > 0 ? static_cast<int>(pos / core->duration) : 0;
      inLoop = pos - static_cast<float>(loop) * core->duration;
      core->completedLoops = loop;
    }
    core->position = pos;
    if (!Render(core, loop, inLoop, callbacks)) return;
    if (callbacks) {
      Call(core->onUpdate);
      for (int k = loopsBefore; k < core->completedLoops && core->alive; ++k) Call(core->onStepComplete);
      if (!core->alive) return;
    }
    if (atEnd && !core->complete) {
      core->complete = true;
      if (callbacks) Call(core->onComplete);
    } else if (!atEnd) {
      core->complete = false;
    }
  }

  // Local time inside one loop, mirrored on the backward loops of a yoyo.
  static float LocalTime(const TweenCore* core, int loop, float inLoop) {
    const bool backward = core->loopType == LoopType::Yoyo && (loop % 2) == 1;
    return backward ? core->duration - inLoop : inLoop;
  }

  bool Render(TweenCore* core, int loop, float inLoop, bool callbacks) {
    const float local = LocalTime(core, loop, inLoop);
    if (!core->isSequence) {
      if (!core->plugin) return true;
      const float eased = core->duration > 0
                              ? Evaluate(core->ease, local, core->duration, core->overshoot, core->period)
                              : 1.0f;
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
        core->lastLocal = core->duration;
      } else if (core->loopType == LoopType::Yoyo) {
        core->lastLocal = 0;
      } else {
        // A restart jumps back quietly to the start values, then plays forward.
        RenderSequence(core, core->duration, 0.0f, false);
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
        if (childLocal < 0 && !child->started) continue;
        const float childPos = std::clamp(childLocal, 0.0f, child->FullDuration());
        if (child->started && childPos == child->position) continue;
        GotoPosition(child, childPos, callbacks);
      } else if (callbacks) {
        const float at = item.start;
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
    if (!ok) KillCore(TopOf(core), false);
    return ok && core->alive;
  }

  static TweenCore* TopOf(TweenCore* core) {
    while (core->parent) core = core->parent;
    return core;
  }

  void CompleteCore(TweenCore* core, bool callbacks) {
    if (!core->alive) return;
    if (core->loops < 0) core->loops = core->completedLoops + 1;
    core->delayElapsed = core->delay;
    GotoPosition(core, core->FullDuration(), callbacks);
    if (core->alive && core->autoKill && !core->parent) KillCore(core, false);
  }

  void KillCore(TweenCore* core, bool complete) {
    if (!core->alive) return;
    if (complete) {
      CompleteCore(core, true);
      if (!core->alive) return;
    }
    core->alive = false;
    ++core->generation;
    for (SequenceItem& item : core->items)
      if (item.child) KillCore(item.child, false);
    Call(core->onKill);
    _pendingFree.push_back(core);
  }

  void RestartCore(TweenCore* core) {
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
    std::erase_if(_active, [](const TweenCore* c) { return !c->alive || c->parent; });
    for (TweenCore* core : _pendingFree) Reset(*core);
    _free.insert(_free.end(), _pendingFree.begin(), _pendingFree.end());
    _pendingFree.clear();
  }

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
  std::vector<std::shared_ptr<TweenCore>> _all;
  std::vector<TweenCore*> _active;
  std::vector<TweenCore*> _free;
  std::vector<TweenCore*> _pendingFree;
  int _iterating = 0;
};

}  // namespace detail

using detail::TweenCore;
using detail::TweenManager;

// ---- Tween ----

TweenCore* Tween::Live() const {
  // The world's tween system owns the object, so the pointer outlives the temporary lock.
  TweenCore* core = _core.lock().get();
  return (core && core->alive && core->generation == _generation) ? core : nullptr;
}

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
  if (c->complete) return c->duration;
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
    c->delayElapsed = c->delay;
    c->owner->GotoPosition(c, position, false);
    if (c->alive) c->playing = andPlay;
  }
}

// ---- Sequence ----

void Sequence::Add(float atTime, Tween tween, bool setLastStart) {
  TweenCore* seq = Live();
  if (!seq) return;
  if (seq->started) throw InvalidOperationError("A sequence cannot change once it has started");
  TweenCore* child = tween.Live();
  if (!child) throw ArgumentError("Only an active tween can be put into a sequence");
  if (child->owner != seq->owner) throw ArgumentError("A sequence and its tweens must belong to the same world");
  if (child == seq || child->parent) throw InvalidOperationError("This tween already belongs to a sequence");
  if (child->started) throw InvalidOperationError("A tween that has started cannot be put into a sequence");
  if (child->loops < 0) throw InvalidOperationError("A tween inside a sequence cannot loop forever");
  atTime = std::max(0.0f, atTime);
  child->parent = seq;
  seq->items.push_back({atTime, child, nullptr});
  if (setLastStart) seq->lastStart = atTime;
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

// ---- Tweens ----

Tween Tweens::WithPlugin(detail::Plugin plugin, float duration) {
  TweenCore* core = TweenManager::Get().Spawn();
  core->plugin = std::move(plugin);
  core->duration = std::max(0.0f, duration);
  return Tween(core->self.lock(), core->generation);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  if (!onValue) throw ArgumentError("a tween needs a setter");
  return WithPlugin(detail::MakePlugin<float>([from] { return from; }, std::move(onValue), to), duration);
}

Tween Tweens::Text(std::function<void(const std::string&)> setter, std::string text, float duration,
                   bool richText) {
  if (!setter) throw ArgumentError("a tween needs a setter");
  // Byte length of the text after each visible letter.
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < text.size();) {
    if (richText && text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string::npos) {
        i = close + 1;
        continue;
      }
    }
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
  detail::Plugin plugin = [setter = std::move(setter), text = std::move(text), cuts = std::move(cuts), lead,
                           shown = std::move(shown), last = std::size_t(-1)](bool capture, float eased,
                                                                             int) mutable {
    if (capture) return true;
    const float k = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(cuts.size());
    const auto letters = static_cast<std::size_t>(std::lround(k));
    std::size_t end = letters == 0 ? lead : cuts[std::min(letters, cuts.size()) - 1];
    // Tags right after the last letter belong to it (a closing tag shows with its word).
    if (letters >= cuts.size()) end = text.size();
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
  return TransformTween(transform, end, duration, [](Transform& t) { return t.Position(); },
                        [](Transform& t, const Vector3& v) { t.SetPosition(v); });
}
Tween Tweens::LocalMove(Transform& transform, Vector3 end, float duration) {
  return TransformTween(transform, end, duration, [](Transform& t) { return t.LocalPosition(); },
                        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
}
Tween Tweens::LocalMoveY(Transform& transform, float end, float duration) {
  return TransformTween(transform, end, duration, [](Transform& t) { return t.LocalPosition().y; },
                        [](Transform& t, float y) {
                          Vector3 p = t.LocalPosition();
                          p.y = y;
                          t.SetLocalPosition(p);
                        });
}
Tween Tweens::Rotate(Transform& transform, Quaternion end, float duration) {
  return TransformTween(transform, end, duration, [](Transform& t) { return t.Rotation(); },
                        [](Transform& t, const Quaternion& q) { t.SetRotation(q); });
}
Tween Tweens::LocalRotate(Transform& transform, Quaternion end, float duration) {
  return TransformTween(transform, end, duration, [](Transform& t) { return t.LocalRotation(); },
                        [](Transform& t, const Quaternion& q) { t.SetLocalRotation(q); });
}
Tween Tweens::Scale(Transform& transform, Vector3 end, float duration) {
  return TransformTween(transform, end, duration, [](Transform& t) { return t.LocalScale(); },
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

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  TweenCore* core = TweenManager::Get().Spawn();
  core->delay = std::max(0.0f, delay);
  core->unscaled = ignoreTimeScale;
  core->onComplete = std::move(callback);
  return Tween(core->self.lock(), core->generation);
}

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
Task<void> Tweens::ToTask(Tween tween, CancellationToken token, TweenCancelBehaviour onCancel) {
  TweenCore* core = tween.Live();
  if (!core) co_return;
  TaskCompletionSource<void> done;
  auto chain = [done](std::function<void()>& slot) mutable {
    slot = [previous = std::move(slot), done]() mutable {
      detail::Call(previous);
      done.TrySetResult();
    };
  };
  // A tween kept alive after it completes ends the await at completion; others when killed.
  chain(core->onComplete);
  chain(core->onKill);
  CancellationRegistration registration = token.Register([tween, onCancel, done]() mutable {
    TweenCore* c = tween.Live();
    if (onCancel == TweenCancelBehaviour::KillAndCancelAwait) done.TrySetCanceled();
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

template <class T, class Read, class Write>
Tween TransformTween(Transform& transform, T end, float duration, Read read, Write write) {
  Ref<Transform> ref(&transform);
  detail::Plugin plugin = [ref, read, write, start = T{}, end](bool capture, float eased, int loop) mutable {
    Transform* t = ref.Get();
    if (!t) return false;
    if (capture) {
      start = read(*t);
      return true;
    }
    const T from = loop > 0 ? detail::Increment(start, end, loop) : start;
    const T to = loop > 0 ? detail::Increment(start, end, loop + 1) : end;
    write(*t, detail::Interpolate(from, to, eased));
    return true;
  };
  return Tweens::WithPlugin(std::move(plugin), duration).SetTarget(&transform);
}

}  // namespace

}  // namespace engine::tween

/*
 * Drives a running game frame by frame and manages its objects from creation to freeing. Step
 * advances the clock, runs tasks, hooks and component callbacks in a fixed order, then frees what
 * was destroyed during the frame. A new component goes from RegisterComponent to AwakeAndEnable,
 * waits in _startQueue and gets frame callbacks once RunStarts has started it. QueueDestroy marks
 * objects, and ProcessDestroyQueue ends them later. Callbacks may add or destroy things while a
 * list is being walked, so entries are nulled, flagged or set aside and the lists are tidied
 * afterwards.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {
// The current world. Worlds nest: the constructor keeps the earlier one in _previous and the
// destructor puts it back.
World* g_world = nullptr;

// A throw from user code is logged and stops here, so the calling pass carries on with the next
// component or hook. Flags set before the call stay set after a failure: a component whose
// OnCreated threw is still enabled.
template <class F>
inline void Guard(F&& f, const Object* context) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogException(e, context);
  } catch (...) {
    Debug::Write(LogType::Exception, "unknown exception in a component callback", context);
  }
}
}  // namespace

World::World() : _previous(g_world) {
  // Set before the SceneManager is built, so Current() already answers inside its constructor.
  g_world = this;
  _scenes = std::make_unique<SceneManager>(*this);
  SetUnobservedFailureHandler([](std::exception_ptr e) { Debug::LogException(e); });
}

World::~World() {
  _tearingDown = true;
  _scheduler.Shutdown();
  ClearAll();
  // ClearAll has run OnDisable and OnDestroyed, which may have scheduled tasks since the first
  // shutdown.
  _scheduler.Shutdown();
  while (!_extensions.empty()) _extensions.pop_back();
  _scenes.reset();
  // Kept until the end so that callbacks and extension destructors can still reach this world
  // through Current().
  if (g_world == this) g_world = _previous;
}

World& World::Current() {
  if (!g_world) throw InvalidOperationError("No World exists: create an engine::World first");
  return *g_world;
}

bool World::HasCurrent() { return g_world != nullptr; }

// Callbacks can create objects during the clearing, so the roots are gathered afresh for up to
// four rounds. Objects still left then are freed by _objects.clear() without passing through
// DestroyGameObjectNow.
void World::ClearAll() {
  // Roots first; each takes its children with it.
  for (int round = 0; round < 4; ++round) {
    std::vector<GameObject*> roots;
    for (auto& go : _objects)
      if (go && !go->_transform->Parent()) roots.push_back(go.get());
    if (roots.empty()) break;
    for (GameObject* go : roots)
      if (go->IsAlive()) DestroyGameObjectNow(go);
  }
  _objects.clear();
  for (auto& list : _frameLists) list.items.clear();
  _startQueue.clear();
  _destroyQueue.clear();
}

GameObject* World::NewGameObject(std::string name, Scene* scene) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  // A freed slot is reused before the vector grows, and other objects keep their _worldIndex. With
  // 5 slots of which slot 2 is free, the new object gets index 2, the vector stays at 5 and
  // ObjectCount goes from 4 to 5.
  if (!_freeSlots.empty()) {
    go->_worldIndex = _freeSlots.back();
    _freeSlots.pop_back();
    --_freeObjectSlots;
    _objects[static_cast<std::size_t>(go->_worldIndex)] = std::move(owned);
  } else {
    go->_worldIndex = static_cast<std::int32_t>(_objects.size());
    _objects.push_back(std::move(owned));
  }
  // The transform is wired by hand and skips RegisterComponent, so it joins no frame list; the two
  // flags mark OnCreated and Start as already done.
  auto transform = std::make_unique<Transform>();
  go->_transform = transform.get();
  transform->_gameObject = go;
  transform->SetName(go->Name());
  transform->_awoken = true;
  transform->_started = true;
  go->_components.push_back(std::move(transform));
  if (!scene) scene = _scenes->BuildTarget();
  go->_scene = scene;
  if (scene) scene->_roots.push_back(go);
  return go;
}

// The component enters the frame lists at once, even if its object is inactive; RunFramePass
// passes over it until it is started and enabled.
void World::RegisterComponent(Component* c) {
  if (c->WantsFrameCallbacks()) {
    for (int p = 0; p < 3; ++p) {
      c->_phaseIndex[p] = static_cast<std::int32_t>(_frameLists[p].items.size());
      _frameLists[p].items.push_back(c);
    }
  }
  if (_batchDepth > 0) {
    c->_lifecyclePending = true;
    _batched.push_back(c);
  } else {
    ActivateComponent(c);
  }
}

void World::ActivateComponent(Component* c) {
  if (c->_gameObject->ActiveInHierarchy()) AwakeAndEnable(c);
}

// Safe to call again for the same component: _awoken limits OnCreated to one call, and
// _enabledCalled pairs each OnEnable with one OnDisable. Both are set before the callback, so a
// nested call doesn't repeat it.
void World::AwakeAndEnable(Component* c) {
  if (c->_destroyed) return;
  if (!c->_awoken) {
    c->_awoken = true;
    Guard([c] { c->OnCreated(); }, c);
  }
  // Checked after OnCreated because that callback may have destroyed or disabled the component, or
  // deactivated its object.
  if (c->_destroyed || !c->_enabled || c->_enabledCalled || !c->_gameObject->ActiveInHierarchy()) return;
  c->_enabledCalled = true;
  Guard([c] { c->OnEnable(); }, c);
  if (!c->_started && !c->_startQueued && c->WantsFrameCallbacks()) {
    c->_startQueued = true;
    _startQueue.push_back(c);
  }
}

void World::CallOnDisable(Component* c) {
  if (!c->_enabledCalled) return;
  c->_enabledCalled = false;
  Guard([c] { c->OnDisable(); }, c);
}

World::LifecycleBatch::LifecycleBatch(World& world) : _world(world) { ++_world._batchDepth; }

World::LifecycleBatch::~LifecycleBatch() {
  if (--_world._batchDepth > 0) return;
  std::vector<Component*> batched;
  // Taken out before any callback runs, so a batch opened by a callback fills an empty _batched
  // and not the list being walked. Null entries are components that ended while the batch was
  // open.
  batched.swap(_world._batched);
  for (Component* c : batched) c->_lifecyclePending = false;
  for (Component* c : batched)
    if (c && !c->_destroyed) _world.ActivateComponent(c);
}

int World::AddHook(LoopHook hook, HookOrder order, std::function<void()> fn) {
  int id = _nextHookId++;
  Hook h{id, order, std::move(fn)};
  // The running list stays as it is until its pass ends.
  if (_runningHook == static_cast<int>(hook)) _addedWhileRunning.emplace_back(hook, std::move(h));
  else InsertHook(hook, std::move(h));
  return id;
}

// upper_bound puts a hook after those of equal order, which keeps the order of adding. With Input,
// Audio, Audio in the list, a new Audio goes to the end and a new UiEvents to index 1.
void World::InsertHook(LoopHook hook, Hook h) {
  auto& list = _hooks[static_cast<int>(hook)];
  auto at = std::upper_bound(list.begin(), list.end(), h.order,
                             [](HookOrder order, const Hook& other) { return order < other.order; });
  list.insert(at, std::move(h));
}

// The id doesn't tell its frame point, so each list is searched; an unknown id changes nothing. In
// the running list the hook is just flagged, since erasing would shift the entries under RunHooks
// and could destroy the function being executed.
void World::RemoveHook(int id) {
  std::erase_if(_addedWhileRunning, [id](const auto& added) { return added.second.id == id; });
  for (int i = 0; i < static_cast<int>(LoopHook::Count); ++i) {
    auto& list = _hooks[i];
    if (i != _runningHook) {
      std::erase_if(list, [id](const Hook& h) { return h.id == id; });
      continue;
    }
    for (Hook& h : list)
      if (h.id == id) h.removed = true, _removedWhileRunning = true;
  }
}

// The list keeps its size while it runs. Flagged hooks are dropped afterwards, and then the
// waiting ones are inserted in order.
void World::RunHooks(LoopHook hook) {
  auto& list = _hooks[static_cast<int>(hook)];
  if (list.empty()) return;
  _runningHook = static_cast<int>(hook);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].removed) Guard([&] { list[i].fn(); }, nullptr);
  }
  _runningHook = -1;
  if (_removedWhileRunning) {
    _removedWhileRunning = false;
    std::erase_if(list, [](const Hook& h) { return h.removed; });
  }
  if (!_addedWhileRunning.empty()) {
    auto added = std::move(_addedWhileRunning);
    _addedWhileRunning.clear();
    for (auto& [at, h] : added) InsertHook(at, std::move(h));
  }
}

// The clock carries the frame's time and not fixedTime, so tasks resumed in several fixed steps of
// one frame see the same time.
void World::TickTasks(PlayerLoopTiming timing) {
  SchedulerClock clock{_time.time, _time.unscaledTime, _time.frameCount};
  _scheduler.Tick(timing, clock);
}

void World::RunStarts() {
  // A Start can enable further components, which are queued for another round. After 16 rounds the
  // rest waits for the next call, so a chain of Starts can't hang the frame.
  for (int round = 0; round < 16 && !_startQueue.empty(); ++round) {
    _startWorking.swap(_startQueue);
    for (std::size_t i = 0; i < _startWorking.size(); ++i) {
      Component* c = _startWorking[i];
      if (!c) continue;
      c->_startQueued = false;
      // A component disabled since it was queued is dropped here; with _startQueued cleared,
      // AwakeAndEnable can queue it again.
      if (c->_started || !c->_enabledCalled || c->_destroyed || c->IsDestroyPending()) continue;
      c->_started = true;
      Guard([c] { c->Start(); }, c);
    }
    _startWorking.clear();
  }
}

void World::Step(float dt) {
  if (dt < 0) dt = 0;
  TimeState& t = _time;
  ++t.frameCount;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.realtimeSinceStartup += dt;
  // Unscaled time takes the whole delta, game time the clamped and scaled one. With dt 0.5,
  // maximumDeltaTime 0.1 and timeScale 0.5, unscaledTime grows by 0.5 and time by 0.05.
  const float clamped = std::min(dt, t.maximumDeltaTime);
  t.deltaTime = clamped * t.timeScale;
  t.time += t.deltaTime;

  _scenes->Tick();
  TickTasks(PlayerLoopTiming::Initialization);
  RunHooks(LoopHook::Input);
  RunStarts();

  // Fixed steps catch up with scaled time; at most maximumDeltaTime of it per frame.
  t.fixedAccumulator += t.deltaTime;
  // The small tolerance lets a step run when rounding leaves the sum just short. With a
  // fixedDeltaTime of 0.02, a deltaTime of 0.05 gives two steps and carries 0.01 over. A
  // fixedDeltaTime of zero runs no steps, where the loop would otherwise not end.
  while (t.fixedDeltaTime > 0 && t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    RunFramePass(FramePhase::Fixed);
    RunHooks(LoopHook::PrePhysics);
    RunHooks(LoopHook::Physics);
    TickTasks(PlayerLoopTiming::FixedUpdate);
    t.inFixedStep = false;
    // Components enabled during this step are started before the next step's FixedUpdate.
    RunStarts();
  }
  // The tolerance can leave the sum slightly below zero.
  if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
  RunHooks(LoopHook::AfterPhysics);

  RunStarts();
  RunFramePass(FramePhase::Update);
  RunHooks(LoopHook::Update);
  TickTasks(PlayerLoopTiming::Update);
  RunFramePass(FramePhase::Late);
  TickTasks(PlayerLoopTiming::LateUpdate);
  TickTasks(PlayerLoopTiming::PostLateUpdate);
  RunHooks(LoopHook::PostLateUpdate);
  RunHooks(LoopHook::Render);
  TickTasks(PlayerLoopTiming::EndOfFrame);
  RunHooks(LoopHook::EndOfFrame);
  // Last, so objects destroyed during the frame stay in memory through its passes and rendering.
  ProcessDestroyQueue();
}

// The predicate is tested before each frame, so one that already holds runs no frame, and once
// more after the last.
bool World::StepUntil(const std::function<bool()>& predicate, int maxFrames, float dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (predicate()) return true;
    Step(dt);
  }
  return predicate();
}

void World::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

// Counts unscaled time, so timeScale has no effect. The dt must be positive, because Step adds
// nothing to unscaledTime for zero or less.
void World::StepSeconds(double seconds, float dt) {
  const double end = _time.unscaledTime + seconds - 1e-9;
  while (_time.unscaledTime < end) Step(dt);
}

void World::QueueDestroy(Object* o) {
  if (o->IsDestroyPending()) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    // Mark the whole tree so nothing in it updates for the rest of the frame.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      g->MarkDestroyPending();
      for (auto& c : g->_components) c->MarkDestroyPending();
      for (Transform* ch : g->_transform->Children()) stack.push_back(ch->GetGameObject());
    }
  } else {
    o->MarkDestroyPending();
  }
  // Its life, not the object: something else may free it before the queue runs (a scene unload
  // destroys its objects at once), and the life then reads as none.
  _destroyQueue.push_back(o->Life());
}

void World::ProcessDestroyQueue() {
  // OnDisable and OnDestroyed may queue more objects; these go into the emptied queue and are
  // handled in the next round, up to 16 per call.
  for (int round = 0; round < 16 && !_destroyQueue.empty(); ++round) {
    std::vector<std::shared_ptr<detail::ObjectLife>> queue;
    queue.swap(_destroyQueue);
    // An object can be dead already when its parent or its scene went first.
    for (auto& life : queue) {
      Object* o = life->object;
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) DestroyGameObjectNow(go);
      else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
    }
  }
  for (int p = 0; p < 3; ++p) {
    FrameList& list = _frameLists[p];
    if (!list.dirty) continue;
    // Closes the holes left by LeaveFramePhase, keeping the order: entries at 0, 2 and 4 move to
    // 0, 1 and 2, and _phaseIndex follows them.
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.items.size(); ++r) {
      if (Component* c = list.items[r]) {
        c->_phaseIndex[p] = static_cast<std::int32_t>(w);
        list.items[w++] = c;
      }
    }
    list.items.resize(w);
    list.dirty = false;
  }
}

// Components added during a pass are visited from the next one: the count is taken first.
void World::RunFramePass(FramePhase phase) {
  auto& items = _frameLists[static_cast<int>(phase)].items;
  const std::size_t n = items.size();
  // Walked by index because a callback may register components and make the vector reallocate.
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (!c || !c->_started || !c->_enabledCalled || c->IsDestroyPending()) continue;
    switch (phase) {
      case FramePhase::Fixed: Guard([c] { c->FixedUpdate(); }, c); break;
      case FramePhase::Update: Guard([c] { c->Update(); }, c); break;
      case FramePhase::Late: Guard([c] { c->LateUpdate(); }, c); break;
    }
  }
}

// The slot is nulled and not erased, so a pass now walking the list keeps its positions. A second
// call finds -1 and does nothing to the list.
void World::LeaveFramePhase(Component* c, FramePhase phase) {
  const int p = static_cast<int>(phase);
  FrameList& list = _frameLists[p];
  const auto slot = static_cast<std::size_t>(c->_phaseIndex[p]);
  if (c->_phaseIndex[p] >= 0 && slot < list.items.size() && list.items[slot] == c) {
    list.items[slot] = nullptr;
    list.dirty = true;
  }
  c->_phaseIndex[p] = -1;
}

namespace {
void ForgetComponent(std::vector<Component*>& list, Component* c) {
  for (auto& p : list)
    if (p == c) p = nullptr;
}
}  // namespace

// Last call, token cancelled, out of every list; the memory goes with its owner.
void World::EndComponent(Component* c) {
  c->_destroyed = true;
  if (c->_awoken && c != c->_gameObject->_transform) Guard([c] { c->OnDestroyed(); }, c);
  if (c->_destroyCts) c->_destroyCts->Cancel();
  for (int p = 0; p < 3; ++p) LeaveFramePhase(c, static_cast<FramePhase>(p));
  if (c->_startQueued) ForgetComponent(_startQueue, c);
  if (c->_lifecyclePending) ForgetComponent(_batched, c);
  c->MarkDead();
}

void World::DestroyComponentNow(Component* c) {
  if (c->_destroyed) return;
  if (dynamic_cast<Transform*>(c)) {
    Debug::LogError("Can't destroy Transform component of '" + c->GetGameObject()->Name() +
                    "'. Destroy the game object instead.");
    return;
  }
  GameObject* go = c->_gameObject;
  CallOnDisable(c);
  EndComponent(c);
  auto& comps = go->_components;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == c) {
      // Moved out first, so the destructor runs after the vector has finished erasing.
      std::unique_ptr<Component> doomed = std::move(*it);
      comps.erase(it);
      break;
    }
}

void World::DestroyGameObjectNow(GameObject* root) {
  if (!root->IsAlive()) return;
  // Collect the tree, disable it, then end every component, children before parents.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // Parents are added before their children, so the reverse walks below meet children first. For
    // a root with children X and Y, where X has child Z, the order is root, Y, X, Z.
    tree.push_back(g);
    g->MarkDestroyPending();
    for (Transform* ch : g->_transform->Children()) stack.push_back(ch->GetGameObject());
  }
  // The whole tree gets OnDisable before any OnDestroyed, while its components all still exist.
  for (GameObject* g : tree)
    for (std::size_t i = 0; i < g->_components.size(); ++i) CallOnDisable(g->_components[i].get());
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* g = *it;
    for (std::size_t i = 0; i < g->_components.size(); ++i) {
      Component* c = g->_components[i].get();
      if (!c->_destroyed) EndComponent(c);
    }
  }
  // Unhook the root from its parent or scene; the rest go with it.
  if (Transform* p = root->_transform->_parent) {
    p->RemoveChild(root->_transform);
  } else if (root->_scene) {
    std::erase(root->_scene->_roots, root);
  }
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* g = *it;
    g->MarkDead();
    std::size_t slot = static_cast<std::size_t>(g->_worldIndex);
    // The slot is emptied and listed as free before the object's destructor runs.
    std::unique_ptr<GameObject> doomed = std::move(_objects[slot]);
    _freeSlots.push_back(static_cast<std::int32_t>(slot));
    ++_freeObjectSlots;
    doomed.reset();
  }
}

}  // namespace engine

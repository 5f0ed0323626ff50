#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tasks/scheduler.h"

namespace engine {

// Points of the frame where engine systems (input, physics, cameras, rendering) plug in.
enum class LoopHook : std::uint8_t {
  Input,           // start of the frame
  PrePhysics,      // each fixed step, after FixedUpdate callbacks, before the simulation
  Physics,         // each fixed step: the simulation and its contact events
  AfterPhysics,    // once, after the frame's fixed steps: drawn poses of interpolated bodies
  Update,          // after the components' Update, before Update-timed tasks resume (tweens)
  PostLateUpdate,  // after late update (cameras follow here)
  Render,
  EndOfFrame,
  Count
};

// The order of the engine's systems inside one frame point, stated once here: a lower value
// runs first, whichever system was made first. Hooks of game code and tests run after them.
enum class HookOrder : std::uint8_t {
  Input,       // Input: the devices are read for this frame
  UiEvents,    // Input: pointer events, on this frame's input
  Audio,       // Input: playback advances; Render: the frame's mix goes out
  Sdk,         // Input: the stand-in SDKs deliver their due callbacks
  Physics,     // Physics: the simulation; AfterPhysics: the drawn poses of interpolated bodies
  Tweens,      // Update
  Cameras,     // PostLateUpdate: every brain shows its camera
  UiDrawList,  // PostLateUpdate: the interface's draw list, after the cameras moved
  Render,      // Render: the frame is drawn; EndOfFrame: destroyed materials are freed
  Default,     // everything else
};

// One running game: the clock, the scheduler of tasks, the scenes and every object.
// Tests make a fresh world per test; the app makes one for the process.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // Runs one frame of the player loop with the given real delta:
  // input, fixed steps, update, late update, post-late update, render, end of frame, destroy.
  void Step(float unscaledDeltaTime);
  // Runs frames until the predicate holds or the frame limit is reached; true if it held.
  bool StepUntil(const std::function<bool()>& predicate, int maxFrames, float dt = 1.0f / 60.0f);
  void StepFrames(int frames, float dt = 1.0f / 60.0f);
  void StepSeconds(double seconds, float dt = 1.0f / 60.0f);

  [[nodiscard]] TimeState& GetTime() { return _time; }
  [[nodiscard]] Scheduler& GetScheduler() { return _scheduler; }
  [[nodiscard]] SceneManager& Scenes() { return *_scenes; }
  [[nodiscard]] std::mt19937& Random() { return _random; }
  void SetRandomSeed(std::uint32_t seed) { _random.seed(seed); }

  // Systems plug their per-frame work into the loop, in HookOrder and then in the order they
  // were added; the id removes it. A hook added while its frame point runs first runs the
  // next time that point comes.
  int AddHook(LoopHook hook, HookOrder order, std::function<void()> fn);
  int AddHook(LoopHook hook, std::function<void()> fn) { return AddHook(hook, HookOrder::Default, std::move(fn)); }
  void RemoveHook(int id);

  // Components created inside a batch get OnCreated and OnEnable when the outermost batch
  // ends, so a loaded tree is complete before its first callback.
  class LifecycleBatch {
   public:
    explicit LifecycleBatch(World& world);
    ~LifecycleBatch();
    LifecycleBatch(const LifecycleBatch&) = delete;
    LifecycleBatch& operator=(const LifecycleBatch&) = delete;

   private:
    World& _world;
  };

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& go : _objects) {
      if (!go || go->IsDestroyPending() || !go->GetScene()) continue;
      if (!includeInactive && !go->ActiveInHierarchy()) continue;
      for (const auto& c : go->Components()) {
        if (!includeInactive && !c->IsEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& go : _objects) {
      if (!go || go->IsDestroyPending() || !go->GetScene()) continue;
      if (!includeInactive && !go->ActiveInHierarchy()) continue;
      for (const auto& c : go->Components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      }
    }
    return out;
  }
  // The world's instance of a per-world system (input, physics, rendering, asset caches): the
  // one way to reach one. Made on first use (or by engine::StartEngine), from the world when T
  // takes a World&; destroyed with the world after its objects, newest first.
  template <class T>
  T& GetExtension() {
    if (T* found = FindExtension<T>()) return *found;
    std::unique_ptr<T> owned;
    if constexpr (std::is_constructible_v<T, World&>) owned = std::make_unique<T>(*this);
    else owned = std::make_unique<T>();
    T* raw = owned.get();
    _extensions.push_back({&ExtensionTag<T>, std::unique_ptr<void, void (*)(void*)>(
                                                 owned.release(), [](void* p) { delete static_cast<T*>(p); })});
    return *raw;
  }
  // The world's instance if it has been made, else none.
  template <class T>
  T* FindExtension() const {
    for (auto& e : _extensions)
      if (e.type == &ExtensionTag<T>) return static_cast<T*>(e.ptr.get());
    return nullptr;
  }

  [[nodiscard]] std::size_t ObjectCount() const { return _objects.size() - _freeObjectSlots; }
  // The frame passes, in the order a step runs them.
  enum class FramePhase { Fixed = 0, Update = 1, Late = 2 };
  // The components the pass visits (those that have not shown they do nothing in it).
  [[nodiscard]] std::size_t FrameComponentCount(FramePhase phase = FramePhase::Update) const {
    return _frameLists[static_cast<int>(phase)].items.size();
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  friend class Transform;

  GameObject* NewGameObject(std::string name, Scene* scene);
  void RegisterComponent(Component* c);
  void ActivateComponent(Component* c);
  void AwakeAndEnable(Component* c);
  void CallOnDisable(Component* c);
  void QueueDestroy(Object* o);
  void DestroyGameObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void EndComponent(Component* c);
  void RunStarts();
  void ProcessDestroyQueue();
  void RunHooks(LoopHook hook);
  void TickTasks(PlayerLoopTiming timing);
  void ClearAll();
  void LeaveFramePhase(Component* c, FramePhase phase);
  void RunFramePass(FramePhase phase);

  Scheduler _scheduler;
  TimeState _time;
  std::unique_ptr<SceneManager> _scenes;
  std::mt19937 _random{12345};

  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<std::int32_t> _freeSlots;
  std::size_t _freeObjectSlots = 0;
  // One list per pass; a component leaves a pass's list the first time it turns out to have
  // nothing to do there (see Component::Update).
  struct FrameList {
    std::vector<Component*> items;
    bool dirty = false;
  };
  FrameList _frameLists[3];
  std::vector<Component*> _startQueue;
  std::vector<Component*> _startWorking;
  std::vector<std::shared_ptr<detail::ObjectLife>> _destroyQueue;  // lives of the queued objects
  std::vector<Component*> _batched;
  int _batchDepth = 0;

  struct Hook {
    int id;
    HookOrder order;
    std::function<void()> fn;
    bool removed = false;  // removed while its list ran; dropped when the pass ends
  };
  void InsertHook(LoopHook hook, Hook h);
  std::vector<Hook> _hooks[static_cast<int>(LoopHook::Count)];
  std::vector<std::pair<LoopHook, Hook>> _addedWhileRunning;
  int _runningHook = -1;
  bool _removedWhileRunning = false;
  int _nextHookId = 1;
  template <class T>
  static inline const char ExtensionTag = 0;
  struct Extension {
    const void* type;
    std::unique_ptr<void, void (*)(void*)> ptr;
  };
  std::vector<Extension> _extensions;
  World* _previous = nullptr;
  bool _tearingDown = false;
};

}  // namespace engine

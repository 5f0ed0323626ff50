#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tasks/scheduler.h"

namespace engine {

// Points of the frame where engine systems (input, physics, cameras, rendering) plug in.
enum class LoopHook : std::uint8_t {
  Input,          // start of the frame
  PrePhysics,     // each fixed step, after FixedUpdate callbacks, before the simulation
  Physics,        // each fixed step: the simulation and its contact events
  AfterPhysics,   // once, after the frame's fixed steps: drawn poses of interpolated bodies
  Update,         // after the components' Update, before Update-timed tasks resume (tweens)
  PostLateUpdate, // after late update (cameras follow here)
  Render,
  EndOfFrame,
  Count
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

  // Systems plug their per-frame work into the loop; the id removes it.
  int AddHook(LoopHook hook, std::function<void()> fn);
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
  // A per-world service of an engine system (physics, asset caches): made on first use,
  // destroyed with the world after its objects, newest first.
  template <class T>
  T& GetExtension() {
    for (auto& e : _extensions)
      if (e.type == &ExtensionTag<T>) return *static_cast<T*>(e.ptr.get());
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    _extensions.push_back({&ExtensionTag<T>, std::unique_ptr<void, void (*)(void*)>(
                                                 owned.release(), [](void* p) { delete static_cast<T*>(p); })});
    return *raw;
  }
  template <class T>
  T* FindExtension() {
    for (auto& e : _extensions)
      if (e.type == &ExtensionTag<T>) return static_cast<T*>(e.ptr.get());
    return nullptr;
  }

  [[nodiscard]] std::size_t ObjectCount() const { return _objects.size() - _freeObjectSlots; }
  [[nodiscard]] std::size_t FrameComponentCount() const { return _frameComponents.size(); }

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

  Scheduler _scheduler;
  TimeState _time;
  std::unique_ptr<SceneManager> _scenes;
  std::mt19937 _random{12345};

  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<std::int32_t> _freeSlots;
  std::size_t _freeObjectSlots = 0;
  std::vector<Component*> _frameComponents;
  bool _frameComponentsDirty = false;
  std::vector<Component*> _startQueue;
  std::vector<Component*> _startWorking;
  std::vector<Object*> _destroyQueue;
  std::vector<Component*> _batched;
  int _batchDepth = 0;

  struct Hook {
    int id;
    std::function<void()> fn;
  };
  std::vector<Hook> _hooks[static_cast<int>(LoopHook::Count)];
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

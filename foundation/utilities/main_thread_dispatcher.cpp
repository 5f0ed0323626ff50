#include "foundation/utilities/main_thread_dispatcher.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace foundation::utilities {
namespace {

using Closure = std::function<void()>;

struct DispatcherState {
  std::atomic<std::thread::id> mainThread{};  // no thread until the dispatcher is made
  std::mutex mutex;
  std::vector<Closure> queue;                         // guarded by mutex
  std::vector<Closure> working;                       // main thread only: the pass being run
  engine::Ref<MainThreadDispatcher> runtimeInstance;  // main thread only
};

DispatcherState& State() {
  static DispatcherState state;
  return state;
}

// Set on the main thread while it runs a pass: what it posts then joins that pass.
thread_local std::vector<Closure>* t_pass = nullptr;

void Post(Closure closure) {
  if (t_pass) {
    t_pass->push_back(std::move(closure));
    return;
  }
  DispatcherState& s = State();
  std::lock_guard lock(s.mutex);
  s.queue.push_back(std::move(closure));
}

}  // namespace

void MainThreadDispatcher::InitForRuntime() {
  DispatcherState& s = State();
  if (s.runtimeInstance || !engine::Application::IsPlaying()) return;
  engine::GameObject* go = engine::GameObject::Create("MainThreadDispatcher");
  s.runtimeInstance = go->AddComponent<MainThreadDispatcher>();
  s.mainThread.store(std::this_thread::get_id());
  engine::World::Current().Scenes().DontDestroyOnLoad(go);
}

bool MainThreadDispatcher::AmIOnTheMainThreadNow() {
  const std::thread::id main = State().mainThread.load();
  return main != std::thread::id() && main == std::this_thread::get_id();
}

MainThreadDispatcher* MainThreadDispatcher::RuntimeInstance() { return State().runtimeInstance.Get(); }

void MainThreadDispatcher::EnqueueAction(Action action) {
  if (!action) return;
  if (AmIOnTheMainThreadNow()) {
    action();
    return;
  }
  Post(std::move(action));
}

void MainThreadDispatcher::EnqueueRoutine(Routine routine) {
  if (!routine) return;
  Post([routine = std::move(routine)] {
    if (!State().runtimeInstance) InitForRuntime();
    routine().Forget();  // its first step runs now; a later failure goes to the unobserved handler
  });
}

void MainThreadDispatcher::UpdateQueue() {
  DispatcherState& s = State();
  if (t_pass) return;  // already running a pass on this thread
  {
    std::lock_guard lock(s.mutex);
    if (s.queue.empty()) return;
    s.working.swap(s.queue);
  }
  t_pass = &s.working;
  struct EndPass {
    DispatcherState& s;
    ~EndPass() {
      t_pass = nullptr;
      s.working.clear();
    }
  } end{s};
  // By index: the pass grows while it runs.
  for (std::size_t i = 0; i < s.working.size(); ++i) {
    Closure job = std::move(s.working[i]);
    try {
      job();
    } catch (...) {
      engine::Debug::LogException(std::current_exception());
    }
  }
}

void MainThreadDispatcher::OnDestroyed() {
  engine::Component::OnDestroyed();
  DispatcherState& s = State();
  if (s.runtimeInstance.Get() == this) {
    // The world that owned it is ending: the next dispatcher names its own main thread.
    s.runtimeInstance.Reset();
    s.mainThread.store(std::thread::id());
  }
}

}  // namespace foundation::utilities

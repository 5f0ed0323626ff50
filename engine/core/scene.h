#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/tasks/awaiters.h"

namespace engine {

class GameObject;
class World;

enum class LoadSceneMode : std::uint8_t { Single = 0, Additive = 1 };

class Scene {
 public:
  [[nodiscard]] const std::string& Name() const { return _name; }
  [[nodiscard]] int Handle() const { return _handle; }
  [[nodiscard]] int BuildIndex() const { return _buildIndex; }
  [[nodiscard]] bool IsLoaded() const { return _loaded; }
  [[nodiscard]] bool IsPersistent() const { return _persistent; }
  [[nodiscard]] const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }
  [[nodiscard]] int RootCount() const { return static_cast<int>(_roots.size()); }

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;
  friend class World;
  std::string _name;
  std::vector<GameObject*> _roots;
  int _handle = 0;
  int _buildIndex = -1;
  bool _loaded = false;
  bool _persistent = false;
};

// Progress of a scene load or unload; awaitable.
class AsyncOperation {
 public:
  struct State {
    float progress = 0;
    bool done = false;
    bool allowSceneActivation = true;
    int priority = 0;
    Scene* scene = nullptr;
    bool failed = false;
    Event<> completed;
  };
  AsyncOperation() : _state(std::make_shared<State>()) {}
  explicit AsyncOperation(std::shared_ptr<State> s) : _state(std::move(s)) {}

  [[nodiscard]] float Progress() const { return _state->progress; }
  [[nodiscard]] bool IsDone() const { return _state->done; }
  [[nodiscard]] bool Failed() const { return _state->failed; }
  [[nodiscard]] bool AllowSceneActivation() const { return _state->allowSceneActivation; }
  void SetAllowSceneActivation(bool v) { _state->allowSceneActivation = v; }
  [[nodiscard]] int Priority() const { return _state->priority; }
  void SetPriority(int p) { _state->priority = p; }
  [[nodiscard]] Scene* GetScene() const { return _state->scene; }
  Event<>& Completed() { return _state->completed; }
  [[nodiscard]] const std::shared_ptr<State>& GetState() const { return _state; }

  auto operator co_await() const {
    auto s = _state;
    return WaitUntil([s] { return s->done; });
  }

 private:
  std::shared_ptr<State> _state;
};

// Builds a scene's objects when the scene is activated.
using SceneBuilder = std::function<void(Scene& scene)>;

// Single and additive loads of scenes registered by name; keeps the persistent scene of
// objects that live across loads.
class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  static SceneManager& Instance();

  // Registers a scene that can be loaded by name (built-in scenes, and scenes from content).
  void RegisterScene(const std::string& name, SceneBuilder builder, int buildIndex = -1);
  [[nodiscard]] bool HasScene(const std::string& name) const;

  // Loads synchronously: the scene is active and built when this returns.
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads over at least one frame; progress stops at 0.9 until activation is allowed.
  AsyncOperation LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  AsyncOperation UnloadSceneAsync(Scene* scene);
  AsyncOperation UnloadSceneAsync(const std::string& name);

  [[nodiscard]] Scene* GetActiveScene() const { return _active; }
  bool SetActiveScene(Scene* scene);
  [[nodiscard]] Scene* GetSceneByName(const std::string& name) const;
  [[nodiscard]] int SceneCount() const;  // loaded scenes, not counting the persistent one
  [[nodiscard]] Scene* GetSceneAt(int index) const;
  [[nodiscard]] std::vector<Scene*> LoadedScenes(bool includePersistent = false) const;
  [[nodiscard]] Scene* PersistentScene() const { return _persistent.get(); }

  // Moves a root object into the persistent scene.
  void DontDestroyOnLoad(GameObject* go);
  void MoveGameObjectToScene(GameObject* go, Scene* scene);

  Event<Scene*, LoadSceneMode> sceneLoaded;
  Event<Scene*> sceneUnloaded;
  Event<Scene*, Scene*> activeSceneChanged;

  // Advances pending loads and unloads; called by the world once a frame.
  void Tick();
  // The scene new objects go to: the scene being built, else the active scene.
  [[nodiscard]] Scene* BuildTarget() const { return _building ? _building : _active; }

 private:
  struct Registered {
    std::string name;
    SceneBuilder builder;
    int buildIndex;
  };
  struct Pending {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation::State> op;
    Scene* unloadTarget = nullptr;
    int framesWaited = 0;
  };
  Scene* CreateScene(const std::string& name, int buildIndex);
  Scene* Activate(const Registered& reg, LoadSceneMode mode);
  void Unload(Scene* scene);
  const Registered* FindRegistered(const std::string& name) const;

  World& _world;
  std::vector<Registered> _registered;
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::unique_ptr<Scene> _persistent;
  std::vector<Pending> _pending;
  Scene* _active = nullptr;
  Scene* _building = nullptr;
  int _nextHandle = 1;
};

}  // namespace engine

/*
 * Registers scene builders by name and turns them into loaded scenes, at once through LoadScene or
 * later through a queue that Tick advances. Both ways end in Activate, which for a single load
 * first unloads the other scenes, then creates the new one, runs its builder and raises the
 * events. Unloading empties a scene and clears its loaded flag but leaves the Scene object in
 * _scenes, so event handlers can still read it; lookups and counts therefore test that flag.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// The persistent scene is kept out of _scenes, so SceneCount, GetSceneAt and single loads pass it
// by. Its handle of -1 cannot clash with the others, which count up from 1.
SceneManager::SceneManager(World& world) : _world(world) {
  _persistent = std::make_unique<Scene>();
  _persistent->_name = "DontDestroyOnLoad";
  _persistent->_handle = -1;
  _persistent->_loaded = true;
  _persistent->_persistent = true;
  // The world starts in an empty scene, as a freshly started player does.
  _active = CreateScene("", -1);
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() { return World::Current().Scenes(); }

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder, int buildIndex) {
  for (auto& r : _registered)
    if (r.name == name) {
      // Registering a known name replaces its entry in place, which keeps names unique.
      r.builder = std::move(builder);
      r.buildIndex = buildIndex;
      return;
    }
  _registered.push_back({name, std::move(builder), buildIndex});
}

bool SceneManager::HasScene(const std::string& name) const { return FindRegistered(name) != nullptr; }

// The result points into _registered and is good only until a registration moves the vector's
// elements.
const SceneManager::Registered* SceneManager::FindRegistered(const std::string& name) const {
  for (auto& r : _registered)
    if (r.name == name) return &r;
  return nullptr;
}

Scene* SceneManager::CreateScene(const std::string& name, int buildIndex) {
  auto s = std::make_unique<Scene>();
  s->_name = name;
  s->_handle = _nextHandle++;
  s->_buildIndex = buildIndex;
  s->_loaded = true;
  Scene* raw = s.get();
  _scenes.push_back(std::move(s));
  return raw;
}

Scene* SceneManager::Activate(const Registered& reg, LoadSceneMode mode) {
  Scene* old = _active;
  if (mode == LoadSceneMode::Single) {
    _active = nullptr;  // no active-scene events for scenes about to go
    // LoadedScenes returns its own list, so sceneUnloaded handlers that create scenes do not
    // disturb this loop.
    for (Scene* s : LoadedScenes(false)) Unload(s);
  }
  Scene* scene = CreateScene(reg.name, reg.buildIndex);
  // Saved and put back so that a builder which loads another scene gets its own scene back as the
  // build target afterwards.
  Scene* previousBuilding = _building;
  _building = scene;
  {
    World::LifecycleBatch batch(_world);
    try {
      // A std::exception from the builder is logged; the scene stays loaded with what was built so
      // far, and the events below still go out.
      if (reg.builder) reg.builder(*scene);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
  _building = previousBuilding;
  // An additive load becomes active only when no scene is.
  if (mode == LoadSceneMode::Single || !_active) {
    _active = scene;
    activeSceneChanged.Invoke(old, scene);
  }
  sceneLoaded.Invoke(scene, mode);
  return scene;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  const Registered* reg = FindRegistered(name);
  if (!reg) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return nullptr;
  }
  // The builder may register scenes and so move the vector's elements, which would leave reg
  // dangling; the copy outlives that.
  Registered copy = *reg;
  return Activate(copy, mode);
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  AsyncOperation op;
  if (!FindRegistered(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    op.GetState()->failed = true;
    op.GetState()->done = true;
    return op;
  }
  // The queue shares the operation's state with the caller, so a priority or activation flag
  // changed later still takes effect.
  _pending.push_back({name, mode, op.GetState(), nullptr, 0});
  return op;
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene* scene) {
  AsyncOperation op;
  if (!scene || !scene->_loaded || scene->_persistent) {
    Debug::LogError("Scene to unload is invalid");
    op.GetState()->failed = true;
    op.GetState()->done = true;
    return op;
  }
  _pending.push_back({scene->_name, LoadSceneMode::Additive, op.GetState(), scene, 0});
  return op;
}

AsyncOperation SceneManager::UnloadSceneAsync(const std::string& name) {
  return UnloadSceneAsync(GetSceneByName(name));
}

void SceneManager::Tick() {
  // One operation at a time, highest priority first, as loads queue in the player.
  if (_pending.empty()) return;
  auto it = std::max_element(_pending.begin(), _pending.end(),
                             [](const Pending& a, const Pending& b) { return a.op->priority < b.op->priority; });
  // Keep submission order among equal priorities.
  for (auto p = _pending.begin(); p != _pending.end(); ++p)
    if (p->op->priority == it->op->priority) {
      it = p;
      break;
    }
  Pending& p = *it;
  // Only the chosen operation counts a frame. A load queued with the defaults shows 0.5 after its
  // first turn and is activated on its second.
  p.framesWaited++;
  if (p.unloadTarget) {
    Scene* target = p.unloadTarget;
    auto op = p.op;
    _pending.erase(it);
    // A single load may have unloaded the target while this waited; the operation then completes
    // without failing.
    if (target->_loaded) {
      if (SceneCount() <= 1) {
        Debug::LogError("Unloading the last loaded scene " + target->_name + ", is not supported.");
        op->failed = true;
      } else {
        Unload(target);
      }
    }
    op->progress = 1.0f;
    op->done = true;
    op->completed.Invoke();
    return;
  }
  if (p.framesWaited == 1) {
    p.op->progress = 0.5f;
    return;
  }
  p.op->progress = 0.9f;
  // A load held here stays queued and, while it is the one chosen, keeps the others waiting.
  if (!p.op->allowSceneActivation) return;
  const Registered* reg = FindRegistered(p.name);
  // Erasing ends the life of p, so what is needed later is copied out first.
  auto op = p.op;
  LoadSceneMode mode = p.mode;
  _pending.erase(it);
  if (!reg) {
    op->failed = true;
  } else {
    Registered copy = *reg;
    op->scene = Activate(copy, mode);
  }
  op->progress = 1.0f;
  op->done = true;
  op->completed.Invoke();
}

void SceneManager::Unload(Scene* scene) {
  if (!scene->_loaded) return;
  // Destroying objects can run code that changes _roots, so the loop walks a copy.
  auto roots = scene->_roots;
  for (GameObject* go : roots)
    if (go->IsAlive()) _world.DestroyGameObjectNow(go);
  scene->_roots.clear();
  scene->_loaded = false;
  sceneUnloaded.Invoke(scene);
  // A single load clears _active beforehand and skips this. Otherwise the oldest scene still
  // loaded takes over, or none.
  if (_active == scene) {
    Scene* next = nullptr;
    for (auto& s : _scenes)
      if (s->_loaded) {
        next = s.get();
        break;
      }
    _active = next;
    if (next) activeSceneChanged.Invoke(scene, next);
  }
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->_loaded || scene->_persistent) {
    Debug::LogError("SceneManager.SetActiveScene failed; scene is not loaded");
    return false;
  }
  if (scene == _active) return true;
  Scene* old = _active;
  _active = scene;
  activeSceneChanged.Invoke(old, scene);
  return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : _scenes)
    if (s->_loaded && s->_name == name) return s.get();
  if (name == _persistent->_name) return _persistent.get();
  return nullptr;
}

int SceneManager::SceneCount() const {
  int n = 0;
  for (auto& s : _scenes) n += s->_loaded;
  return n;
}

Scene* SceneManager::GetSceneAt(int index) const {
  int n = 0;
  // The index advances only on loaded scenes: with the second of three unloaded, index 1 gives the
  // third.
  for (auto& s : _scenes)
    if (s->_loaded && n++ == index) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes(bool includePersistent) const {
  std::vector<Scene*> out;
  for (auto& s : _scenes)
    if (s->_loaded) out.push_back(s.get());
  if (includePersistent) out.push_back(_persistent.get());
  return out;
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene* scene) {
  if (!go || !scene || !scene->_loaded) return;
  if (go->GetTransform()->Parent()) {
    Debug::LogError("Gameobject is not a root in a scene");
    return;
  }
  // Without this check a repeated move would shift the object to the end of the root list.
  if (go->_scene == scene) return;
  if (go->_scene) std::erase(go->_scene->_roots, go);
  go->_scene = scene;
  scene->_roots.push_back(go);
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->GetTransform()->Parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  MoveGameObjectToScene(go, _persistent.get());
}

}  // namespace engine

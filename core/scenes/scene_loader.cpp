/*
 * Loads one main scene and sub-scenes on top of it, and records both in state that belongs to the
 * current world. Main scenes are registered by name and loaded by that same name; sub-scenes are
 * found by the runtime key of their asset reference. The loads and unloads are coroutines, so
 * other calls may change the list of sub-scenes while one waits, and the code looks entries up
 * again afterwards. A stored scene pointer counts only while IsLive confirms it with the handle
 * saved beside it.
 */
#include "core/scenes/scene_loader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>

#include "core/level/game_map_data.h"
#include "core/level/level_data.h"
#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialization/content_file.h"
#include "engine/tasks/awaiters.h"
#include "foundation/loader/addressable_loader.h"

namespace core::scenes {

namespace {

struct LoaderState {
  MainSceneType currentMainScene = MainSceneType::Starter;
  // Not owned, and may outlive its scene. Read it through MainScene(), which checks it against
  // mainSceneHandle.
  engine::Scene* mainScene = nullptr;
  int mainSceneHandle = -1;
  bool isMainSceneLoading = false;
  std::vector<std::shared_ptr<SceneLoadRequest>> loadedSubScenes;
  // One mark per load in flight, so that the first of two overlapping loads of one reference to
  // end does not clear the other's.
  std::map<const engine::assets::AssetReference*, int> loadingSubScenes;
  engine::Event<MainSceneType> onMainSceneLoaded;
  engine::Event<const SceneLoadRequest&> onSubSceneLoaded;
  engine::Event<AdditiveSceneType> onSubSceneUnloaded;
};

LoaderState& State() { return engine::World::Current().GetExtension<LoaderState>(); }

bool IsLive(engine::Scene* scene, int handle) {
  if (!scene) return false;
  // The pointer is compared with the loaded scenes and not followed, so a stale one does no harm.
  // The handle tells apart a new scene at a reused address: a pointer saved with handle 4 does not
  // match a scene there with handle 9.
  for (engine::Scene* s : engine::SceneManager::Instance().LoadedScenes())
    if (s == scene && s->Handle() == handle) return s->IsLoaded();
  return false;
}

void Activate(engine::Scene* scene) {
  auto& scenes = engine::SceneManager::Instance();
  // No light probes in this engine: activation is all a rebuild would follow.
  if (scenes.GetActiveScene() != scene) scenes.SetActiveScene(scene);
}

void Report(const ProgressSink& progress, float value) {
  if (progress) progress(value);
}

}  // namespace

bool SceneLoadRequest::HasValidScene() const { return IsLive(scene, sceneHandle); }

std::string_view MainSceneName(MainSceneType type) {
  switch (type) {
    case MainSceneType::Starter: return "Starter";
    case MainSceneType::Game: return "Game";
    case MainSceneType::TestSuite: return "TestSuite";
  }
  return "";
}

std::string_view AdditiveSceneTypeName(AdditiveSceneType type) {
  switch (type) {
    case AdditiveSceneType::GarageScene: return "GarageScene";
    case AdditiveSceneType::MapScene: return "MapScene";
  }
  return "";
}

// The first entry of a type wins. The result points into the holder's own list, so it lasts only
// as long as that list is unchanged.
const engine::assets::AssetReference* AdditiveSceneReferencesHolder::Find(AdditiveSceneType type) const {
  for (const auto& e : _loadableAdditiveScenes)
    if (e.sceneType == type) return &e.scene;
  return nullptr;
}

// The asset is looked up once per world and then kept in the extension. If it is missing or of
// another type, the empty holder is returned but not remembered as loaded, so the next call tries
// again. Find on the empty holder gives null, which LoadSubScene logs.
AdditiveSceneReferencesHolder& AdditiveSceneReferencesHolder::Instance() {
  struct Holder {
    engine::Ref<engine::Object> loaded;
    AdditiveSceneReferencesHolder empty;
  };
  auto& h = engine::World::Current().GetExtension<Holder>();
  if (auto* found = dynamic_cast<AdditiveSceneReferencesHolder*>(h.loaded.Get())) return *found;
  if (auto* res = engine::assets::Resources::TryLoad("AdditiveSceneReferencesHolder")) {
    if (auto* holder = dynamic_cast<AdditiveSceneReferencesHolder*>(res)) {
      h.loaded = holder;
      return *holder;
    }
  }
  return h.empty;
}

MainSceneType SceneLoader::CurrentMainScene() { return State().currentMainScene; }
void SceneLoader::SetCurrentMainScene(MainSceneType type) { State().currentMainScene = type; }
engine::Scene* SceneLoader::MainScene() {
  auto& s = State();
  // Null once the recorded scene has been unloaded or replaced, even though the state still holds
  // its pointer.
  return IsLive(s.mainScene, s.mainSceneHandle) ? s.mainScene : nullptr;
}
bool SceneLoader::IsMainSceneLoading() { return State().isMainSceneLoading; }
bool SceneLoader::IsLoading() {
  auto& s = State();
  // This relies on marks being erased when their count reaches zero; an entry left at 0 would read
  // as a load still running.
  return s.isMainSceneLoading || !s.loadingSubScenes.empty();
}
const std::vector<std::shared_ptr<SceneLoadRequest>>& SceneLoader::LoadedSubScenes() { return State().loadedSubScenes; }
// The key is the address of the reference, not its runtime key, so ask with the same object that
// was passed to LoadSubScene. A reference with no load in flight gives 0.
int SceneLoader::LoadingCount(const engine::assets::AssetReference* reference) {
  auto& m = State().loadingSubScenes;
  auto it = m.find(reference);
  return it == m.end() ? 0 : it->second;
}
engine::Event<MainSceneType>& SceneLoader::OnMainSceneLoaded() { return State().onMainSceneLoaded; }
engine::Event<const SceneLoadRequest&>& SceneLoader::OnSubSceneLoaded() { return State().onSubSceneLoaded; }
engine::Event<AdditiveSceneType>& SceneLoader::OnSubSceneUnloaded() { return State().onSubSceneUnloaded; }

// A failed load throws, unlike a failed sub-scene load, which logs and returns null. The recorded
// main scene and its type change only after the load has succeeded.
engine::Task<> SceneLoader::LoadMainScene(MainSceneType type, ProgressSink progress) {
  State().isMainSceneLoading = true;
  // Clears the flag on each way out, also when the load throws or the coroutine is destroyed while
  // it waits. FindExtension and the null check cover a world whose loader state is already gone.
  struct ClearFlag {
    ~ClearFlag() {
      if (auto* s = engine::World::Current().FindExtension<LoaderState>()) s->isMainSceneLoading = false;
    }
  } clear;
  Report(progress, 0);
  const std::string name(MainSceneName(type));
  engine::AsyncOperation load = engine::SceneManager::Instance().LoadSceneAsync(name, engine::LoadSceneMode::Single);
  while (!load.IsDone()) {
    Report(progress, load.Progress());
    co_await engine::NextFrame();
  }
  if (load.Failed() || !load.GetScene()) throw engine::InvalidOperationError("Main scene not loaded: " + name);
  auto& s = State();
  // Cleared here as well as in the destructor, because the destructor runs after the event below
  // and listeners would otherwise still see a load in progress.
  s.isMainSceneLoading = false;
  Report(progress, 1);
  s.mainScene = load.GetScene();
  s.mainSceneHandle = s.mainScene->Handle();
  s.currentMainScene = type;
  // A single-mode load replaced every sub-scene: their entries would only hold dead scenes.
  std::erase_if(s.loadedSubScenes, [](const auto& e) { return !e->HasValidScene(); });
  s.onMainSceneLoaded.Invoke(type);
}

engine::Task<std::shared_ptr<SceneLoadRequest>> SceneLoader::LoadSubScene(AdditiveSceneType type, bool setAsActive,
                                                                          ProgressSink progress) {
  const engine::assets::AssetReference* reference = AdditiveSceneReferencesHolder::Instance().Find(type);
  if (!reference) {
    engine::Debug::LogError("loadableAdditiveScenes does not contains this scene type: " +
                            std::string(AdditiveSceneTypeName(type)));
    co_return nullptr;
  }
  co_return co_await LoadSubScene(reference, type, setAsActive, std::move(progress));
}

// Gives back the listed scene if it is still live, without loading or raising the event again.
// Otherwise it loads the scene, lists it, activates it if asked and raises the event. The
// reference is read again after the wait, so the caller must keep it alive until the task ends.
engine::Task<std::shared_ptr<SceneLoadRequest>> SceneLoader::LoadSubScene(
    const engine::assets::AssetReference* reference, AdditiveSceneType type, bool setAsActive, ProgressSink progress) {
  if (!reference || !reference->RuntimeKeyIsValid()) {
    engine::Debug::LogError("LoadSubScene has null or invalid asset reference");
    co_return nullptr;
  }
  {
    std::shared_ptr<SceneLoadRequest> existing;
    int index = 0;
    if (TryFindLoadedSubScene(reference, existing, index)) {
      if (existing->HasValidScene()) {
        if (setAsActive) Activate(existing->scene);
        co_return existing;
      }
      auto& list = State().loadedSubScenes;
      // The entry's scene is dead. It is removed before loading so that the reference is not
      // listed twice; the index still holds because nothing has waited since the lookup.
      list.erase(list.begin() + index);
    }
  }
  Report(progress, 0);
  // Two overlapping loads of one reference take the count to 2; the first to end brings it to 1,
  // and the second erases the entry.
  ++State().loadingSubScenes[reference];
  struct Unmark {
    const engine::assets::AssetReference* ref;
    ~Unmark() {
      auto* s = engine::World::Current().FindExtension<LoaderState>();
      if (!s) return;
      auto it = s->loadingSubScenes.find(ref);
      if (it != s->loadingSubScenes.end() && --it->second <= 0) s->loadingSubScenes.erase(it);
    }
  };
  engine::assets::SceneInstance instance;
  {
    // This scope ends the mark as soon as the wait is over, also when it throws, so this load no
    // longer counts by the time listeners hear of the scene.
    Unmark unmark{reference};
    instance = co_await foundation::loader::AddressableLoader::LoadSceneAsync(
        reference, engine::LoadSceneMode::Additive, true, progress, 100);
  }
  Report(progress, 1);
  // Two overlapping loads of one reference get one scene: the later one hands out the entry
  // the first made instead of listing the scene twice.
  {
    std::shared_ptr<SceneLoadRequest> existing;
    int index = 0;
    if (TryFindLoadedSubScene(reference, existing, index) && existing->HasValidScene()) {
      if (setAsActive) Activate(existing->scene);
      co_return existing;
    }
  }
  engine::Scene* scene = instance.IsValid() ? instance.GetScene() : nullptr;
  if (!scene || !scene->IsLoaded()) {
    Report(progress, 1);
    engine::Debug::LogError("Scene not loaded: " + reference->ToString());
    co_return nullptr;
  }
  auto entry = std::make_shared<SceneLoadRequest>();
  entry->scene = scene;
  entry->sceneHandle = scene->Handle();
  entry->loadedInstance = instance;
  // A copy, so that the entry can later be matched and unloaded without the caller's reference.
  entry->sceneReference = *reference;
  entry->sceneType = type;
  // Listed before activation and the event, so a listener that asks for this sub-scene already
  // finds it.
  State().loadedSubScenes.push_back(entry);
  if (setAsActive) Activate(scene);
  State().onSubSceneLoaded.Invoke(*entry);
  co_return entry;
}

// Loads the level's scene as the active one, then the map's base scene, if it has one, without
// activating it. If the base fails to load, baseSceneRequest stays empty and the level's entry is
// still returned. levelData and its map are read after the first wait, so they must live until the
// task ends.
engine::Task<std::shared_ptr<SceneLoadRequest>> SceneLoader::LoadLevelMapScene(const level::LevelData* levelData,
                                                                               ProgressSink progress) {
  if (!levelData) {
    engine::Debug::LogError("levelData is null");
    co_return nullptr;
  }
  if (!levelData->map) {
    engine::Debug::LogError("levelData.map is null");
    co_return nullptr;
  }
  if (!levelData->levelScene.RuntimeKeyIsValid()) {
    engine::Debug::LogError("levelData.levelScene is invalid");
    co_return nullptr;
  }
  const bool hasBase = levelData->map->HasBaseSceneToLoad();
  auto entry = co_await LoadSubScene(&levelData->levelScene, AdditiveSceneType::MapScene, true, progress);
  if (!entry) co_return nullptr;
  if (entry->HasValidScene() && hasBase)
    entry->baseSceneRequest =
        co_await LoadSubScene(&levelData->map->baseScene, AdditiveSceneType::MapScene, false, progress);
  co_return entry;
}

engine::Task<bool> SceneLoader::UnloadSubSceneAsync(const engine::assets::AssetReference* reference,
                                                    AdditiveSceneType) {
  if (!reference || !reference->RuntimeKeyIsValid()) {
    engine::Debug::LogError("UnloadSubScene:: Scene not loaded");
    co_return false;
  }
  std::shared_ptr<SceneLoadRequest> entry;
  int index = 0;
  if (!TryFindLoadedSubScene(reference, entry, index)) {
    engine::Debug::LogError("UnloadSubScene:: Scene not loaded: " + reference->ToString());
    co_return false;
  }
  // The main scene takes over before the unload starts, so that the active scene is not the one
  // being removed.
  if (entry->HasValidScene() && engine::SceneManager::Instance().GetActiveScene() == entry->scene) ActivateMainScene();
  co_await foundation::loader::AddressableLoader::UnloadSceneAsync(reference);
  auto& list = State().loadedSubScenes;
  // Searched by entry and not by the index found earlier, since the list may have shifted during
  // the wait.
  auto it = std::find(list.begin(), list.end(), entry);
  if (it != list.end()) list.erase(it);
  // The type comes from the entry; the type argument of this overload is not used.
  State().onSubSceneUnloaded.Invoke(entry->sceneType);
  co_return true;
}

// Unloads the sub-scenes of one type one by one and starts the search afresh each time, because
// the list may change during a wait. Each pass takes its entry off the list, by the unload or by
// the drop below, so a failing scene cannot be retried forever. With two map scenes of which one
// fails, both leave the list and the result is false. With none of the type, it is true.
engine::Task<bool> SceneLoader::UnloadSubSceneAsync(AdditiveSceneType type) {
  bool allUnloaded = true;
  for (;;) {
    auto& list = State().loadedSubScenes;
    auto it = std::find_if(list.begin(), list.end(), [type](const auto& e) { return e->sceneType == type; });
    if (it == list.end()) break;
    // This shared copy keeps the entry alive through the wait; the unload works with a pointer to
    // the reference inside it.
    std::shared_ptr<SceneLoadRequest> entry = *it;
    bool unloaded = false;
    try {
      unloaded = co_await UnloadSubSceneAsync(&entry->sceneReference, type);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("UnloadSubScene:: unload failed: ") + e.what());
    }
    if (!unloaded) {
      // Dropped so that unloading by type ends, but the caller hears that it failed.
      allUnloaded = false;
      auto& again = State().loadedSubScenes;
      auto found = std::find(again.begin(), again.end(), entry);
      if (found != again.end()) again.erase(found);
    }
  }
  co_return allUnloaded;
}

engine::Task<> SceneLoader::UnloadAllSubScenesAsync() {
  // A copy of the list, so that changes made during the waits do not disturb the loop and the
  // entries stay alive while their references are in use.
  auto entries = State().loadedSubScenes;
  engine::Scene* active = engine::SceneManager::Instance().GetActiveScene();
  for (const auto& e : entries) {
    if (e->HasValidScene() && e->scene == active) {
      ActivateMainScene();
      // Read again because ActivateMainScene changes nothing when there is no live main scene.
      active = engine::SceneManager::Instance().GetActiveScene();
    }
    if (e->sceneReference.RuntimeKeyIsValid()) {
      co_await foundation::loader::AddressableLoader::UnloadSceneAsync(&e->sceneReference);
      State().onSubSceneUnloaded.Invoke(e->sceneType);
    }
  }
  State().loadedSubScenes.clear();
}

bool SceneLoader::IsSubSceneLoaded(AdditiveSceneType type) {
  for (const auto& e : State().loadedSubScenes)
    if (e->sceneType == type && e->HasValidScene()) return true;
  return false;
}

void SceneLoader::ActivateMainScene() {
  if (engine::Scene* main = MainScene()) Activate(main);
}

// With several sub-scenes of one type, the one listed first among the live ones is activated.
void SceneLoader::ActivateSubScene(AdditiveSceneType type) {
  for (const auto& e : State().loadedSubScenes) {
    if (e->sceneType == type && e->HasValidScene()) {
      Activate(e->scene);
      return;
    }
  }
  engine::Debug::LogError("Scene not loaded for this type: " + std::string(AdditiveSceneTypeName(type)));
}

// Takes the active scene as the main one without loading anything. A name that matches no main
// scene is logged and counted as Starter, while the scene itself is still recorded, so MainScene()
// returns it.
void SceneLoader::DetectCurrentMainScene() {
  engine::Scene* active = engine::SceneManager::Instance().GetActiveScene();
  const std::string name = active ? active->Name() : std::string();
  MainSceneType type = MainSceneType::Starter;
  bool found = false;
  for (MainSceneType t : {MainSceneType::Starter, MainSceneType::Game, MainSceneType::TestSuite}) {
    if (MainSceneName(t) == name) {
      type = t;
      found = true;
      break;
    }
  }
  if (!found) engine::Debug::LogError("Current scene is not defined to MainScenes dictionary: " + name);
  auto& s = State();
  s.mainScene = active;
  s.mainSceneHandle = active ? active->Handle() : -1;
  s.currentMainScene = type;
}

// Matches by runtime key, so two reference objects for the same asset find the same entry. The
// entry found may hold a dead scene, which callers check with HasValidScene. On failure the index
// is 0, also a real position, so go by the return value.
bool SceneLoader::TryFindLoadedSubScene(const engine::assets::AssetReference* reference,
                                        std::shared_ptr<SceneLoadRequest>& entry, int& index) {
  const auto& list = State().loadedSubScenes;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (reference && list[i]->sceneReference.RuntimeKey() == reference->RuntimeKey()) {
      entry = list[i];
      index = static_cast<int>(i);
      return true;
    }
  }
  entry.reset();
  index = 0;
  return false;
}

std::string SceneLoader::LoadedScenesText() {
  std::string text(MainSceneName(CurrentMainScene()));
  for (const auto& e : State().loadedSubScenes) {
    if (!e->HasValidScene()) continue;
    // Each name gets an underscore on both sides, so Game with sub-scenes A and B reads
    // "Game_A__B_".
    text += "_";
    text += e->scene->Name();
    text += "_";
  }
  return text;
}

// Reads and checks the scene files of Starter and Game and registers a builder for each; TestSuite
// is not registered here. A file that fails is logged and skipped, and the other is still
// registered.
void SceneLoader::RegisterMainScenesFromContent() {
  auto& scenes = engine::SceneManager::Instance();
  int buildIndex = 0;
  for (MainSceneType t : {MainSceneType::Starter, MainSceneType::Game}) {
    const std::string name(MainSceneName(t));
    const std::string path = engine::Application::ContentPath() + "/scenes/" + name + ".json";
    engine::serialization::Json json;
    std::string error;
    if (!engine::serialization::ReadJsonFile(path, json, &error) || !engine::assets::ValidateSceneFile(json, &error)) {
      engine::Debug::LogError("Main scene " + name + " could not be read: " + error);
      // The index moves on even for a failed file, so Game keeps build index 1 when Starter cannot
      // be read.
      ++buildIndex;
      continue;
    }
    // Shared with the builder below, which keeps the parsed file in memory for as long as it is
    // registered, so a repeated load does not read the disk again. The roots it collects are
    // pointers into this tree.
    auto tree = std::make_shared<const engine::serialization::Json>(std::move(json));
    scenes.RegisterScene(
        name,
        [tree](engine::Scene&) {
          std::vector<const engine::serialization::Json*> roots;
          if (auto it = tree->find("objects"); it != tree->end())
            for (const auto& o : *it) roots.push_back(&o);
          engine::assets::BuildObjectTrees(roots);
        },
        buildIndex++);
  }
}

}  // namespace core::scenes

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/addressables.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/data_asset.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"

namespace core::level {
class LevelData;
}

namespace core::scenes {

enum class MainSceneType : std::int32_t { Starter = 0, Game = 1, TestSuite = 1000 };
enum class AdditiveSceneType : std::int32_t { GarageScene = 0, MapScene = 100 };

[[nodiscard]] std::string_view MainSceneName(MainSceneType type);
[[nodiscard]] std::string_view AdditiveSceneTypeName(AdditiveSceneType type);

using ProgressSink = std::function<void(float)>;

// One loaded sub-scene. Matched to a reference by its address: the level data that named it
// may have been loaded again since (a new object with the same reference), or be gone.
struct SceneLoadRequest {
  engine::Scene* scene = nullptr;
  int sceneHandle = -1;  // tells a live scene from a later one at the same address
  AdditiveSceneType sceneType = AdditiveSceneType::GarageScene;
  engine::assets::SceneInstance loadedInstance;
  engine::assets::AssetReference sceneReference;  // a copy: it holds no load
  std::shared_ptr<SceneLoadRequest> baseSceneRequest;

  // The scene is still loaded.
  [[nodiscard]] bool HasValidScene() const;
};

// The sub-scenes the game loads by type (the garage). The built-in resource
// "AdditiveSceneReferencesHolder".
class AdditiveSceneReferencesHolder : public engine::assets::DataAsset {
 public:
  struct Entry {
    AdditiveSceneType sceneType = AdditiveSceneType::GarageScene;
    engine::assets::AssetReference scene;
    template <class V>
    void VisitFields(V& v) {
      v("sceneType", sceneType);
      v("scene", scene);
    }
  };
  std::vector<Entry> _loadableAdditiveScenes;

  // The reference of a type, or null.
  [[nodiscard]] const engine::assets::AssetReference* Find(AdditiveSceneType type) const;
  // The loaded resource, or an empty holder when it is missing.
  static AdditiveSceneReferencesHolder& Instance();

  template <class V>
  void VisitFields(V& v) {
    v("_loadableAdditiveScenes", _loadableAdditiveScenes);
  }
};

// How the game changes scenes: one main scene loaded by name, sub-scenes added by address on
// top of it. State lives with the world (one loader per world). Main thread only.
class SceneLoader {
 public:
  SceneLoader() = delete;

  [[nodiscard]] static MainSceneType CurrentMainScene();
  static void SetCurrentMainScene(MainSceneType type);
  [[nodiscard]] static engine::Scene* MainScene();
  [[nodiscard]] static bool IsMainSceneLoading();
  [[nodiscard]] static bool IsLoading();
  [[nodiscard]] static const std::vector<std::shared_ptr<SceneLoadRequest>>& LoadedSubScenes();
  // How many loads of a reference are in flight (each load keeps its own mark).
  [[nodiscard]] static int LoadingCount(const engine::assets::AssetReference* reference);

  static engine::Event<MainSceneType>& OnMainSceneLoaded();
  static engine::Event<const SceneLoadRequest&>& OnSubSceneLoaded();
  static engine::Event<AdditiveSceneType>& OnSubSceneUnloaded();

  static engine::Task<> LoadMainScene(MainSceneType type, ProgressSink progress = {});
  static engine::Task<std::shared_ptr<SceneLoadRequest>> LoadLevelMapScene(const level::LevelData* levelData,
                                                                           ProgressSink progress = {});
  static engine::Task<std::shared_ptr<SceneLoadRequest>> LoadSubScene(AdditiveSceneType type, bool setAsActive,
                                                                      ProgressSink progress = {});
  static engine::Task<std::shared_ptr<SceneLoadRequest>> LoadSubScene(const engine::assets::AssetReference* reference,
                                                                      AdditiveSceneType type, bool setAsActive,
                                                                      ProgressSink progress = {});
  static engine::Task<bool> UnloadSubSceneAsync(AdditiveSceneType type);
  static engine::Task<bool> UnloadSubSceneAsync(const engine::assets::AssetReference* reference,
                                                AdditiveSceneType type = AdditiveSceneType::MapScene);
  static engine::Task<> UnloadAllSubScenesAsync();
  [[nodiscard]] static bool IsSubSceneLoaded(AdditiveSceneType type);
  static void ActivateMainScene();
  static void ActivateSubScene(AdditiveSceneType type);
  static void DetectCurrentMainScene();
  static bool TryFindLoadedSubScene(const engine::assets::AssetReference* reference,
                                    std::shared_ptr<SceneLoadRequest>& entry, int& index);

  // The name of the current main scene followed by "_" + name + "_" of every loaded sub-scene.
  [[nodiscard]] static std::string LoadedScenesText();
  // Registers the main scenes of the content folder ("Scenes/<name>") as built-in scenes.
  static void RegisterMainScenesFromContent();
};

}  // namespace core::scenes

ENGINE_TYPE_NAME(core::scenes::AdditiveSceneReferencesHolder, "Core.Scenes.AdditiveSceneReferencesHolder");

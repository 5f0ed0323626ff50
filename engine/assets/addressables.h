#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/catalog.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/tasks/task.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::assets {

enum class AsyncOperationStatus : std::uint8_t { None = 0, Succeeded = 1, Failed = 2 };
enum class UnloadSceneOptions : std::uint8_t { None = 0, UnloadAllEmbeddedSceneObjects = 1 };

// A scene loaded from content; empty when the load failed.
class SceneInstance {
 public:
  SceneInstance() = default;
  explicit SceneInstance(std::shared_ptr<AsyncOperation::State> load) : _load(std::move(load)) {}

  // True for the result of a load (also before a scene loaded without activation is activated).
  [[nodiscard]] bool IsValid() const { return static_cast<bool>(_load); }
  // The scene; null while it waits for activation.
  [[nodiscard]] Scene* GetScene() const { return _load ? _load->scene : nullptr; }
  // Lets a scene loaded without activation activate; awaitable.
  AsyncOperation ActivateAsync() const;
  bool operator==(const SceneInstance& o) const { return _load == o._load; }

 private:
  std::shared_ptr<AsyncOperation::State> _load;
};

namespace detail {
struct AssetOperation;
}

// One load of the asset system, shared by every request for the same content. Valid until the
// last reference to the load is released; done once the file was read (or failed to be).
// Awaiting a handle resumes once the load is done.
class AsyncOperationHandle {
 public:
  AsyncOperationHandle() = default;
  explicit AsyncOperationHandle(std::shared_ptr<detail::AssetOperation> op) : _op(std::move(op)) {}

  [[nodiscard]] bool IsValid() const;
  [[nodiscard]] bool IsDone() const;
  [[nodiscard]] AsyncOperationStatus Status() const;
  [[nodiscard]] bool Succeeded() const { return Status() == AsyncOperationStatus::Succeeded; }
  // The loaded data asset or prefab; null unless the load succeeded (and for scenes).
  [[nodiscard]] Object* Result() const;
  template <class T>
  [[nodiscard]] T* ResultAs() const {
    return dynamic_cast<T*>(Result());
  }
  // The loaded scene of a scene load.
  [[nodiscard]] SceneInstance Scene() const;
  // Short name of the result's class ("LevelData", "Prefab", "SceneInstance"); empty without one.
  [[nodiscard]] std::string ResultTypeName() const;
  [[nodiscard]] std::string DebugName() const;
  [[nodiscard]] float PercentComplete() const;
  // Why a failed load failed.
  [[nodiscard]] std::string Error() const;
  [[nodiscard]] int ReferenceCount() const;

  bool operator==(const AsyncOperationHandle& o) const { return _op == o._op; }

  struct Awaiter {
    std::shared_ptr<detail::AssetOperation> op;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{_op}; }

 private:
  friend class Addressables;
  std::shared_ptr<detail::AssetOperation> _op;
};

// Content by address (text key, GUID or label) from the content folder, after the catalog
// (catalog.h). Every load takes at least one frame; one load per file is shared by all its
// requests and counted, and the asset is freed when the last of them is released. Main thread.
// State is kept per world.
class Addressables {
 public:
  // The content folder: Application::ContentPath() unless set. Setting it re-reads the catalog
  // on next use; loads already made keep what they have.
  [[nodiscard]] static std::string ContentRoot();
  static void SetContentRoot(std::string folder);

  // Loads the data asset or prefab of a key. A key without content, a missing file or a
  // malformed one gives a failed load, with a log line naming the key, file and reason.
  static AsyncOperationHandle LoadAssetAsync(std::string_view key);
  // Gives back one reference to a load; the last one frees the asset (or unloads the scene).
  static void Release(const AsyncOperationHandle& handle);

  // Loads a scene file and activates it through the scene manager (single or additive). Without
  // activation the load is done once the scene waits for it (SceneInstance::ActivateAsync).
  static AsyncOperationHandle LoadSceneAsync(std::string_view key, LoadSceneMode mode = LoadSceneMode::Single,
                                             bool activateOnLoad = true, int priority = 100);
  // Unloads a scene of LoadSceneAsync and releases its load. False when it could not.
  static Task<bool> UnloadSceneAsync(AsyncOperationHandle handle,
                                     UnloadSceneOptions options = UnloadSceneOptions::None);

  // The locations of a key (most often a label), of the given type; empty when none.
  static Task<std::vector<ResourceLocation>> LoadResourceLocationsAsync(std::string key,
                                                                        ResourceType type = ResourceType::Any);
  [[nodiscard]] static std::vector<const ResourceLocator*> ResourceLocators();
  // The file of a key's first location of the type, as a path to read; empty when the catalog
  // has none. For content that a component reads while it is built from a file (no frame to wait).
  [[nodiscard]] static std::string LocateFile(std::string_view key, ResourceType type = ResourceType::Any);

  // Every load held at this moment, oldest first.
  [[nodiscard]] static std::vector<AsyncOperationHandle> GetAllOperations();

  // Loads a prefab and makes a copy (held by a load of its own until ReleaseInstance). Null when
  // the load failed, the content is not a prefab or a given parent was destroyed meanwhile.
  static Task<GameObject*> InstantiateAsync(std::string key, Transform* parent = nullptr,
                                            bool instantiateInWorldSpace = false);
  static Task<GameObject*> InstantiateAsync(std::string key, Vector3 position, Quaternion rotation,
                                            Transform* parent = nullptr);
  // Destroys a copy made by InstantiateAsync and releases its load; false for other objects.
  static bool ReleaseInstance(GameObject* instance);
};

}  // namespace engine::assets

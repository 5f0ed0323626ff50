#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/addressables.h"
#include "engine/assets/asset_reference.h"
#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "foundation/loader/addressable_loader.h"

namespace foundation::loader {

// Placed in a scene by a developer: switches the loader's debug lines on for the rest of the run
// and shows its tables; its actions load, instantiate and release by hand (loads are started,
// not awaited, and their uses are never released here). The game's code never calls it.
class AddressableLoaderDebugger : public engine::Component {
 public:
  // The loader's handler table itself.
  [[nodiscard]] const AddressableLoader::HandlerTable& LoadedHandlers() const;
  // The loader's scenes whose load is valid, in order of loading.
  [[nodiscard]] std::vector<std::pair<std::string, engine::assets::SceneInstance>> LoadedScenes() const;
  [[nodiscard]] std::vector<std::string> NativeLoadedAllAddressables() const;

  void InstantiateSceneObject(const engine::assets::AssetReference* reference,
                              std::shared_ptr<AssetLoadParams> loadParams, engine::GameObject* relatedObject);
  void TryGetOrLoadAsset(const engine::assets::AssetReference* reference, std::shared_ptr<AssetLoadParams> loadParams);
  void ReleaseAllManaged();
  void ReleaseAllNativeAddressables();

 protected:
  void Start() override;
};

}  // namespace foundation::loader

ENGINE_TYPE_NAME(foundation::loader::AddressableLoaderDebugger, "Foundation.Loader.AddressableLoaderDebugger");

/*
 * Forwards a component's calls to the static functions of AddressableLoader and keeps no state of
 * its own. Starting the component turns the loader's debug flag on; nothing here turns it off
 * again.
 */
#include "foundation/loader/addressable_loader_debugger.h"

namespace foundation::loader {

void AddressableLoaderDebugger::Start() { AddressableLoader::SetIsDebug(true); }

const AddressableLoader::HandlerTable& AddressableLoaderDebugger::LoadedHandlers() const {
  return AddressableLoader::LoadedHandlers();
}

std::vector<std::pair<std::string, engine::assets::SceneInstance>> AddressableLoaderDebugger::LoadedScenes() const {
  std::vector<std::pair<std::string, engine::assets::SceneInstance>> out;
  // Entries whose handle is not valid are skipped, so this list can be shorter than the loader's
  // own table.
  for (const auto& [key, handle] : AddressableLoader::LoadedSceneHandles())
    if (handle.IsValid()) out.emplace_back(key, handle.Scene());
  return out;
}

std::vector<std::string> AddressableLoaderDebugger::NativeLoadedAllAddressables() const {
  return AddressableLoader::NativeLoadedAllAddressablesList();
}

void AddressableLoaderDebugger::InstantiateSceneObject(const engine::assets::AssetReference* reference,
                                                       std::shared_ptr<AssetLoadParams> loadParams,
                                                       engine::GameObject* relatedObject) {
  // The response is dropped with the task, so the use has to end through the policy in loadParams
  // or through one of the loader's releases.
  AddressableLoader::InstantiateSceneObject(reference, std::move(loadParams), nullptr, {0, 0, 0}, {1, 0, 0, 0},
                                            relatedObject)
      .Forget();
}

void AddressableLoaderDebugger::TryGetOrLoadAsset(const engine::assets::AssetReference* reference,
                                                  std::shared_ptr<AssetLoadParams> loadParams) {
  // Asking for the base class engine::Object means the caller need not know the asset's real type.
  AddressableLoader::TryGetOrLoadAssetWithPredicate<engine::Object>(reference, std::move(loadParams)).Forget();
}

void AddressableLoaderDebugger::ReleaseAllManaged() { AddressableLoader::ReleaseAllManaged(); }

void AddressableLoaderDebugger::ReleaseAllNativeAddressables() { AddressableLoader::ReleaseAllNativeAddressables(); }

}  // namespace foundation::loader

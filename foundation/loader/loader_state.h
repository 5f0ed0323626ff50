#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/loader/addressable_loader.h"

namespace foundation::loader::detail {

// A scene load in progress, shared with requests that come while it runs.
struct PendingSceneLoad {
  bool done = false;
  engine::assets::SceneInstance result;
};

// The loader's tables, one set per world (created on first use).
struct LoaderState {
  AddressableLoader::HandlerTable assets;
  AddressableLoader::SceneTable scenes;  // in order of loading
  std::unordered_map<std::string, std::shared_ptr<PendingSceneLoad>> loadingScenes;
  bool isDebug = false;
  bool triedToLoadMapFileBefore = false;
  std::optional<std::vector<AssetEntryForDebug>> assetsEntriesMap;
};

LoaderState& State();

}  // namespace foundation::loader::detail

/*
 * Builds the text of the loader's debug output: a readable label for an asset reference, and a
 * status line for each native load handle. Labels come from an optional mapping resource, which is
 * parsed on first demand and kept in the state that detail::State() returns, so later labels reuse
 * it. The handle list is built afresh on every call.
 */
#include <algorithm>
#include <cctype>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/loader/loader_state.h"

namespace foundation::loader {

using engine::assets::AssetReference;
using engine::assets::AsyncOperationHandle;
using engine::serialization::Json;

namespace {

constexpr const char* kMappingResource = "AddressableLoader/AddressableMapping";

std::string LowerTrimmed(const std::string& text) {
  // For text made only of spaces, begin reaches the end while end falls back to the start, so the
  // begin < end test gives an empty string instead of an inverted range. As an example, " AB12 "
  // becomes "ab12".
  auto begin = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
  auto end = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); }).base();
  std::string out = begin < end ? std::string(begin, end) : std::string();
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::string AddressableLoader::SerializeAssetRefForDebug(const AssetReference* reference) {
  if (!reference) return "ref null";
  if (!reference->RuntimeKeyIsValid()) return "ref ket not valid";
  // Only the reference's GUID is normalised. Entries are compared as stored, so a mapping guid
  // matches only in lower case and without outer spaces; among duplicates the first wins.
  const std::string guid = LowerTrimmed(reference->AssetGUID());
  if (const auto* map = AssetsEntriesMap())
    for (const AssetEntryForDebug& entry : *map)
      if (entry.guid == guid) return entry.assetName + "(" + entry.assetPath + ")";
  // Left open: the loader's lines close it.
  return reference->AssetGUID() + "(" + reference->RuntimeKey();
}

const std::vector<AssetEntryForDebug>* AddressableLoader::AssetsEntriesMap() {
  detail::LoaderState& state = detail::State();
  // The flag goes up before the load, so a missing or malformed resource also counts as tried: the
  // error below is logged at most once per state, and later calls get null.
  if (!state.triedToLoadMapFileBefore) {
    // Looked for once: adding the resource later in the run has no effect.
    state.triedToLoadMapFileBefore = true;
    if (auto text = engine::assets::Resources::LoadText(kMappingResource)) {
      // Read into a local first, so an exception halfway through leaves the stored map unset, not
      // partly filled.
      std::vector<AssetEntryForDebug> entries;
      Json json;
      std::string why;
      bool ok = engine::serialization::TryParse(*text, json, &why);
      if (ok) {
        try {
          engine::serialization::ReadValue(json, entries);
        } catch (const std::exception& e) {
          why = e.what();
          ok = false;
        }
      }
      if (ok) state.assetsEntriesMap = std::move(entries);
      else
        engine::Debug::LogError(std::string("[AddressableLoader] debug mapping '") + kMappingResource +
                                "' is not a list of entries: " + why);
    }
  }
  return state.assetsEntriesMap ? &*state.assetsEntriesMap : nullptr;
}

std::vector<std::string> AddressableLoader::NativeLoadedAllAddressablesList() {
  std::vector<std::string> lines;
  for (const AsyncOperationHandle& handle : GetAllNativeAsyncOperationHandles()) {
    try {
      const std::string name = handle.DebugName();
      // The result is read only once the handle is both done and valid. A handle "hero" whose
      // object is "Hero" of type "Prefab" gives "LOADED - VALID - hero => (Hero/Prefab)".
      if (!handle.IsDone()) {
        lines.push_back("LOADING - NOT_VALID - " + name);
      } else if (!handle.IsValid()) {
        lines.push_back("LOADED - NOT_VALID - " + name);
      } else if (const engine::Object* object = handle.Result()) {
        lines.push_back("LOADED - VALID - " + name + " => (" + object->Name() + "/" + handle.ResultTypeName() + ")");
      } else if (!handle.ResultTypeName().empty()) {
        lines.push_back("LOADED - VALID - " + name + " => (" + handle.ResultTypeName() + ")");
      } else {
        lines.push_back("LOADED - VALID - " + name);
      }
    } catch (const std::exception&) {
      // a result that cannot be read drops its line only
    }
  }
  return lines;
}

}  // namespace foundation::loader

#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::assets {

// What a content file holds.
enum class AssetKind : std::uint8_t { DataAsset = 0, Prefab = 1, Scene = 2 };

// The type a key is located as. `Object` is any engine object: data assets and prefabs, not
// scenes (a loaded scene is not an object but a scene instance).
enum class ResourceType : std::uint8_t { Any = 0, Object = 1, DataAsset = 2, Prefab = 3, Scene = 4 };

[[nodiscard]] std::string_view AssetKindName(AssetKind kind);
[[nodiscard]] bool KindMatches(AssetKind kind, ResourceType type);

// True for the GUID texts the asset system accepts as keys: 32 hex digits, bare or in the
// 8-4-4-4-12 form, optionally in braces or parentheses.
[[nodiscard]] bool IsGuidText(std::string_view text);

// One content file as the catalog describes it.
struct ResourceLocation {
  std::string primaryKey;  // the address
  std::string guid;        // empty when the entry has none
  std::string internalId;  // the file, relative to the content folder
  AssetKind kind = AssetKind::DataAsset;
  std::vector<std::string> labels;
};

// Answers which locations a key (address, GUID or label) stands for.
class ResourceLocator {
 public:
  ResourceLocator() = default;
  explicit ResourceLocator(std::string id) : _id(std::move(id)) {}

  [[nodiscard]] const std::string& LocatorId() const { return _id; }
  // Every key this locator knows, in catalog order (each once).
  [[nodiscard]] const std::vector<std::string>& Keys() const { return _keys; }
  // Appends the locations of the key that are of the given type; false when there are none.
  bool Locate(std::string_view key, ResourceType type, std::vector<const ResourceLocation*>& locations) const;

  void Add(const ResourceLocation* location);
  void Clear();

 private:
  void AddKey(const std::string& key, const ResourceLocation* location);
  std::string _id;
  std::vector<std::string> _keys;
  std::unordered_map<std::string, std::vector<const ResourceLocation*>> _byKey;
};

// The content catalog: content/catalog.json maps addresses to files, kinds and labels.
//
//   { "entries": [
//       { "address": "Levels/Level_0",                    (required, unique)
//         "guid": "0c1d2e3f405162738495a6b7c8d9eafb",     (optional, unique; the key of references)
//         "file": "levels/level_0.json",                  (required, inside the content folder)
//         "type": "DataAsset" | "Prefab" | "Scene",      (required)
//         "labels": ["LevelData"] } ] }                   (optional)
//
// A bad entry is left out with a log line; a missing or malformed catalog is an empty one.
class ContentCatalog {
 public:
  ContentCatalog() = default;
  // The locator points into the locations: not copyable.
  ContentCatalog(const ContentCatalog&) = delete;
  ContentCatalog& operator=(const ContentCatalog&) = delete;

  // Reads <root>/catalog.json; logs what it leaves out.
  void Load(const std::string& root);
  // Reads catalog text (the file name is only for log lines).
  void Parse(std::string_view text, const std::string& fileName);

  [[nodiscard]] const std::vector<ResourceLocation>& Locations() const { return _locations; }
  [[nodiscard]] const ResourceLocator& Locator() const { return _locator; }

 private:
  std::vector<ResourceLocation> _locations;
  ResourceLocator _locator{"ContentCatalog"};
};

}  // namespace engine::assets

/*
 * Reads the content catalog and answers which entries a key stands for. Load fetches the text,
 * Parse checks the entries and collects the good ones, and the locator then indexes them by
 * address, GUID and label. The index holds pointers into the catalog's own list, so the list must
 * not change while the index is in use, and both are cleared together before a new parse. A bad
 * entry is logged and left out without stopping the rest.
 */
#include "engine/assets/catalog.h"

#include <cctype>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/serialization/content_file.h"
#include "engine/serialization/json.h"

namespace engine::assets {

using serialization::Json;

std::string_view AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::DataAsset: return "DataAsset";
    case AssetKind::Prefab: return "Prefab";
    case AssetKind::Scene: return "Scene";
  }
  return "Unknown";
}

// Object covers data assets and prefabs but not scenes, so a search for loadable objects passes
// over a scene with the same key.
bool KindMatches(AssetKind kind, ResourceType type) {
  switch (type) {
    case ResourceType::Any: return true;
    case ResourceType::Object: return kind != AssetKind::Scene;
    case ResourceType::DataAsset: return kind == AssetKind::DataAsset;
    case ResourceType::Prefab: return kind == AssetKind::Prefab;
    case ResourceType::Scene: return kind == AssetKind::Scene;
  }
  return false;
}

// Accepts 32 hex digits, or 36 characters with dashes at 8, 13, 18 and 23, optionally wrapped in
// one matching pair of braces or parentheses. A 38-character text in braces is cut to 36 and then
// checked; an empty text fails.
bool IsGuidText(std::string_view text) {
  if (text.size() >= 2 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
    text = text.substr(1, text.size() - 2);
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  if (text.size() == 32) {
    for (char c : text)
      if (!hex(c)) return false;
    return true;
  }
  if (text.size() == 36) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      if (dash ? text[i] != '-' : !hex(text[i])) return false;
    }
    return true;
  }
  return false;
}

// Appends to locations without clearing it, so the results of several locators can be gathered in
// one list. The return value speaks of this call alone.
bool ResourceLocator::Locate(std::string_view key, ResourceType type,
                             std::vector<const ResourceLocation*>& locations) const {
  auto it = _byKey.find(std::string(key));
  if (it == _byKey.end()) return false;
  bool any = false;
  for (const ResourceLocation* loc : it->second)
    if (KindMatches(loc->kind, type)) {
      locations.push_back(loc);
      any = true;
    }
  return any;
}

// _keys records a key the first time it is seen, so a label shared by three entries is listed once
// while its bucket holds three pointers in catalog order.
void ResourceLocator::AddKey(const std::string& key, const ResourceLocation* location) {
  auto [it, added] = _byKey.try_emplace(key);
  if (added) _keys.push_back(key);
  it->second.push_back(location);
}

void ResourceLocator::Add(const ResourceLocation* location) {
  AddKey(location->primaryKey, location);
  if (!location->guid.empty()) AddKey(location->guid, location);
  for (const auto& label : location->labels) AddKey(label, location);
}

void ResourceLocator::Clear() {
  _keys.clear();
  _byKey.clear();
}

namespace {

bool ParseKind(const std::string& text, AssetKind& kind) {
  if (text == "DataAsset") kind = AssetKind::DataAsset;
  else if (text == "Prefab") kind = AssetKind::Prefab;
  else if (text == "Scene") kind = AssetKind::Scene;
  else return false;
  return true;
}

}  // namespace

void ContentCatalog::Load(const std::string& root) {
  const std::string path = root + "/catalog.json";
  std::string text, error;
  if (!serialization::ReadTextFile(path, text, &error)) {
    Debug::LogError(engine::LogTag{"Addressables"}, "content catalog not found: " + error);
    // Parsing an empty list clears the entries of an earlier catalog without logging a second
    // error.
    Parse("{\"entries\":[]}", path);
    return;
  }
  Parse(text, path);
}

// Replaces the whole content. Clearing comes first, so text that is not valid JSON or lacks the
// list leaves an empty catalog, not the old one.
void ContentCatalog::Parse(std::string_view text, const std::string& fileName) {
  _locations.clear();
  _locator.Clear();
  Json json;
  std::string why;
  if (!serialization::TryParse(text, json, &why)) {
    Debug::LogError(engine::LogTag{"Addressables"}, "content catalog '" + fileName + "' is not valid JSON: " + why);
    return;
  }
  const Json* entries = nullptr;
  if (json.is_object())
    if (auto it = json.find("entries"); it != json.end() && it->is_array()) entries = &*it;
  if (!entries) {
    Debug::LogError(engine::LogTag{"Addressables"}, "content catalog '" + fileName + "' has no \"entries\" list");
    return;
  }
  std::unordered_set<std::string> addresses;
  std::unordered_set<std::string> guids;
  int index = -1;
  for (const Json& e : *entries) {
    ++index;
    auto skip = [&](const std::string& why) {
      Debug::LogError(engine::LogTag{"Addressables"},
                      "content catalog '" + fileName + "' entry " + std::to_string(index) + " left out: " + why);
    };
    if (!e.is_object()) {
      skip("not an object");
      continue;
    }
    // Gives null for a missing field and for one that is not text; the pointer refers into the
    // parsed JSON, so nothing is copied.
    auto text = [&](const char* name) -> const std::string* {
      auto it = e.find(name);
      return it != e.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    ResourceLocation loc;
    const std::string* address = text("address");
    const std::string* file = text("file");
    const std::string* type = text("type");
    if (!address || address->empty()) {
      skip("missing \"address\"");
      continue;
    }
    if (!file || !serialization::IsSafeRelativePath(*file)) {
      skip("\"file\" missing or outside the content folder");
      continue;
    }
    if (!type || !ParseKind(*type, loc.kind)) {
      skip("\"type\" must be DataAsset, Prefab or Scene");
      continue;
    }
    if (const std::string* guid = text("guid")) {
      if (!IsGuidText(*guid)) {
        skip("\"guid\" is not a GUID: '" + *guid + "'");
        continue;
      }
      loc.guid = *guid;
    }
    if (auto it = e.find("labels"); it != e.end()) {
      bool ok = it->is_array();
      if (ok)
        for (const Json& l : *it) {
          if (!l.is_string() || l.get<std::string>().empty()) {
            ok = false;
            break;
          }
          loc.labels.push_back(l.get<std::string>());
        }
      if (!ok) {
        skip("\"labels\" must be a list of texts");
        continue;
      }
    }
    // Comes after the field checks above, so an entry left out for a bad field does not claim its
    // address. Of two valid entries with the same address the first is kept.
    if (!addresses.insert(*address).second) {
      skip("address '" + *address + "' is used twice");
      continue;
    }
    if (!loc.guid.empty() && !guids.insert(loc.guid).second) {
      skip("guid '" + loc.guid + "' is used twice");
      continue;
    }
    loc.primaryKey = *address;
    loc.internalId = *file;
    _locations.push_back(std::move(loc));
  }
  // Pointers into the list are taken once it is complete.
  for (const auto& loc : _locations) _locator.Add(&loc);
}

}  // namespace engine::assets

#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/serialization/json.h"

namespace engine::assets {

// An authored record read from content (the original engine's scriptable object): a JSON
// file naming its class in "$type", the other members being the class's visited fields.
class DataAsset : public Object {
 public:
  DataAsset() = default;
  ~DataAsset() override = default;

  // Called once the fields are read, like an asset's enable callback after loading.
  virtual void OnLoaded() {}

  // Where the asset came from (a resource name or a content address); empty for code-made ones.
  [[nodiscard]] const std::string& SourceKey() const { return _sourceKey; }
  void SetSourceKey(std::string key) { _sourceKey = std::move(key); }

 private:
  std::string _sourceKey;
};

// Makes the asset named by "$type" and reads its fields. Null (with a reason) when the class
// is unknown, not a data asset, or a field holds a value of the wrong kind.
std::unique_ptr<DataAsset> CreateDataAssetFromJson(const serialization::Json& json, std::string* error);
// The same from a file; the reason names the file.
std::unique_ptr<DataAsset> LoadDataAssetFile(const std::string& path, std::string* error);

// Writes an asset as its content form: "$type" first, then the fields.
serialization::Json DataAssetToJson(const DataAsset& asset);

}  // namespace engine::assets

namespace engine::serialization {

// A data asset held inside another one (the items of a catalogue): its content form, with
// "$type" naming a class derived from T. Null stays null.
template <class T>
requires std::is_base_of_v<assets::DataAsset, T>
struct JsonTraits<std::unique_ptr<T>> {
  static void Write(Json& j, const std::unique_ptr<T>& v) {
    if (v) j = assets::DataAssetToJson(*v);
    else j = nullptr;
  }
  static void Read(const Json& j, std::unique_ptr<T>& v) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    std::string why;
    std::unique_ptr<assets::DataAsset> asset = assets::CreateDataAssetFromJson(j, &why);
    if (!asset) throw SerializationError(why);
    T* typed = dynamic_cast<T*>(asset.get());
    if (!typed) throw SerializationError("'" + j["$type"].get<std::string>() + "' is not of the expected type");
    asset.release();
    v.reset(typed);
  }
};

}  // namespace engine::serialization

#pragma once
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/serialization/json.h"
#include "engine/text/format.h"
#include "foundation/scriptable/dictionary_json.h"
#include "foundation/scriptable/ordered_dictionary.h"

namespace foundation::scriptable {

// A dictionary that persists as two parallel lists, "keyData" and "valueData", and is rebuilt
// from them after every load. Strict: lists of different lengths leave the map empty and log
// the mismatch. Enumerates in insertion order. Subclasses may override the two hooks.
template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
class SerializedDictionary : public OrderedDictionary<Key, Value, Hash, KeyEqual>, public detail::StrictDictionaryTag {
 public:
  using Map = OrderedDictionary<Key, Value, Hash, KeyEqual>;
  using Map::Map;
  SerializedDictionary() = default;

  // Before each store: the lists become the map's pairs in its enumeration order.
  virtual void OnBeforeSerialize() {
    detail::StoreMapToLists(*this, keyData, valueData);
  }
  // After each load: the map becomes the pairs (keyData[i], valueData[i]), a repeated key
  // overwriting the earlier value. Lists of different lengths are broken data: the map stays
  // empty and the mismatch is logged as an error.
  virtual void OnAfterDeserialize() {
    this->Clear();
    if (keyData.size() != valueData.size()) {
      engine::Debug::LogError(engine::text::Format(
          "There are {0} keys and {1} values after deserialization. Make sure that both key and value types are "
          "serializable.",
          keyData.size(), valueData.size()));
      return;
    }
    for (std::size_t i = 0; i < keyData.size(); ++i) this->Set(keyData[i], valueData[i]);
  }

 protected:
  std::vector<Key> keyData;
  std::vector<Value> valueData;

 private:
  template <class, class>
  friend struct engine::serialization::JsonTraits;
};

}  // namespace foundation::scriptable

// {"keyData":[...],"valueData":[...]}, stored and rebuilt through the dictionary's hooks.
template <class T>
struct engine::serialization::JsonTraits<T, std::enable_if_t<std::is_base_of_v<foundation::scriptable::detail::StrictDictionaryTag, T>>> {
  static void Write(Json& j, const T& dictionary) {
    auto& d = const_cast<T&>(dictionary);
    d.OnBeforeSerialize();
    foundation::scriptable::detail::WriteDictionaryLists(j, d.keyData, d.valueData);
  }
  static void Read(const Json& j, T& d) {
    if (j.is_null()) return;
    if (!j.is_object()) ThrowKind("an object", j);
    foundation::scriptable::detail::ReadDictionaryList(j, "keyData", d.keyData);
    foundation::scriptable::detail::ReadDictionaryList(j, "valueData", d.valueData);
    d.OnAfterDeserialize();
  }
};

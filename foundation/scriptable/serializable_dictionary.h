#pragma once
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/serialization/json.h"
#include "foundation/scriptable/dictionary_json.h"
#include "foundation/scriptable/ordered_dictionary.h"

namespace foundation::scriptable {

// A dictionary that persists as two parallel lists, "keyData" and "valueData", and is rebuilt
// from them after every load. Tolerant: lists of different lengths are paired up to the shorter
// one. Enumerates in insertion order.
template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
class SerializableDictionary : public OrderedDictionary<Key, Value, Hash, KeyEqual>, public detail::TolerantDictionaryTag {
 public:
  using Map = OrderedDictionary<Key, Value, Hash, KeyEqual>;
  using Map::Map;
  SerializableDictionary() = default;

  // Before each store: the lists become the map's pairs in its enumeration order.
  void StoreToLists() {
    detail::StoreMapToLists(*this, keyData, valueData);
  }
  // After each load: the map becomes the pairs (keyData[i], valueData[i]) up to the shorter
  // list; a repeated key overwrites the earlier value.
  void RebuildFromLists() {
    this->Clear();
    for (std::size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) this->Set(keyData[i], valueData[i]);
  }

 private:
  template <class, class>
  friend struct engine::serialization::JsonTraits;

  std::vector<Key> keyData;
  std::vector<Value> valueData;
};

}  // namespace foundation::scriptable

// {"keyData":[...],"valueData":[...]}, stored and rebuilt through the dictionary's hooks.
template <class T>
struct engine::serialization::JsonTraits<T, std::enable_if_t<std::is_base_of_v<foundation::scriptable::detail::TolerantDictionaryTag, T>>> {
  static void Write(Json& j, const T& dictionary) {
    auto& d = const_cast<T&>(dictionary);
    d.StoreToLists();
    foundation::scriptable::detail::WriteDictionaryLists(j, d.keyData, d.valueData);
  }
  static void Read(const Json& j, T& d) {
    if (j.is_null()) return;
    if (!j.is_object()) ThrowKind("an object", j);
    foundation::scriptable::detail::ReadDictionaryList(j, "keyData", d.keyData);
    foundation::scriptable::detail::ReadDictionaryList(j, "valueData", d.valueData);
    d.RebuildFromLists();
  }
};

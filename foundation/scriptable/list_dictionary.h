#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/serialization/json.h"
#include "foundation/scriptable/ordered_dictionary.h"

namespace foundation::scriptable {

namespace detail {
// Marks the dictionaries persisted as two lists, so that their named subclasses find the JSON form.
struct ListDictionaryTag {};
}  // namespace detail

// The shared part of the two persistable dictionaries: an insertion-ordered map that persists
// as two parallel lists, "keyData" and "valueData". Each kind says in its two hooks how the
// lists and the map are made to agree around a store and after a load.
template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
class ListDictionary : public OrderedDictionary<Key, Value, Hash, KeyEqual>, public detail::ListDictionaryTag {
 public:
  using Map = OrderedDictionary<Key, Value, Hash, KeyEqual>;
  using Map::Map;
  ListDictionary() = default;

 protected:
  // The lists become the map's pairs in its enumeration order.
  void CopyMapToLists() {
    keyData.clear();
    valueData.clear();
    for (const auto& [key, value] : *this) {
      keyData.push_back(key);
      valueData.push_back(value);
    }
  }
  // The map becomes the first count pairs (keyData[i], valueData[i]); a repeated key overwrites
  // the earlier value.
  void CopyListsToMap(std::size_t count) {
    this->Clear();
    count = std::min({count, keyData.size(), valueData.size()});
    for (std::size_t i = 0; i < count; ++i) this->Set(keyData[i], valueData[i]);
  }

  // Called by the JSON form before each store and after each load.
  virtual void BeforeListsStored() = 0;
  virtual void AfterListsLoaded() = 0;

  std::vector<Key> keyData;
  std::vector<Value> valueData;

 private:
  template <class, class>
  friend struct engine::serialization::JsonTraits;
};

namespace detail {

// Reads one of the two persisted lists; a missing name keeps the list as it is.
template <class List>
void ReadDictionaryList(const engine::serialization::Json& j, const char* name, List& list) {
  auto it = j.find(name);
  if (it == j.end()) return;
  try {
    engine::serialization::ReadValue(*it, list);
  } catch (const engine::serialization::SerializationError& e) {
    throw engine::serialization::SerializationError(std::string("field '") + name + "': " + e.what());
  }
}

// The ListDictionary that T derives from.
template <class K, class V, class H, class E>
ListDictionary<K, V, H, E>& AsListDictionary(ListDictionary<K, V, H, E>& d) {
  return d;
}

}  // namespace detail
}  // namespace foundation::scriptable

// {"keyData":[...],"valueData":[...]}, stored and rebuilt through the dictionary's hooks.
template <class T>
struct engine::serialization::JsonTraits<
    T, std::enable_if_t<std::is_base_of_v<foundation::scriptable::detail::ListDictionaryTag, T>>> {
  static void Write(Json& j, const T& dictionary) {
    auto& d = foundation::scriptable::detail::AsListDictionary(const_cast<T&>(dictionary));
    d.BeforeListsStored();
    j = Json::object();
    WriteValue(j["keyData"], d.keyData);
    WriteValue(j["valueData"], d.valueData);
  }
  static void Read(const Json& j, T& dictionary) {
    if (j.is_null()) return;
    if (!j.is_object()) ThrowKind("an object", j);
    auto& d = foundation::scriptable::detail::AsListDictionary(dictionary);
    foundation::scriptable::detail::ReadDictionaryList(j, "keyData", d.keyData);
    foundation::scriptable::detail::ReadDictionaryList(j, "valueData", d.valueData);
    d.AfterListsLoaded();
  }
};

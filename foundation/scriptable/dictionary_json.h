#pragma once
#include <string>
#include <type_traits>

#include "engine/serialization/json.h"

namespace foundation::scriptable::detail {

// Marks the two persistable dictionaries, so that their named subclasses find the same JSON form.
struct TolerantDictionaryTag {};
struct StrictDictionaryTag {};

// Before each store, both kinds: the lists become the map's pairs in its enumeration order.
template <class Map, class Keys, class Values>
void StoreMapToLists(const Map& map, Keys& keys, Values& values) {
  keys.clear();
  values.clear();
  for (const auto& [key, value] : map) {
    keys.push_back(key);
    values.push_back(value);
  }
}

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

template <class Keys, class Values>
void WriteDictionaryLists(engine::serialization::Json& j, const Keys& keys, const Values& values) {
  j = engine::serialization::Json::object();
  engine::serialization::WriteValue(j["keyData"], keys);
  engine::serialization::WriteValue(j["valueData"], values);
}

}  // namespace foundation::scriptable::detail

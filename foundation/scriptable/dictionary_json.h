#pragma once
#include <string>
#include <type_traits>

#include "engine/serialization/json.h"

namespace foundation::scriptable::detail {

// Marks the two persistable dictionaries, so that their named subclasses find the same JSON form.
struct TolerantDictionaryTag {};
struct StrictDictionaryTag {};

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

#pragma once
#include <utility>

namespace foundation::scriptable {

// A persistable key and value, for plain lists of pairs.
template <class TKey, class TValue>
struct SerializableKeyValuePair {
  TKey key{};
  TValue value{};

  SerializableKeyValuePair() = default;
  SerializableKeyValuePair(TKey k, TValue v) : key(std::move(k)), value(std::move(v)) {}

  // Replace one field each.
  void Key(TKey newKey) { key = std::move(newKey); }
  void Value(TValue newValue) { value = std::move(newValue); }

  template <class V>
  void VisitFields(V& v) {
    v("key", key);
    v("value", value);
  }
};

}  // namespace foundation::scriptable

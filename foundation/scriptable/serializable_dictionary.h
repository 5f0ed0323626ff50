#pragma once
#include <functional>

#include "foundation/scriptable/list_dictionary.h"

namespace foundation::scriptable {

// The tolerant list dictionary: after a load, lists of different lengths are paired up to the
// shorter one.
template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
class SerializableDictionary : public ListDictionary<Key, Value, Hash, KeyEqual> {
 public:
  using Base = ListDictionary<Key, Value, Hash, KeyEqual>;
  using Base::Base;

  // Before each store: the lists become the map's pairs in its enumeration order.
  void StoreToLists() { this->CopyMapToLists(); }
  // After each load: the map becomes the pairs (keyData[i], valueData[i]) up to the shorter
  // list; a repeated key overwrites the earlier value.
  void RebuildFromLists() { this->CopyListsToMap(this->keyData.size()); }

 private:
  void BeforeListsStored() override { StoreToLists(); }
  void AfterListsLoaded() override { RebuildFromLists(); }
};

}  // namespace foundation::scriptable

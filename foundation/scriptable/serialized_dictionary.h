#pragma once
#include <functional>

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "foundation/scriptable/list_dictionary.h"

namespace foundation::scriptable {

// The strict list dictionary: after a load, lists of different lengths leave the map empty and
// the mismatch is logged. Subclasses may override the two hooks.
template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
class SerializedDictionary : public ListDictionary<Key, Value, Hash, KeyEqual> {
 public:
  using ListDictionary<Key, Value, Hash, KeyEqual>::ListDictionary;

  // Before each store: the lists become the map's pairs in its enumeration order.
  virtual void OnBeforeSerialize() { this->CopyMapToLists(); }
  // After each load: the map becomes the pairs (keyData[i], valueData[i]), a repeated key
  // overwriting the earlier value. Lists of different lengths are broken data: the map stays
  // empty and the mismatch is logged as an error.
  virtual void OnAfterDeserialize() {
    this->Clear();
    if (this->keyData.size() != this->valueData.size()) {
      engine::Debug::LogError(engine::text::Format(
          "There are {0} keys and {1} values after deserialization. Make sure that both key and value types are "
          "serializable.",
          this->keyData.size(), this->valueData.size()));
      return;
    }
    this->CopyListsToMap(this->keyData.size());
  }

 private:
  void BeforeListsStored() override { OnBeforeSerialize(); }
  void AfterListsLoaded() override { OnAfterDeserialize(); }
};

}  // namespace foundation::scriptable

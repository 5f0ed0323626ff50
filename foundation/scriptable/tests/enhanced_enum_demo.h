#pragma once
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "foundation/scriptable/serialized_dictionary.h"
#include "foundation/utilities/enemy_type.h"
#include "foundation/utilities/enhanced_enum.h"
#include "foundation/utilities/item_type.h"

namespace foundation::scriptable {

class EnhancedEnumDictionary : public SerializedDictionary<utilities::EnhancedEnum, int> {};
class ItemDictionary : public SerializedDictionary<utilities::ItemType, int> {};
class EnemyDictionary : public SerializedDictionary<utilities::EnemyType, std::string> {};

// A small showcase of smart enums and smart-enum dictionaries as authored fields.
class EnhancedEnumDemo : public engine::Component {
 public:
  std::optional<utilities::EnhancedEnum> enhancedEnum;
  std::optional<utilities::EnemyType> enemyType;
  utilities::ItemType assignedItemType{utilities::ItemType::ManaPotion};
  EnhancedEnumDictionary enhancedEnumDictionary;
  ItemDictionary itemDictionary;
  EnemyDictionary readOnlyEnemyDictionary;

  // Fills the enemy descriptions when the dictionary is empty (run when the fields are edited).
  void PopulateReadOnlyEnemyDictionary();
  // Clears the two enum fields, assigns a fresh ManaPotion and empties the three dictionaries.
  void ResetValues();

  template <class V>
  void VisitFields(V& v) {
    v("enhancedEnum", enhancedEnum);
    v("enemyType", enemyType);
    v("assignedItemType", assignedItemType);
    v("enhancedEnumDictionary", enhancedEnumDictionary);
    v("itemDictionary", itemDictionary);
    v("readOnlyEnemyDictionary", readOnlyEnemyDictionary);
  }
};

}  // namespace foundation::scriptable

ENGINE_TYPE_NAME(foundation::scriptable::EnhancedEnumDemo, "Foundation.Scriptable.EnhancedEnumDemo");

/*
 * Fills and resets the component's enum fields and dictionaries; a reset leaves the enemy
 * dictionary empty, so the next populate call adds its three entries again.
 */
#include "foundation/scriptable/tests/enhanced_enum_demo.h"

namespace foundation::scriptable {

using utilities::EnemyType;
using utilities::ItemType;

void EnhancedEnumDemo::PopulateReadOnlyEnemyDictionary() {
  // One existing entry, whatever its key, is enough to keep the defaults out.
  if (!readOnlyEnemyDictionary.empty()) return;
  readOnlyEnemyDictionary.Add(EnemyType::Zombie, "This is a zombie");
  readOnlyEnemyDictionary.Add(EnemyType::Vampire, "This is a vampire");
  readOnlyEnemyDictionary.Add(EnemyType::Cyborg, "This is a cyborg");
}

void EnhancedEnumDemo::ResetValues() {
  enhancedEnum.reset();
  enemyType.reset();
  assignedItemType = ItemType(ItemType::ManaPotion);
  enhancedEnumDictionary = {};
  itemDictionary = {};
  readOnlyEnemyDictionary = {};
}

}  // namespace foundation::scriptable

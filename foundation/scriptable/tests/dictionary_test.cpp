/*
 * Exercises the insertion-ordered map, its two persistable kinds and the key-value pair, mostly by
 * sending them through JSON and comparing the pairs in order. On a store the map is copied into
 * two parallel lists; on a load the lists are read first and a hook then rebuilds the map from
 * them. The two kinds differ when the lists have different lengths, so several tests feed both the
 * same data and compare the outcomes. The load tests share a fixture that registers the types
 * before JSON names them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/serialization/json.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "foundation/scriptable/tests/enhanced_enum_demo.h"
#include "foundation/scriptable/ordered_dictionary.h"
#include "foundation/scriptable/serializable_dictionary.h"
#include "foundation/scriptable/serializable_key_value_pair.h"
#include "foundation/scriptable/serialized_dictionary.h"
#include "foundation/utilities/collection_extensions.h"
#include "foundation/utilities/enhanced_enum.h"
#include "foundation/scriptable/types.h"

using engine::LogType;
using engine::serialization::Json;
using foundation::scriptable::OrderedDictionary;
using foundation::scriptable::SerializableDictionary;
using foundation::scriptable::SerializableKeyValuePair;
using foundation::scriptable::SerializedDictionary;
using Pairs = std::vector<std::pair<std::string, int>>;

namespace {

// Flattens a map into a vector in enumeration order, so that comparing two results checks the
// order as well as the content.
template <class Map>
Pairs PairsOf(const Map& map) {
  Pairs out;
  for (const auto& [k, v] : map) out.emplace_back(k, v);
  return out;
}

// A data asset with one dictionary of each kind.
class TableAsset : public engine::assets::DataAsset {
 public:
  SerializableDictionary<std::string, int> tolerant;
  SerializedDictionary<std::string, int> strict;
  // Visited after both dictionaries, so its value shows whether reading went on past them.
  int after = 0;
  template <class V>
  void VisitFields(V& v) {
    v("tolerant", tolerant);
    v("strict", strict);
    v("after", after);
  }
};

}  // namespace

ENGINE_TYPE_NAME(TableAsset, "Tests.Scriptable.TableAsset");
namespace {
void RegisterTestTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<TableAsset>(); }
}  // namespace

namespace {

TEST(OrderedDictionary, EnumeratesInInsertionOrderWithTheMapOperations) {
  OrderedDictionary<std::string, int> d;
  d.Add("zeta", 1);
  d.Add("alpha", 2);
  d.Add("mid", 3);
  EXPECT_EQ(PairsOf(d), (Pairs{{"zeta", 1}, {"alpha", 2}, {"mid", 3}}));

  d.Set("alpha", 20);  // an overwrite keeps the place
  EXPECT_TRUE(d.Remove("zeta"));
  EXPECT_FALSE(d.Remove("zeta"));
  d.Set("zeta", 10);  // added again: at the end
  // The missing key is first added at the end with the value 0, and the addition then makes it 5.
  d["new"] += 5;
  EXPECT_EQ(PairsOf(d), (Pairs{{"alpha", 20}, {"mid", 3}, {"zeta", 10}, {"new", 5}}));
  EXPECT_EQ(d.Count(), 4);

  EXPECT_THROW(d.Add("mid", 0), engine::ArgumentError);
  EXPECT_THROW((void)d.At("missing"), engine::KeyNotFoundError);
  int value = 0;
  EXPECT_TRUE(d.TryGetValue("mid", value));
  EXPECT_EQ(value, 3);
  EXPECT_FALSE(d.TryGetValue("missing", value));
  EXPECT_TRUE(d.ContainsKey("new"));
  EXPECT_TRUE(d.ContainsValue(20));

  // A copy has its own pairs and its own index.
  auto copy = d;
  // Goes through the copy's index. If the copied index still held iterators into the list of d,
  // this would change d, and the check on d below would fail.
  copy.At("mid") = 99;
  copy.Remove("alpha");
  EXPECT_EQ(d.At("mid"), 3);
  EXPECT_EQ(PairsOf(copy), (Pairs{{"mid", 99}, {"zeta", 10}, {"new", 5}}));
  // The lookup below goes through the moved index to a node of the moved list, so it fails if the
  // two no longer belong together.
  auto moved = std::move(copy);
  EXPECT_EQ(moved.At("zeta"), 10);

  std::string key;
  // Both keys hold 1, so the search by value has two matches and the order decides.
  OrderedDictionary<std::string, int> same{{"b", 1}, {"a", 1}};
  EXPECT_TRUE(foundation::utilities::TryGetKeyByValue(same, 1, key));
  EXPECT_EQ(key, "b") << "the first key in enumeration order";

  d.Clear();
  EXPECT_TRUE(d.empty());
}

class DictionaryLoadTest : public engine::testing::WorldFixture {
 protected:
  DictionaryLoadTest() {
    foundation::scriptable::RegisterScriptableTypes();
    RegisterTestTypes();
  }
  // Builds a TableAsset from bare fields through the same path as content. A failed load is
  // reported here without ending the test and comes back as null, so callers assert on the result
  // before using it.
  std::unique_ptr<TableAsset> Load(const Json& fields) {
    Json j = fields;
    // Sets the type on a copy of the fields, which is also what makes the static_cast below valid.
    j["$type"] = "Tests.Scriptable.TableAsset";
    std::string error;
    auto asset = engine::assets::CreateDataAssetFromJson(j, &error);
    EXPECT_TRUE(asset) << error;
    return std::unique_ptr<TableAsset>(static_cast<TableAsset*>(asset.release()));
  }
};

TEST_F(DictionaryLoadTest, RebuildsAfterLoadTolerantlyOrStrictly) {
  const std::string mismatch3and2 =
      "There are 3 keys and 2 values after deserialization. Make sure that both key and value types are serializable.";
  // One pair of lists, with the pairs each kind should rebuild from it and the error expected from
  // the strict kind.
  struct Case {
    const char* what;
    Json keys, values;
    Pairs tolerant, strict;
    std::string strictLog;
  };
  // With keys A, B, A and values 1, 2, 3, A is set to 1, B to 2, and A is then overwritten with 3
  // in its first place. With three keys and two values, the tolerant kind keeps min(3, 2) = 2
  // pairs, while the strict kind keeps none and logs both lengths.
  const Case cases[] = {
      {"repeated key",
       Json::parse(R"(["A","B","A"])"),
       Json::parse("[1,2,3]"),
       {{"A", 3}, {"B", 2}},
       {{"A", 3}, {"B", 2}},
       ""},
      {"more keys than values",
       Json::parse(R"(["A","B","C"])"),
       Json::parse("[1,2]"),
       {{"A", 1}, {"B", 2}},
       {},
       mismatch3and2},
      {"more values than keys",
       Json::parse(R"(["A"])"),
       Json::parse("[1,2]"),
       {{"A", 1}},
       {},
       "There are 1 keys and 2 values after deserialization. Make sure that both key and value types are "
       "serializable."},
      {"empty lists", Json::array(), Json::array(), {}, {}, ""},
      {"order kept",
       Json::parse(R"(["z","a","m"])"),
       Json::parse("[1,2,3]"),
       {{"z", 1}, {"a", 2}, {"m", 3}},
       {{"z", 1}, {"a", 2}, {"m", 3}},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Errors are counted per case, so those of the previous case must go first.
    log.Clear();
    Json lists = {{"keyData", c.keys}, {"valueData", c.values}};
    auto asset = Load({{"tolerant", lists}, {"strict", lists}, {"after", 7}});
    ASSERT_TRUE(asset);
    EXPECT_EQ(PairsOf(asset->tolerant), c.tolerant);
    EXPECT_EQ(PairsOf(asset->strict), c.strict);
    EXPECT_EQ(asset->after, 7) << "a broken dictionary does not stop the rest of the asset";
    if (c.strictLog.empty()) {
      EXPECT_EQ(log.Count(LogType::Error), 0);
    } else {
      // The tolerant dictionary read the same lists, so a count of one also shows that it paired
      // them up without logging.
      ASSERT_EQ(log.Count(LogType::Error), 1);
      EXPECT_EQ(log.Entries().back().message, c.strictLog);
    }
  }
}

TEST_F(DictionaryLoadTest, StoresInEnumerationOrderAndReloadsTheSamePairs) {
  TableAsset made;
  made.tolerant.Add("second", 2);
  made.tolerant.Add("first", 1);
  made.strict.Add("b", 20);
  made.strict.Add("a", 10);
  // Removing and adding "b" moves it behind "a", so the stored lists must read a, b with 10, 30.
  made.strict.Remove("b");
  made.strict.Add("b", 30);
  const Json stored = engine::assets::DataAssetToJson(made);
  // Compares the exact text, which pins the order of the fields as well as that of the pairs.
  EXPECT_EQ(stored.dump(),
            R"({"$type":"Tests.Scriptable.TableAsset","tolerant":{"keyData":["second","first"],"valueData":[2,1]},)"
            R"("strict":{"keyData":["a","b"],"valueData":[10,30]},"after":0})");

  auto loaded = Load(stored);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(PairsOf(loaded->tolerant), PairsOf(made.tolerant));
  EXPECT_EQ(PairsOf(loaded->strict), PairsOf(made.strict));
}

// The same tables in a plain record, read with the all-or-nothing reader.
struct Tables {
  SerializableDictionary<std::string, int> tolerant;
  SerializedDictionary<std::string, int> strict;
  template <class V>
  void VisitFields(V& v) {
    v("tolerant", tolerant);
    v("strict", strict);
  }
};

TEST_F(DictionaryLoadTest, ALoadStartsFromAnEmptyMapAndRejectsAWrongKind) {
  Tables asset;
  asset.tolerant.Add("code", 1);
  asset.strict.Add("code", 1);
  // Both maps already hold "code", which must not survive. The strict lists are empty but equal in
  // length, so this is a valid load that clears the map and not a mismatch.
  engine::serialization::Populate(Json::parse(R"({"tolerant":{"keyData":["x"],"valueData":[5]},
                                                  "strict":{"keyData":[],"valueData":[]}})"),
                                  asset);
  EXPECT_EQ(PairsOf(asset.tolerant), (Pairs{{"x", 5}}));
  EXPECT_TRUE(asset.strict.empty());

  std::string error;
  // A string stands where a list is expected. The list reader adds the name keyData to the error
  // and passes it on, and the message must also name the dictionary, so that a reader can find the
  // broken field.
  EXPECT_FALSE(engine::serialization::TryDeserialize(R"({"strict":{"keyData":"A","valueData":[]}})", asset, &error));
  EXPECT_NE(error.find("strict"), std::string::npos) << error;
  EXPECT_NE(error.find("keyData"), std::string::npos) << error;
  // A dictionary must be an object or null; a number is refused before either list is touched.
  EXPECT_FALSE(engine::serialization::TryDeserialize(R"({"tolerant":5})", asset, &error));
  EXPECT_EQ(PairsOf(asset.tolerant), (Pairs{{"x", 5}})) << "a failed read leaves the object as it was";
}

class ItemType : public foundation::utilities::EnhancedEnum {
 public:
  ItemType() = default;
  ItemType(const EnhancedEnum& other) : EnhancedEnum(other) {}  // NOLINT
  // Only declared here, because the class is still incomplete at this point; the definitions
  // follow it. The value constructor is private, so outside code cannot make further named values
  // with it.
  static const ItemType HealthPotion, ManaPotion;

 private:
  ItemType(int value, const char* name) : EnhancedEnum(value, name, "ItemType") {}
};
inline const ItemType ItemType::HealthPotion{1, "HealthPotion"};
inline const ItemType ItemType::ManaPotion{2, "ManaPotion"};

// A named dictionary that also watches its own after-load hook.
class ItemDictionary : public SerializedDictionary<ItemType, int> {
 public:
  // Reached from the JSON form through the private after-load hook, which calls this virtual
  // method. The base call must stay, since it is what rebuilds the map from the lists.
  void OnAfterDeserialize() override {
    ++rebuilds;
    SerializedDictionary::OnAfterDeserialize();
  }
  int rebuilds = 0;
};

// The JSON form is chosen by a tag base class, so a named subclass gets it without a
// specialization of its own.
TEST_F(DictionaryLoadTest, SmartEnumKeysAndNamedSubclassesRoundTrip) {
  ItemDictionary items;
  items.Add(ItemType::ManaPotion, 3);
  items.Add(ItemType::HealthPotion, 5);
  Json stored;
  engine::serialization::WriteValue(stored, items);
  // ManaPotion was added first, so it is the first key although its value, 2, is the higher one.
  EXPECT_EQ(stored["keyData"][0].dump(), R"({"_category":"ItemType","_value":2,"_enumName":"ManaPotion"})");

  ItemDictionary loaded;
  engine::serialization::ReadValue(stored, loaded);
  // One read must run the hook exactly once, and through the subclass's override.
  EXPECT_EQ(loaded.rebuilds, 1);
  EXPECT_EQ(loaded.At(ItemType::HealthPotion), 5) << "a key read from data finds the static instance's entry";
  EXPECT_EQ(loaded.begin()->first, ItemType::ManaPotion);
  // The text is made of category, name and value, so it shows that all three came back from the
  // data.
  EXPECT_EQ(loaded.begin()->first.ToString(), "ItemType_ManaPotion_2");
}

TEST(SerializableKeyValuePair, PersistsInPlainListsAndReplacesOneFieldAtATime) {
  std::vector<SerializableKeyValuePair<int, std::string>> lods{{0, "high"}, {2, "low"}};
  // Each call replaces one half of a pair: {2, "low"} becomes {2, "lowest"}, and {0, "high"}
  // becomes {1, "high"}.
  lods[1].Value("lowest");
  lods[0].Key(1);
  Json j;
  engine::serialization::WriteValue(j, lods);
  EXPECT_EQ(j.dump(), R"([{"key":1,"value":"high"},{"key":2,"value":"lowest"}])");
  std::vector<SerializableKeyValuePair<int, std::string>> back;
  engine::serialization::ReadValue(j, back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].key, 2);
  EXPECT_EQ(back[1].value, "lowest");
}

}  // namespace

namespace {

TEST_F(DictionaryLoadTest, SmartEnumDemoFillsAndResetsItsTables) {
  using foundation::scriptable::EnhancedEnumDemo;
  using foundation::utilities::EnemyType;
  // A sample of the smart enum's use, registered by its test only.
  engine::serialization::TypeRegistry::Instance().RegisterAll<EnhancedEnumDemo>();
  auto* demo = engine::GameObject::Create("Demo")->AddComponent<EnhancedEnumDemo>();
  EXPECT_EQ(demo->assignedItemType, foundation::utilities::ItemType::ManaPotion);
  demo->PopulateReadOnlyEnemyDictionary();
  // Marks one entry, so that a second fill that overwrote the table would be noticed.
  demo->readOnlyEnemyDictionary.At(EnemyType::Zombie) = "edited";
  demo->PopulateReadOnlyEnemyDictionary();  // not empty: left as it is
  ASSERT_EQ(demo->readOnlyEnemyDictionary.Count(), 3);
  EXPECT_EQ(demo->readOnlyEnemyDictionary.At(EnemyType::Zombie), "edited");
  EXPECT_EQ(demo->readOnlyEnemyDictionary.At(EnemyType::Cyborg), "This is a cyborg");

  // Stored and read back through the type registry as content names the component.
  demo->enemyType = EnemyType::Vampire;
  const auto* entry = engine::serialization::TypeRegistry::Instance().Find("EnhancedEnumDemo");
  ASSERT_NE(entry, nullptr);
  Json stored;
  entry->write(*demo, stored);
  // The copy is a separate object made by the registry entry, so what it holds after the read came
  // from the JSON or its own defaults and not from demo.
  auto copy = entry->create();
  entry->read(*copy, stored);
  auto& loaded = static_cast<EnhancedEnumDemo&>(*copy);
  EXPECT_EQ(loaded.enemyType, EnemyType::Vampire);
  EXPECT_EQ(loaded.readOnlyEnemyDictionary.Count(), 3);
  EXPECT_EQ(loaded.readOnlyEnemyDictionary.At(EnemyType::Vampire), "This is a vampire");
  // Zombie still comes first, so the enumeration order survived the round trip.
  EXPECT_EQ(loaded.readOnlyEnemyDictionary.begin()->first, EnemyType::Zombie);

  // Clears the chosen enemy type and the table, while the assigned item type is expected to keep
  // its initial value.
  demo->ResetValues();
  EXPECT_FALSE(demo->enemyType.has_value());
  EXPECT_TRUE(demo->readOnlyEnemyDictionary.empty());
  EXPECT_EQ(demo->assignedItemType, foundation::utilities::ItemType::ManaPotion);
}

}  // namespace

/*
 * Covers the path of a field from a live object to a stored record and back. PropertyRegistry
 * lists the fields a class visits, and ObjectSerializer stores their values under keys made from
 * type and name. ReadValue then finds a value through an index from key to position. The registry
 * is shared by the process, so each test registers Lamp before looking it up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serialization/object_serializer.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::serialization;

namespace {

enum class Mode { Off = 0, On = 1 };

// Nothing but its name sets _secret apart from the other visited fields, and that is enough to
// hide it at public visibility.
struct Lamp : Object {
  float intensity = 1.0f;
  Color tint = Color::White();
  std::vector<int> steps{1, 2};
  Mode mode = Mode::Off;
  std::string _secret = "own";

  template <class V>
  void VisitFields(V& v) {
    v("intensity", intensity);
    v("tint", tint);
    v("steps", steps);
    v("mode", mode);
    v("_secret", _secret);
  }
};

// Never registered, so it stands for the unknown class in one test and for an object of the wrong
// class in another.
struct Unlisted : Object {};

}  // namespace

ENGINE_TYPE_NAME(Lamp, "Tests.Serialization.Lamp");
ENGINE_TYPE_NAME(Mode, "Tests.Serialization.Mode");
namespace {
void RegisterSerializerTestTypes() { engine::serialization::PropertyRegistry::Instance().Register<Lamp>(); }
}  // namespace

namespace {

TEST(PropertyRegistry, ListsVisitedFieldsWithTypeNamesAndVisibility) {
  RegisterSerializerTestTypes();
  Lamp lamp;
  const TypeProperties* props = PropertyRegistry::Instance().Find(lamp);
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(props->fullName, "Tests.Serialization.Lamp");
  std::vector<std::string> names, types;
  for (const auto& p : props->properties) {
    names.push_back(p->Name());
    types.push_back(p->TypeName());
  }
  // The order is that of the calls in VisitFields.
  EXPECT_EQ(names, (std::vector<std::string>{"intensity", "tint", "steps", "mode", "_secret"}));
  // These spellings matter beyond display: PropertyKey takes a type name along with the field
  // name, so changing one changes the key, and values stored under the old key are no longer
  // found.
  EXPECT_EQ(types,
            (std::vector<std::string>{"float", "Engine.Color", "List<int32>", "Tests.Serialization.Mode", "string"}));
  EXPECT_TRUE(props->Find("steps")->IsList());
  EXPECT_FALSE(props->Find("tint")->IsList());

  // Public drops _secret and leaves 4 of the 5 fields; None does not filter and gives the same 5
  // as All.
  EXPECT_EQ(ObjectSerializer::SerializedProperties(lamp, MemberVisibility::Public).size(), 4u);
  EXPECT_EQ(ObjectSerializer::SerializedProperties(lamp, MemberVisibility::None).size(), 5u);
  EXPECT_EQ(ObjectSerializer::SerializedProperties(lamp, MemberVisibility::All).size(), 5u);
  Unlisted other;
  EXPECT_THROW((void)ObjectSerializer::SerializedProperties(other, MemberVisibility::All), InvalidOperationError);
}

TEST(PropertyRegistry, GetSetAndInPlaceListCopyOnAnyObjectOfTheClass) {
  RegisterSerializerTestTypes();
  Lamp a, b;
  const TypeProperties* props = PropertyRegistry::Instance().Find(a);
  const PropertyInfo* intensity = props->Find("intensity");
  const PropertyInfo* steps = props->Find("steps");

  a.intensity = 4.5f;
  intensity->Set(b, intensity->Get(a));
  EXPECT_EQ(b.intensity, 4.5f);

  // Four elements leave room for the two copied in, so the list can keep its buffer. Assigning a
  // new vector by move would change data() and fail the check below.
  b.steps = {9, 9, 9, 9};
  const int* before = b.steps.data();
  steps->CopyListInto(std::any(std::vector<int>{7, 8}), b);
  EXPECT_EQ(b.steps, (std::vector<int>{7, 8}));
  EXPECT_EQ(b.steps.data(), before);  // the target's own list, shortened in place

  // The any must hold exactly the field's type: 3 is an int, and it is refused for a float field
  // rather than converted.
  EXPECT_THROW(intensity->Set(b, std::any(3)), ArgumentError);
  Unlisted wrong;
  EXPECT_THROW((void)intensity->Get(wrong), ArgumentError);
}

TEST(ObjectSerializer, RecordRoundTripsThroughJsonAndReadsSingleValues) {
  RegisterSerializerTestTypes();
  Lamp lamp;
  lamp.intensity = 2.5f;
  lamp.tint = Color(1, 0.5f, 0, 1);
  lamp.steps = {3, 4, 5};
  lamp.mode = Mode::On;
  ObjectRecord stored = ObjectSerializer::Serialize(lamp, MemberVisibility::All);
  EXPECT_EQ(stored.typeName, "Tests.Serialization.Lamp");
  EXPECT_EQ(stored.hashes64.size(), 5u);

  ObjectRecord record;
  std::string error;
  // Going through text, not just the record in memory, shows that the record's own fields and the
  // values inside it survive JSON.
  ASSERT_TRUE(TryDeserialize(Serialize(stored), record, &error)) << error;
  ObjectSerializer::HashIndex index;
  // hashes64 and values run in parallel: the key at position i belongs to the value at position i.
  // The index saves a search for each field.
  for (std::size_t i = 0; i < record.hashes64.size(); ++i) index[record.hashes64[i]] = i;

  const TypeProperties* props = PropertyRegistry::Instance().Find(lamp);
  // The key width follows the version stored in the record; keys computed in the other width would
  // not match those in the index.
  const HashKind kind = ObjectSerializer::HashKindOf(record.version);
  auto tint = ObjectSerializer::ReadValue(*props->Find("tint"), index, record, MemberVisibility::All, kind);
  ASSERT_TRUE(tint.has_value());
  EXPECT_EQ(std::any_cast<Color>(*tint), Color(1, 0.5f, 0, 1));
  auto steps = ObjectSerializer::ReadValue(*props->Find("steps"), index, record, MemberVisibility::All, kind);
  EXPECT_EQ(std::any_cast<std::vector<int>>(*steps), (std::vector<int>{3, 4, 5}));
  // Own members are not read at public visibility.
  EXPECT_FALSE(ObjectSerializer::ReadValue(*props->Find("_secret"), index, record, MemberVisibility::Public, kind));
}

TEST(ObjectSerializer, KeysFollowTypeAndNameAndBadValuesFallBack) {
  RegisterSerializerTestTypes();
  EXPECT_EQ(ObjectSerializer::HashKindOf(2), HashKind::Bits64);
  EXPECT_EQ(ObjectSerializer::HashKindOf(1), HashKind::Bits32);
  // A value stored for another type under the same name is not found.
  EXPECT_NE(ObjectSerializer::PropertyKey("float", "intensity", HashKind::Bits64),
            ObjectSerializer::PropertyKey("int32", "intensity", HashKind::Bits64));
  // 32-bit keys wrap in 32 bits and keep their sign when widened.
  const auto sum = static_cast<std::uint32_t>(ObjectSerializer::Hash32("float")) +
                   static_cast<std::uint32_t>(ObjectSerializer::Hash32("intensity"));
  // The sum is made unsigned because signed overflow is undefined. The cast through int32 then
  // extends the sign: a sum of 0xFFFFFFFE becomes -2, not 4294967294.
  EXPECT_EQ(ObjectSerializer::PropertyKey("float", "intensity", HashKind::Bits32),
            static_cast<std::int64_t>(static_cast<std::int32_t>(sum)));

  engine::testing::LogCapture log;
  Lamp lamp;
  const PropertyInfo* intensity = PropertyRegistry::Instance().Find(lamp)->Find("intensity");
  ObjectRecord record;
  record.typeName = "Tests.Serialization.Lamp";
  // The key is the right one and only the value is wrong, so the lookup succeeds and the
  // conversion is what fails. The result is an empty optional with a warning, not an exception.
  record.hashes64 = {ObjectSerializer::PropertyKey(*intensity, HashKind::Bits64)};
  record.values = Json::array({"not a number"});
  ObjectSerializer::HashIndex index{{record.hashes64[0], 0}};
  EXPECT_FALSE(ObjectSerializer::ReadValue(*intensity, index, record, MemberVisibility::All, HashKind::Bits64));
  EXPECT_TRUE(log.Contains(LogType::Warning, "stored value of 'intensity'"));
  index[record.hashes64[0]] = 5;  // a position beyond the values
  EXPECT_FALSE(ObjectSerializer::ReadValue(*intensity, index, record, MemberVisibility::All, HashKind::Bits64));
}

}  // namespace

/*
 * Pins down how visited structs become JSON text and come back, and how TypeRegistry makes and
 * fills an object found by name. Record mixes field kinds: the tests write it, load partial text
 * over it, feed it bad text and send it on a round trip. Registered goes through the process-wide
 * registry instead, so its test registers the class first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/serialization/json.h"
#include "engine/serialization/type_registry.h"

using namespace engine;
using namespace engine::serialization;

namespace {

// B is 5, not 1, so the written number shows the enumerator's value rather than its position.
enum class Kind { A = 0, B = 5 };

struct Inner {
  int n = 1;
  template <class V>
  void VisitFields(V& v) {
    v("n", n);
  }
  bool operator==(const Inner&) const = default;
};

// The starting values differ from zero and empty, so a field wrongly cleared by a load shows up.
// The two counters are not visited: they record hook calls and stay out of the JSON.
struct Record {
  std::string name = "default";
  int level = 3;
  float speed = 1.0f;
  float ratio = 0.1f;
  double big = 2.5;
  bool flag = true;
  Kind kind = Kind::B;
  std::optional<int> maybe;
  std::vector<int> list{7};
  Inner inner;
  Vector3 where{1, 2, 3};
  int afterLoadCalls = 0;
  int beforeStoreCalls = 0;

  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("level", level);
    v("speed", speed);
    v("ratio", ratio);
    v("big", big);
    v("flag", flag);
    v("kind", kind);
    v("maybe", maybe);
    v("list", list);
    v("inner", inner);
    v("where", where);
  }
  void OnAfterDeserialize() { ++afterLoadCalls; }
  void OnBeforeSerialize() { ++beforeStoreCalls; }
};

TEST(Json, WritesFieldsInDeclarationOrderWithShortestFloats) {
  Record r;
  // Floats are written as the shortest text that reads back the same: 0.1f gives 0.1, not its
  // widened double 0.10000000149011612. A whole 1.0f keeps its ".0", and an empty optional is
  // written as null.
  EXPECT_EQ(Serialize(r),
            R"({"name":"default","level":3,"speed":1.0,"ratio":0.1,"big":2.5,"flag":true,"kind":5,"maybe":null,)"
            R"("list":[7],"inner":{"n":1},"where":{"x":1.0,"y":2.0,"z":3.0}})");
  EXPECT_EQ(r.beforeStoreCalls, 1);
}

TEST(Json, PopulateKeepsConstructorValuesForMissingNamesAndIgnoresUnknown) {
  Record r;
  ASSERT_TRUE(TryDeserialize(R"({"level":9,"unknown":[1,2],"list":[1,2],"maybe":4})", r));
  EXPECT_EQ(r.level, 9);
  EXPECT_EQ(r.name, "default");
  EXPECT_EQ(r.list, (std::vector<int>{1, 2})) << "a loaded list replaces the constructor's list";
  EXPECT_EQ(r.maybe, 4);
  EXPECT_EQ(r.afterLoadCalls, 1);

  Record empty;
  ASSERT_TRUE(TryDeserialize("{}", empty));
  // Compared as text because Record has no operator==. The load has raised empty.afterLoadCalls to
  // 1, but that counter is not visited, so the texts still match.
  EXPECT_EQ(Serialize(empty), Serialize(Record{}));
}

struct BadCase {
  const char* text;
  const char* why;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Failures then print the reason.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.why; }

class JsonRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonRejects, WrongKindOrNotJsonLeavesTheObjectUnchanged) {
  Record r;
  // 42 is neither the default 3 nor a value in the texts. In the cut-short case level 7 comes
  // before the break, so a load that wrote fields while parsing would be caught.
  r.level = 42;
  std::string error;
  EXPECT_FALSE(TryDeserialize(GetParam().text, r, &error)) << GetParam().why;
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(r.level, 42);
}

// The range cases sit just past a type's limit or far beyond it: 9999999999 exceeds the int
// maximum 2147483647, 1e39 exceeds a float's 3.4e38 and 1e999 a double's 1.8e308. 1e300 does fit a
// double, so it has to be caught when converted to an integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRejects,
    ::testing::Values(BadCase{"not json", "not JSON"}, BadCase{R"({"level":"x"})", "text for a number"},
                      BadCase{R"({"level":1.5})", "fraction for a whole number"},
                      BadCase{R"({"flag":1})", "number for a flag"}, BadCase{R"({"level":9999999999})", "out of range"},
                      BadCase{R"({"list":{}})", "object for a list"}, BadCase{"[1,2]", "array for a record"},
                      BadCase{R"({"level":7,)", "cut short"},
                      BadCase{R"({"level":1e300})", "exponent beyond any integer"},
                      BadCase{R"({"level":-1e300})", "negative exponent beyond any integer"},
                      BadCase{R"({"speed":1e39})", "beyond a float"}, BadCase{R"({"big":1e999})", "beyond a double"},
                      BadCase{R"({"where":{"x":1e39}})", "vector component beyond a float"}));

TEST(Json, RoundTripIsExact) {
  Record r;
  r.speed = 123.456f;
  r.ratio = 1e-7f;
  r.name = "é ünïcode";
  r.maybe = -3;
  Record back;
  ASSERT_TRUE(TryDeserialize(Serialize(r), back));
  // Exact equality is intended: the written digits must parse back to the very same float.
  EXPECT_EQ(back.speed, r.speed);
  EXPECT_EQ(back.ratio, r.ratio);
  EXPECT_EQ(back.name, r.name);
  EXPECT_EQ(back.maybe, r.maybe);
  EXPECT_EQ(Serialize(back), Serialize(r));
}

class Registered : public Object {
 public:
  int hp = 10;
  template <class V>
  void VisitFields(V& v) {
    v("hp", hp);
  }
};

}  // namespace

ENGINE_TYPE_NAME(Registered, "Tests.Serialization.Registered");
namespace {
void RegisterTestTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<Registered>(); }
}  // namespace

TEST(TypeRegistry, FindsByFullAndShortNameAndReadsFields) {
  RegisterTestTypes();
  auto& reg = TypeRegistry::Instance();
  // The pointer leads into the registry's vector, so it holds only while no further class is
  // added.
  const TypeEntry* byFull = reg.Find("Tests.Serialization.Registered");
  ASSERT_NE(byFull, nullptr);
  EXPECT_EQ(reg.Find("Registered"), byFull);
  EXPECT_EQ(reg.Find("Nope"), nullptr);
  auto obj = byFull->create();
  byFull->read(*obj, Json::parse(R"({"hp":3})"));
  EXPECT_EQ(static_cast<Registered&>(*obj).hp, 3);
  // FindFor goes by the object's dynamic type, so the Object reference still leads to the entry of
  // Registered.
  EXPECT_EQ(reg.FindFor(*obj), byFull);
}

/*
 * Exercises the small helpers for collections, range mapping, vectors, parsing, weighted picks,
 * safe event calls, object hierarchies and JSON. Many tests run a table of cases through one
 * function, with null, empty and boundary inputs beside the ordinary ones. Where a helper reports
 * trouble through the log, the test captures the log and checks the text or the number of errors.
 * Tests that need game objects or random picks run on a world fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/event.h"
#include "engine/testing/world_fixture.h"
#include "foundation/utilities/collection_extensions.h"
#include "foundation/utilities/component_extensions.h"
#include "foundation/utilities/json_extensions.h"
#include "foundation/utilities/math_extensions.h"
#include "foundation/utilities/other_extensions.h"
#include "foundation/utilities/primitive_type_extensions.h"
#include "foundation/utilities/re_mapper.h"
#include "foundation/utilities/weighted_random_picker.h"

using namespace foundation::utilities;
using engine::LogType;

namespace {

// The gap before Snow makes its number differ from its position, so parsing "5" has to go by
// value.
enum class Weather { Clear = 0, Rain = 1, Snow = 5 };

}  // namespace

// A specialisation has to stand in a namespace enclosing the template, so the unnamed namespace is
// closed before it and reopened after. It also has to precede the first use of the names.
template <>
struct foundation::utilities::EnumNames<Weather> {
  static constexpr std::pair<std::string_view, Weather> values[] = {
      {"Clear", Weather::Clear}, {"Rain", Weather::Rain}, {"Snow", Weather::Snow}};
};

namespace {

TEST(CollectionExtensions, HaveIndexAndIsNullOrEmpty) {
  const std::vector<int> empty;
  const std::vector<int> three{1, 2, 3};
  const std::vector<int>* missing = nullptr;
  struct Case {
    const std::vector<int>* list;
    int index;
    bool expected;
  };
  // The index has to satisfy 0 <= index < size: for three elements 2 passes and 3 fails, and a
  // null list has no index at all.
  const Case cases[] = {{&empty, 0, false}, {&three, -1, false}, {&three, 0, true},
                        {&three, 2, true},  {&three, 3, false},  {missing, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(HaveIndex(c.list, c.index), c.expected) << c.index;

  EXPECT_TRUE(IsNullOrEmpty(missing));
  EXPECT_TRUE(IsNullOrEmpty(empty));
  EXPECT_FALSE(IsNullOrEmpty(three));
}

TEST(CollectionExtensions, DistinctByKeepsTheFirstOfEachKeyInSourceOrder) {
  const std::vector<std::string> words{"apple", "avocado", "banana", "blueberry", "cherry"};
  auto firstLetter = [](const std::string& s) { return s[0]; };
  EXPECT_EQ(DistinctBy(words, firstLetter), (std::vector<std::string>{"apple", "banana", "cherry"}));

  // The comparer works on the keys: 'a' is 97 and 'c' is 99, both odd, so cherry counts as a
  // repeat of apple, while 'b' is 98 and stays.
  auto sameParity = [](char a, char b) { return (a % 2) == (b % 2); };
  EXPECT_EQ(DistinctBy(words, firstLetter, sameParity), (std::vector<std::string>{"apple", "banana"}));

  const std::vector<std::string>* missing = nullptr;
  EXPECT_THROW((void)DistinctBy(missing, firstLetter), engine::ArgumentError);
  std::function<char(const std::string&)> noSelector;
  EXPECT_THROW((void)DistinctBy(words, noSelector), engine::ArgumentError);
  std::function<bool(char, char)> noComparer;
  EXPECT_THROW((void)DistinctBy(words, firstLetter, noComparer), engine::ArgumentError);
}

TEST(CollectionExtensions, TryGetKeyByValueFindsTheFirstKeyInEnumerationOrder) {
  const std::map<std::string, int> table{{"a", 1}, {"b", 2}, {"c", 1}};
  // The stale text shows that a failed search resets the key to empty instead of leaving the old
  // one.
  std::string key = "stale";
  EXPECT_TRUE(TryGetKeyByValue(table, 1, key));
  EXPECT_EQ(key, "a");
  EXPECT_FALSE(TryGetKeyByValue(table, 7, key));
  EXPECT_EQ(key, "");
  const std::map<std::string, int>* missing = nullptr;
  key = "stale";
  EXPECT_FALSE(TryGetKeyByValue(missing, 1, key));
  EXPECT_EQ(key, "");
}

TEST(ReMapper, MapsClampsAndRejectsBadRanges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float value, vMin, vMax, mMin, mMax, expected;
    const char* log;
  };
  const Case cases[] = {
      {5, 0, 10, 0, 1, 0.5f, nullptr},
      {-1, 0, 10, 0, 1, 0, nullptr},
      {11, 0, 10, 0, 1, 1, nullptr},
      {2.5f, 0, 10, 1, 0, 0.75f, nullptr},  // a downward mapping range
      {5, 10, 0, 0, 1, 0, "ReMapper:: valueRangeMin > valueRangeMax"},
      {5, 3, 3, 0.25f, 1, 0.25f, nullptr},  // zero-width value range: the lower target bound
      {3, 3, 3, 0.25f, 1, 0.25f, nullptr},
      {5, 0, 10, 2, 2, 2, nullptr},
      {5, 0, 10, nan, 1, -1, "Error!"},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps an error logged by one row from being counted in the next.
    engine::testing::LogCapture log;
    EXPECT_FLOAT_EQ(ReMapper::ReMap(c.value, c.vMin, c.vMax, c.mMin, c.mMax), c.expected)
        << c.value << " in " << c.vMin << ".." << c.vMax << " onto " << c.mMin << ".." << c.mMax;
    // A row without a log text also demands silence: a right result with an unexpected error still
    // fails.
    if (c.log) EXPECT_TRUE(log.Contains(LogType::Error, c.log));
    else EXPECT_EQ(log.Count(LogType::Error), 0);
  }
}

TEST(ReMapper, ClampTakesTheBoundsInEitherOrder) {
  struct Case {
    float value, first, second, expected;
  };
  const Case cases[] = {{-1, 0, 1, 0}, {2, 0, 1, 1},       {0.5f, 0, 1, 0.5f}, {-1, 1, 0, 0},
                        {2, 1, 0, 1},  {0.5f, 1, 0, 0.5f}, {9, 3, 3, 3}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ReMapper::Clamp(c.value, c.first, c.second), c.expected);
}

TEST(MathExtensions, ApproximatelyComparesTheLargestAxisDifference) {
  const engine::Vector3 a{1, 2, 3};
  EXPECT_TRUE(Approximately(a, a, 0));
  EXPECT_FALSE(Approximately(a, {1, 2, 3.0001f}, 0));
  // The axes differ by about 0.1, 0.1 and 0, so the largest is within 0.11, while their sum or the
  // vector's length of about 0.14 would not be.
  EXPECT_TRUE(Approximately(a, {1.1f, 1.9f, 3}, 0.11f));
  EXPECT_FALSE(Approximately(a, {1.1f, 1.9f, 3.2f}, 0.11f));
}

TEST(PrimitiveTypeExtensions, TextsToNumbersAndEnumerations) {
  engine::testing::LogCapture log;
  EXPECT_EQ(ToInt("42"), 42);
  EXPECT_EQ(ToInt("-7"), -7);
  EXPECT_EQ(log.Count(LogType::Error), 0);
  // Trailing letters spoil the whole number: the result is 0 with an error, not the leading 12.
  EXPECT_EQ(ToInt("12ab"), 0);
  EXPECT_TRUE(log.Contains(LogType::Error, "Can't parsing int: 12ab"));

  // ParseEnum ignores case, unlike TryParseEnum below; both also take a number written as text.
  EXPECT_EQ(ParseEnum<Weather>("snow"), Weather::Snow);
  EXPECT_EQ(ParseEnum<Weather>("1"), Weather::Rain);
  EXPECT_THROW((void)ParseEnum<Weather>("Hail"), engine::ArgumentError);

  Weather w = Weather::Clear;
  EXPECT_TRUE(TryParseEnum("Rain", w));
  EXPECT_EQ(w, Weather::Rain);
  EXPECT_TRUE(TryParseEnum("5", w));
  EXPECT_EQ(w, Weather::Snow);
  // Dropping the earlier lines makes the next log check depend on this parse alone.
  log.Clear();
  EXPECT_FALSE(TryParseEnum("rain", w)) << "the try-parse is case-sensitive";
  EXPECT_TRUE(log.Contains(LogType::Error, "Cannot parse enum: rain"));
}

struct Weighted : IWeightedItem {
  explicit Weighted(float w) : weight(w) {}
  float weight;
  [[nodiscard]] float Percentage() const override { return weight; }
};

class WeightedRandomPickerTest : public engine::testing::WorldFixture {};

TEST_F(WeightedRandomPickerTest, NeverPicksAZeroWeightAndFollowsTheWeights) {
  const std::vector<Weighted> items{Weighted(0), Weighted(25), Weighted(75)};
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 4000; ++i) {
    // The invalid start value exposes a picker that never writes the index, and the range is
    // asserted before the index is used on the counts.
    int index = -1;
    const Weighted& picked = WeightedRandomPicker::PickWithIndex(items, index);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    // The picker returns a reference to the element in the list, not to a copy, and the index
    // names that same element.
    EXPECT_EQ(&picked, &items[static_cast<std::size_t>(index)]);
    ++counts[index];
  }
  EXPECT_EQ(counts[0], 0);
  // Over 4000 picks the standard deviation of this share is about 0.007, so a tolerance of 0.03
  // leaves more than four deviations for chance.
  EXPECT_NEAR(counts[1] / 4000.0, 0.25, 0.03);
  EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);

  // Pointers to items are picked the same way.
  auto only = std::make_unique<Weighted>(1);
  auto none = std::make_unique<Weighted>(0);
  // The weightless item stands first, so simply taking the front of the list would fail.
  const std::vector<Weighted*> pointers{none.get(), only.get()};
  EXPECT_EQ(WeightedRandomPicker::Pick(pointers), only.get());
}

TEST_F(WeightedRandomPickerTest, MisuseFailsWithItsTexts) {
  const std::vector<Weighted> empty;
  const std::vector<Weighted>* missing = nullptr;
  const std::vector<Weighted> zeros{Weighted(0), Weighted(0)};
  // Returns the failure's text, or "no failure" when nothing was thrown, so a call that wrongly
  // succeeds fails the text comparison. It catches any standard exception, which is why the types
  // are checked separately.
  auto message = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("no failure");
  };
  EXPECT_THROW((void)WeightedRandomPicker::Pick(empty), engine::ArgumentError);
  EXPECT_EQ(message([&] { (void)WeightedRandomPicker::Pick(empty); }), "The list cannot be null or empty.");
  EXPECT_EQ(message([&] { (void)WeightedRandomPicker::Pick(missing); }), "The list cannot be null or empty.");
  // A list with no weight at all is a different failure type from an empty or null list.
  EXPECT_THROW((void)WeightedRandomPicker::Pick(zeros), engine::InvalidOperationError);
  EXPECT_EQ(message([&] { (void)WeightedRandomPicker::Pick(zeros); }), "Total percentage must be greater than zero.");
}

TEST_F(WeightedRandomPickerTest, InclusiveRandomStaysInsideItsBounds) {
  for (int i = 0; i < 1000; ++i) {
    float r = RandomRangeInclusive(2.0f, 3.0f);
    ASSERT_GE(r, 2.0f);
    ASSERT_LE(r, 3.0f);
  }
  EXPECT_EQ(RandomRangeInclusive(4.0f, 4.0f), 4.0f);
}

TEST(OtherExtensions, InvokeSafeLogsAFailingListenerAndCarriesOn) {
  engine::testing::LogCapture log;
  engine::Event<int> event;
  InvokeSafe(event, 1);  // no listeners: nothing happens
  std::vector<int> seen;
  // The failing listener subscribes first, so the second one receives 7 only if the call carries
  // on after the exception.
  event.Subscribe([](int) { throw std::runtime_error("listener broke"); });
  event.Subscribe([&](int v) { seen.push_back(v); });
  InvokeSafe(event, 7);
  EXPECT_EQ(seen, std::vector<int>{7});
  ASSERT_EQ(log.Count(LogType::Error), 1);
  const std::string& line = log.Entries().back().message;
  // Searching backwards from position 0 can match only at the start, so this tests that the line
  // begins with the text.
  EXPECT_EQ(line.rfind("Exception occured in action engine::Event<int>.\n", 0), 0u) << line;
  EXPECT_NE(line.find("listener broke"), std::string::npos);

  std::function<void(int)> action = [](int) { throw std::runtime_error("action broke"); };
  InvokeSafe(action, 3);
  EXPECT_TRUE(log.Contains(LogType::Error, "action broke"));
  // Calling an empty std::function would throw; the error count stays at 2, one from the event and
  // one from the action, so it was skipped.
  std::function<void(int)> unset;
  InvokeSafe(unset, 3);
  EXPECT_EQ(log.Count(LogType::Error), 2);

  ForceRemoveAllListeners(event);
  EXPECT_TRUE(event.Empty());
}

class HierarchyTest : public engine::testing::WorldFixture {
 protected:
  engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) {
    return engine::GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
  }
};

struct Marker : engine::Component {};

TEST_F(HierarchyTest, FindDeepChildTriesEachLevelsChildrenBeforeGoingDeeper) {
  // Root holds A, C and Direct; A holds B, which holds a Target and a second Direct; C holds
  // another Target.
  auto* root = Make("Root");
  auto* a = Make("A", root);
  auto* b = Make("B", a);
  auto* deepTarget = Make("Target", b);
  auto* c = Make("C", root);
  auto* shallowOther = Make("Target", c);
  auto* direct = Make("Direct", root);
  auto* deepDirect = Make("Direct", b);
  (void)deepDirect;

  // The root's own child wins over the deeper Direct, although A's subtree comes earlier among the
  // children.
  EXPECT_EQ(FindDeepChild(root->GetTransform(), "Direct"), direct->GetTransform());
  // A's subtree is searched to the end before C's.
  EXPECT_EQ(FindDeepChild(root->GetTransform(), "Target"), deepTarget->GetTransform());
  EXPECT_EQ(FindDeepChild(c->GetTransform(), "Target"), shallowOther->GetTransform());
  // A name with a slash is followed as a path, here from B to its child.
  EXPECT_EQ(FindDeepChild(root->GetTransform(), "B/Target"), deepTarget->GetTransform());
  EXPECT_EQ(FindDeepChild(nullptr, "Target"), nullptr);
  EXPECT_EQ(FindDeepChild(root->GetTransform(), "Nowhere"), nullptr);

  EXPECT_EQ(FindDeepChild<engine::GameObject>(root->GetTransform(), "B"), b);
  EXPECT_EQ(log.Count(LogType::Error), 0);
  // B exists but has no Marker, so the typed search gives null and logs one error that names both
  // the object sought and the search's start.
  EXPECT_EQ(FindDeepChild<Marker>(root->GetTransform(), "B"), nullptr);
  ASSERT_EQ(log.Count(LogType::Error), 1);
  const auto& entry = log.Entries().back();
  EXPECT_NE(entry.message.find("B"), std::string::npos);
  EXPECT_NE(entry.message.find("Root"), std::string::npos);
  EXPECT_EQ(entry.context, root);
}

TEST_F(HierarchyTest, ComponentHelpers) {
  auto* grand = Make("Grand");
  auto* parent = Make("Parent", grand);
  auto* self = Make("Self", parent);
  self->AddComponent<Marker>();
  EXPECT_EQ(FindNearestParentWith<Marker>(self), nullptr) << "the object itself is not considered";
  grand->AddComponent<Marker>();
  EXPECT_EQ(FindNearestParentWith<Marker>(self), grand);

  Marker* existing = self->GetComponent<Marker>();
  EXPECT_EQ(GetOrAddComponent<Marker>(self), existing);
  // The parent gains its Marker only now; added earlier, it would have been the nearest match
  // above instead of grand.
  EXPECT_NE(GetOrAddComponent<Marker>(parent), nullptr);
  EXPECT_EQ(parent->GetComponent<Marker>(), GetOrAddComponent<Marker>(parent));

  parent->GetTransform()->SetRotation(engine::Quat::Euler({0, 90, 0}));
  engine::Quaternion world = TransformRotation(*parent->GetTransform(), engine::Quat::Euler({90, 0, 0}));
  engine::Quaternion expected = engine::Quat::Euler({0, 90, 0}) * engine::Quat::Euler({90, 0, 0});
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_NEAR(std::fabs(glm::dot(world, expected)), 1.0f, 1e-5f);
}

struct Settings {
  std::string title = "race";
  std::vector<float> laps{1.5f};
  template <class V>
  void VisitFields(V& v) {
    // The order of these calls fixes the order of the keys in the JSON text expected below.
    v("title", title);
    v("laps", laps);
  }
};

TEST(JsonExtensions, SerializeAndDeepCopy) {
  Settings s;
  EXPECT_EQ(SerializeObject(s), R"({"title":"race","laps":[1.5]})");
  EXPECT_EQ(SerializeObject(s, true), "{\n  \"title\": \"race\",\n  \"laps\": [\n    1.5\n  ]\n}");
  // As a double, 0.1f is about 0.10000000149, so the writer has to use the short float form.
  EXPECT_EQ(SerializeObject(0.1f), "0.1");

  Settings copy = DeepCopyObjectWithJson(s);
  // Changing the copy and then checking the source shows that the two share neither the list nor
  // the text.
  copy.laps.push_back(2);
  copy.title = "changed";
  EXPECT_EQ(s.laps.size(), 1u);
  EXPECT_EQ(s.title, "race");
  // These channel values are exact in binary, so plain equality holds after the trip through text.
  EXPECT_EQ(DeepCopyObjectWithJson(engine::Color(0.5f, 0.25f, 1, 1)), engine::Color(0.5f, 0.25f, 1, 1));
}

}  // namespace

/*
 * Checks that smart enum values are compared by their identity text, built from category, name and
 * number, and not by address, subclass or hash. A small state enum supplies ordinary values, while
 * a second subclass builds arbitrary triples, including ones with missing texts. The last test
 * writes a value to JSON and reads it back by several routes, each of which has to end with the
 * same identity.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/errors.h"
#include "engine/serialization/json.h"
#include "foundation/utilities/enhanced_enum.h"
#include "foundation/utilities/state_enum.h"

using foundation::utilities::EnhancedEnum;
using foundation::utilities::StateEnum;

namespace {

class GameState : public StateEnum {
 public:
  GameState() = default;
  // Accepts any smart enum, not just a GameState, so the conversion does not check the category.
  GameState(const EnhancedEnum& other) : StateEnum(other) {}  // NOLINT
  // The class is still incomplete here, so its own constants can only be declared; their
  // definitions follow the class.
  static const GameState Initialize;
  static const GameState LoadGameScene;

 private:
  // Being private, it leaves the class's own constants as the place where new value and name pairs
  // are made.
  GameState(int value, const char* name) : StateEnum(value, name, "GameState") {}
};
inline const GameState GameState::Initialize{0, "Initialize"};
inline const GameState GameState::LoadGameScene{2, "LoadGameScene"};

// Builds values of any category, also with missing texts, as misuse would.
class Probe : public EnhancedEnum {
 public:
  Probe() = default;
  Probe(int value, const char* name, const char* category) : EnhancedEnum(value, name, category) {}
};

static_assert(!std::equality_comparable_with<EnhancedEnum, std::string>,
              "a smart enum never equals a plain text, not even its own identity text");

TEST(EnhancedEnum, CopyIsEqualToItsStaticInstanceByEveryMeasure) {
  // The copy lives at another address, so the checks below fail if equality rests on object
  // identity.
  const GameState copy(GameState::Initialize);
  EXPECT_TRUE(copy == GameState::Initialize);
  EXPECT_FALSE(copy != GameState::Initialize);
  EXPECT_TRUE(copy.Equals(GameState::Initialize));
  EXPECT_TRUE(copy.Equals(static_cast<const EnhancedEnum*>(&GameState::Initialize)));
  EXPECT_EQ(copy.GetHashCode(), GameState::Initialize.GetHashCode());
  EXPECT_EQ(copy.ToString(), "GameState_Initialize_0");
  EXPECT_EQ(GameState::Initialize.ToString(), "GameState_Initialize_0");
  EXPECT_EQ(GameState::LoadGameScene.UniqueIdentifier(), "GameState_LoadGameScene_2");
  EXPECT_EQ(GameState::LoadGameScene.EnumName(), "LoadGameScene");
  EXPECT_EQ(GameState::LoadGameScene.Category(), "GameState");
  EXPECT_FALSE(GameState::Initialize == GameState::LoadGameScene);
  // The cast selects the pointer overload, where null equals no value.
  EXPECT_FALSE(copy.Equals(static_cast<const EnhancedEnum*>(nullptr)));
}

TEST(EnhancedEnum, MissingValuesCompareLikeTheOriginalOperators) {
  using Maybe = std::optional<GameState>;
  // An empty optional plays the part of a null reference: two empty ones are equal, and an empty
  // one differs from any value.
  struct Case {
    Maybe left, right;
    bool equal;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, true},
      {GameState::Initialize, std::nullopt, false},
      {std::nullopt, GameState::Initialize, false},
      {GameState::Initialize, GameState(GameState::Initialize), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.left != c.right, !c.equal);
  }
}

TEST(EnhancedEnum, EqualityIsByIdentityTextNotBySubclassNorByHash) {
  // Same category, name and number made through another subclass: equal.
  const Probe sameTriple(0, "Initialize", "GameState");
  EXPECT_TRUE(sameTriple == GameState::Initialize);
  EXPECT_TRUE(GameState::Initialize.Equals(sameTriple));

  // These two identity texts share a 32-bit hash; they are still different values.
  const Probe a(0, "n137008", "Probe");
  const Probe b(0, "n1084130", "Probe");
  // If the hash function changes and the pair no longer collides, the test stops here, because the
  // checks below would prove nothing about collisions.
  ASSERT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  EXPECT_FALSE(a.Equals(b));

  // Both keys fall into the same bucket, so the map can tell them apart only through equality.
  std::unordered_map<Probe, int> byKey{{a, 1}, {b, 2}};
  EXPECT_EQ(byKey.size(), 2u);
  EXPECT_EQ(byKey.at(a), 1);
  EXPECT_EQ(byKey.at(Probe(a)), 1);
}

TEST(EnhancedEnum, MissingTextsFailNamingTheFirstMissingParameter) {
  struct Case {
    const char* name;
    const char* category;
    const char* named;
  };
  const Case cases[] = {
      {nullptr, "GameState", "enumName"}, {"Initialize", nullptr, "categoryName"}, {nullptr, nullptr, "enumName"}};
  // With both texts missing the failure names enumName, so the name has to be checked before the
  // category.
  for (const auto& c : cases) {
    try {
      Probe p(0, c.name, c.category);
      // Reached only when the constructor accepted the missing text; an exception of another type
      // escapes the catch and fails the test as well.
      ADD_FAILURE() << "expected a failure naming " << c.named;
    } catch (const engine::ArgumentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

TEST(EnhancedEnum, ValueReadFromDataPrintsAndHashesLikeItsConstructedTwin) {
  namespace ser = engine::serialization;
  ser::Json stored;
  ser::WriteValue(stored, GameState::LoadGameScene);
  // Comparing the whole text fixes the field names and their order, which stored data depends on.
  EXPECT_EQ(stored.dump(), R"({"_category":"GameState","_value":2,"_enumName":"LoadGameScene"})");

  GameState loaded;
  ser::ReadValue(stored, loaded);
  EXPECT_EQ(loaded.ToString(), "GameState_LoadGameScene_2");
  EXPECT_EQ(loaded.GetHashCode(), GameState::LoadGameScene.GetHashCode());
  EXPECT_TRUE(loaded == GameState::LoadGameScene);

  // A value filled field by field, without the after-load hook, still builds its text on use.
  GameState filled;
  ser::JsonReader reader{&stored};
  filled.VisitFields(reader);
  EXPECT_TRUE(filled == GameState::LoadGameScene);

  // Reading over a value that was already used replaces its identity.
  GameState reused(GameState::Initialize);
  // This call makes the object build its text before the load, so a text kept from the old
  // identity would show up below.
  ASSERT_EQ(reused.ToString(), "GameState_Initialize_0");
  ser::ReadValue(stored, reused);
  EXPECT_EQ(reused.ToString(), "GameState_LoadGameScene_2");
}

}  // namespace

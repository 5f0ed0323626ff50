#include "engine/core/not_copied.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace {

// A record with a lookup cache that points into its own fields, as the configs keep one.
struct Record {
  std::string name;
  engine::NotCopied<const std::string*> cachedName;

  const std::string* Name() {
    if (!*cachedName) *cachedName = &name;
    return *cachedName;
  }
};

// A field that needs another first value must not be wrapped: the wrapper has no way to take one.
static_assert(!std::is_constructible_v<engine::NotCopied<int>, int>);

TEST(NotCopied, ACopyOrAMoveStartsEmptyAndAnAssignedOneLetsGoOfItsOwn) {
  Record original;
  original.name = "car";
  ASSERT_EQ(original.Name(), &original.name);

  Record copy(original);
  EXPECT_EQ(copy.name, "car");
  EXPECT_EQ(*copy.cachedName, nullptr);
  EXPECT_EQ(copy.Name(), &copy.name);          // built again, into the copy
  EXPECT_EQ(original.Name(), &original.name);  // the original keeps its own

  Record moved(std::move(copy));
  EXPECT_EQ(*moved.cachedName, nullptr);  // it pointed into the record moved from
  EXPECT_EQ(moved.Name(), &moved.name);

  Record assigned;
  assigned.name = "truck";
  ASSERT_EQ(assigned.Name(), &assigned.name);
  assigned = original;
  EXPECT_EQ(assigned.name, "car");
  EXPECT_EQ(*assigned.cachedName, nullptr);  // it described the old value
  EXPECT_EQ(assigned.Name(), &assigned.name);
}

TEST(NotCopied, MakesAnOwnerOfAMoveOnlyValueCopyable) {
  struct Holder {
    int settings = 0;
    engine::NotCopied<std::unique_ptr<int>> block;
  };
  static_assert(std::is_copy_constructible_v<Holder> && std::is_copy_assignable_v<Holder>);
  Holder a{7, {}};
  *a.block = std::make_unique<int>(1);
  Holder b(a);
  EXPECT_EQ(b.settings, 7);
  EXPECT_EQ(*b.block, nullptr);
  ASSERT_NE(*a.block, nullptr);
  EXPECT_EQ(**a.block, 1);
}

}  // namespace

namespace {

struct Owner {
  engine::LifeToken life;
};

TEST(LifeToken, AWatchExpiresWithItsOwnerAndACopyHasItsOwn) {
  std::weak_ptr<bool> watch;
  std::weak_ptr<bool> copyWatch;
  {
    auto original = std::make_unique<Owner>();
    watch = original->life.Watch();
    Owner copy(*original);
    copyWatch = copy.life.Watch();
    original.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(copyWatch.expired()) << "the copy's work goes on after the original is gone";
  }
  EXPECT_TRUE(copyWatch.expired());
}

}  // namespace

/*
 * Checks data assets that load themselves on first use from a JSON resource named after their
 * class. The fixture writes such files into a temporary folder and points Resources at it;
 * Instance then loads and caches, Exists only reports, and Unload drops the cached object. Further
 * tests cover absent and mistyped resources, unloading all classes at once, and a new world
 * loading afresh.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/resources.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "foundation/utilities/singleton_data_asset.h"

using namespace engine;
using engine::assets::Resources;
using foundation::utilities::SingletonDataAsset;
using foundation::utilities::SingletonDataAssetBase;

namespace test_assets {

class RaceSettings final : public SingletonDataAsset<RaceSettings> {
 public:
  float countdown = 3.0f;
  template <class V>
  void VisitFields(V& v) {
    v("countdown", countdown);
  }
};

class PoolContainer final : public SingletonDataAsset<PoolContainer> {
 public:
  int size = 4;
  template <class V>
  void VisitFields(V& v) {
    v("size", size);
  }
};

class AbsentConfig final : public SingletonDataAsset<AbsentConfig> {};

// Its resource names another class.
class WrongConfig final : public SingletonDataAsset<WrongConfig> {};

}  // namespace test_assets

ENGINE_TYPE_NAME(test_assets::RaceSettings, "Tests.Singletons.RaceSettings");
ENGINE_TYPE_NAME(test_assets::PoolContainer, "Tests.Singletons.PoolContainer");
ENGINE_TYPE_NAME(test_assets::AbsentConfig, "Tests.Singletons.AbsentConfig");
ENGINE_TYPE_NAME(test_assets::WrongConfig, "Tests.Singletons.WrongConfig");
namespace {
void RegisterSingletonTestTypes() {
  // WrongConfig is not in this list; its resource names RaceSettings, so loading it creates an
  // object of that class instead.
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<test_assets::RaceSettings, test_assets::PoolContainer, test_assets::AbsentConfig>();
}
}  // namespace

using namespace test_assets;

namespace {

class SingletonDataAssetTest : public engine::testing::WorldFixture {
 protected:
  SingletonDataAssetTest() {
    RegisterSingletonTestTypes();
    // Has to be set before any Instance call, or the files written below would not be found.
    Resources::SetRoot(dataDir.Str());
    Write("RaceSettings", R"({"$type":"Tests.Singletons.RaceSettings","countdown":5})");
    Write("PoolContainer", R"({"$type":"Tests.Singletons.PoolContainer","size":12})");
    Write("WrongConfig", R"({"$type":"Tests.Singletons.RaceSettings"})");
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next load reads it.
    std::ofstream(dataDir.Str() + "/" + name + ".json") << text;
  }
};

TEST_F(SingletonDataAssetTest, LoadsOnceUnderItsClassNameAndAgainAfterUnload) {
  EXPECT_FALSE(RaceSettings::Exists());
  RaceSettings* settings = RaceSettings::Instance();
  ASSERT_NE(settings, nullptr);
  // 5 comes from the file; the class default of 3 would mean that the field was never read.
  EXPECT_FLOAT_EQ(settings->countdown, 5.0f);
  EXPECT_TRUE(RaceSettings::Exists());
  EXPECT_EQ(RaceSettings::Instance(), settings);

  // Tracks the object itself, so it can show that Unload destroys the asset and does not merely
  // clear the cached pointer.
  Ref<RaceSettings> old = settings;
  RaceSettings::Unload();
  EXPECT_FALSE(RaceSettings::Exists());
  EXPECT_FALSE(old);       // unloaded from memory, not only forgotten
  RaceSettings::Unload();  // nothing held: nothing happens

  // Rewritten with 7 so that a fresh read can be told from a leftover copy holding 5.
  Write("RaceSettings", R"({"$type":"Tests.Singletons.RaceSettings","countdown":7})");
  RaceSettings* reloaded = RaceSettings::Instance();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_FLOAT_EQ(reloaded->countdown, 7.0f);
}

TEST_F(SingletonDataAssetTest, MissingOrMistypedResourcesYieldNone) {
  EXPECT_EQ(AbsentConfig::Instance(), nullptr);
  EXPECT_EQ(AbsentConfig::Instance(), nullptr);
  EXPECT_FALSE(AbsentConfig::Exists());
  EXPECT_TRUE(log.Entries().empty());  // a missing asset is not reported
  // The load is tried again on every call, so a resource that appears later is found.
  Write("AbsentConfig", R"({"$type":"Tests.Singletons.AbsentConfig"})");
  EXPECT_NE(AbsentConfig::Instance(), nullptr);

  EXPECT_EQ(WrongConfig::Instance(), nullptr);
  // The file exists and loads, but as a RaceSettings, so the caller gets null plus an error. A
  // missing file yields null silently.
  EXPECT_TRUE(log.Contains(LogType::Error, "'WrongConfig' is not a Tests.Singletons.WrongConfig"));
}

TEST_F(SingletonDataAssetTest, TheSweepUnloadsEveryClassInUse) {
  ASSERT_NE(RaceSettings::Instance(), nullptr);
  ASSERT_NE(PoolContainer::Instance(), nullptr);
  // A lower bound, because other tests in the same process may have registered further classes.
  EXPECT_GE(SingletonDataAssetBase::RegisteredClassCount(), 2u);
  auto sweep = SingletonDataAssetBase::UnloadAllWithReflection();
  // The sweep is finished when the call returns, so the checks below need no frame in between.
  EXPECT_TRUE(sweep.IsCompleted());
  EXPECT_FALSE(RaceSettings::Exists());
  EXPECT_FALSE(PoolContainer::Exists());
  // A swept class is still usable: the next Instance call loads it again.
  EXPECT_NE(PoolContainer::Instance(), nullptr);
}

TEST_F(SingletonDataAssetTest, EachWorldLoadsItsOwnInstance) {
  ASSERT_NE(RaceSettings::Instance(), nullptr);
  // The instance ends with its world, so Exists turns false without an Unload call.
  world.reset();
  EXPECT_FALSE(RaceSettings::Exists());
  world = std::make_unique<World>();
  // Points Resources at the test folder again for the new world before the first load there.
  Resources::SetRoot(dataDir.Str());
  EXPECT_NE(RaceSettings::Instance(), nullptr);
}

}  // namespace

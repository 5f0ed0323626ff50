/*
 * Runs Resources against a temporary folder holding one good and three broken files, written anew
 * for each test. It checks that a name loads once and keeps its pointer, that failures are logged
 * with the name, and that a broken file is read again only after it changes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/resources.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::assets;

namespace {

void RegisterTestTypes();  // after the type names below

class TuningAsset : public DataAsset {
 public:
  float grip = 1.0f;
  // Left out of VisitFields, so it is neither read nor written and counts only OnLoaded calls.
  int loads = 0;
  template <class V>
  void VisitFields(V& v) {
    v("grip", grip);
  }
  void OnLoaded() override { ++loads; }
};

class ResourcesTest : public engine::testing::WorldFixture {
 protected:
  ResourcesTest() {
    RegisterTestTypes();
    Resources::SetRoot(dataDir.Str());
    Write("Tuning", R"({"$type":"Tests.Assets.TuningAsset","grip":2.5})");
    Write("Broken", R"({"$type":"Tests.Assets.TuningAsset","grip":"high"})");
    Write("NotJson", "{{{");
    Write("Unknown", R"({"$type":"Nope"})");
  }
  // Replaces an existing file, which is how a test mends a broken one.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dataDir.Str() + "/" + name + ".json") << text;
  }
};

}  // namespace

// The anonymous namespace is closed around this line so that the type name is declared at global
// scope, before RegisterAll uses it.
ENGINE_TYPE_NAME(TuningAsset, "Tests.Assets.TuningAsset");
namespace {
void RegisterTestTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<TuningAsset>(); }
}  // namespace

TEST_F(ResourcesTest, LoadsOnceByNameAndCallsOnLoaded) {
  auto* a = Resources::Load<TuningAsset>("Tuning");
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->grip, 2.5f);
  EXPECT_EQ(a->loads, 1);
  EXPECT_EQ(Resources::Load<TuningAsset>("Tuning"), a);
  EXPECT_EQ(a->SourceKey(), "Tuning");
}

TEST_F(ResourcesTest, BadFilesFailWithALogLineNamingTheFile) {
  // "../escape" is refused by the name check before any file is looked for.
  for (const char* name : {"Broken", "NotJson", "Unknown", "Missing", "../escape"}) {
    log.Clear();
    EXPECT_EQ(Resources::Load(name), nullptr) << name;
    EXPECT_TRUE(log.Contains(LogType::Error, name)) << name;
  }
  EXPECT_EQ(Resources::TryLoad("Missing"), nullptr);
}

TEST_F(ResourcesTest, ABrokenFileAskedForEveryFrameIsReportedOnceUntilItChanges) {
  for (const char* name : {"NotJson", "Broken", "Unknown"}) {
    log.Clear();
    for (int call = 0; call < 1000; ++call) {
      EXPECT_EQ(Resources::TryLoad(name), nullptr);
      EXPECT_EQ(Resources::Load(name), nullptr);
    }
    // 2000 calls per name, one log line.
    EXPECT_EQ(log.CountContaining(std::string("failed to load '") + name + "'"), 1) << name;
  }
  // Mended, it loads on the next call.
  Write("NotJson", R"({"$type":"Tests.Assets.TuningAsset","grip":3.0})");
  // The mended text is longer than "{{{", so the size alone tells the files apart, even if both
  // writes got the same time.
  auto* mended = Resources::Load<TuningAsset>("NotJson");
  ASSERT_NE(mended, nullptr);
  EXPECT_FLOAT_EQ(mended->grip, 3.0f);
}

TEST_F(ResourcesTest, WritesContentFormWithTypeFirst) {
  auto* a = Resources::Load<TuningAsset>("Tuning");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(DataAssetToJson(*a).dump(), R"({"$type":"Tests.Assets.TuningAsset","grip":2.5})");
}

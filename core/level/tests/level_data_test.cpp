/*
 * Checks the level data types and the series cache, from plain values up to files on disk. The
 * first tests build objects in memory and pin their defaults, fallbacks and validity rules, and
 * one takes the static behaviour registry through registering, lookup and removal. The last test
 * writes a small content folder, points both asset loaders at it, runs the cache coroutine frame
 * by frame and then reads which levels the asset system holds. The content roots and the series
 * container are shared static state, so that test unloads the container around each case.
 */
#include <gtest/gtest.h>

#include "core/level/game_map_data.h"
#include "core/level/level_data.h"
#include "core/level/level_data_cache.h"
#include "core/level/level_property_overriders.h"
#include "core/level/race_series_data.h"
#include "core/level/types.h"
#include "engine/assets/addressables.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/tasks/task.h"

using namespace core::level;
using engine::Vector3;

namespace {

class LevelDataTest : public engine::testing::WorldFixture {
 protected:
  // Registered before each test body, because the content files written below name these types in
  // "$type" and the overriders name them as strings.
  LevelDataTest() { RegisterLevelTypes(); }
};

}  // namespace

TEST_F(LevelDataTest, SeriesMapsAndPointsAnswerAsAuthored) {
  RaceSeriesData series;
  // The argument is the current index, with -1 for none yet. An empty series has no next level;
  // with three levels, -1 leads to 0, 1 leads to 2, and the last index, 2, leads to -1.
  EXPECT_EQ(series.GetNextLevelIndex(-1), -1);
  series.levels.resize(3);
  EXPECT_EQ(series.GetNextLevelIndex(-1), 0);
  EXPECT_EQ(series.GetNextLevelIndex(1), 2);
  EXPECT_EQ(series.GetNextLevelIndex(2), -1);
  // Adding one to this value overflows a 32-bit int, so the answer must come from a check that
  // does not depend on the sum.
  EXPECT_EQ(series.GetNextLevelIndex(2147483647), -1);

  MapTransformData point;
  EXPECT_FALSE(point.IsValid());
  // One index is not enough: lane 0 alone leaves the point invalid. Zero counts as a set value for
  // both indices.
  point.laneIndex = 0;
  EXPECT_FALSE(point.IsValid());
  point.waypointIndex = 0;
  EXPECT_TRUE(point.IsValid());

  GameMapData map;
  EXPECT_EQ(map.mapName, "Default Map");
  EXPECT_FALSE(map.HasBaseSceneToLoad());
  EXPECT_EQ(RaceSeriesDataContainer{}.loopStartLevelIndex, 62);
}

TEST_F(LevelDataTest, FinishPositionFallsBackToTheLastCheckpointOnlyWhenTheLineIsUnset) {
  LevelRaceData race;
  EXPECT_EQ(race.GetFinishPosition(), Vector3(0));
  // Offsets this small, under a hundredth of a unit, still count as an unset line, so the last of
  // the two checkpoints answers. Once the line sits at z 1200 it wins, although the checkpoints
  // are still there.
  race.finishLineTransformData.position = Vector3(0.005f, 0, -0.009f);
  race.checkpoints.resize(2);
  race.checkpoints[1].position = Vector3(5, 0, 900);
  EXPECT_EQ(race.GetFinishPosition(), Vector3(5, 0, 900));
  race.finishLineTransformData.position = Vector3(0, 0, 1200);
  EXPECT_EQ(race.GetFinishPosition(), Vector3(0, 0, 1200));

  LevelData level;
  level.levelName = "Level_3";
  // The level name stands in until a display name is set.
  EXPECT_EQ(level.GetDisplayName(), "Level_3");
  level.SetDisplayName("Sunset Run");
  EXPECT_EQ(level.GetDisplayName(), "Sunset Run");
}

TEST_F(LevelDataTest, OverridersTargetOnlyRegisteredTypesOnMarkedObjects) {
  engine::GameObject* go = engine::GameObject::Create("Lamp");
  auto* marker = go->AddComponent<OverridableBehaviour>();
  marker->id = 7;
  // The id was assigned only after AddComponent returned, so the marker is registered by hand
  // under 7.
  OverridableBehaviourRegistry::Register(marker);
  ASSERT_EQ(OverridableBehaviourRegistry::GetBehaviour(7), marker);

  OverriderData overrider;
  overrider.id = 7;
  foundation::presets::PersistablePreset preset;
  engine::serialization::ObjectRecord record;
  // The record carries a type name and no fields, which is enough for the validity check; no
  // preset is applied in this test.
  record.typeName = "Core.Level.OverridableBehaviour";
  preset.SetData(record);
  overrider.preset = preset;
  overrider.componentTypeSerializedForPreset = "Core.Level.OverridableBehaviour";

  struct Case {
    const char* type;
    bool valid;
  };
  // The name must be the full registered one, and it must also fit the marked object: LevelData is
  // a registered type, yet the object carries no such component.
  for (const Case& c : {Case{"Core.Level.OverridableBehaviour", true}, Case{"OverridableBehaviour", false},
                        Case{"Std.Filesystem.Path", false}, Case{"Core.Level.LevelData", false}, Case{"", false}}) {
    SCOPED_TRACE(c.type);
    overrider.componentTypeSerialized = c.type;
    EXPECT_EQ(overrider.IsValid(), c.valid);
  }
  overrider.componentTypeSerialized = "Core.Level.OverridableBehaviour";
  // The target name is valid again here, so the mismatch in the preset's type name alone makes the
  // overrider invalid.
  overrider.componentTypeSerializedForPreset = "Core.Level.Other";
  EXPECT_FALSE(overrider.IsValid());

  // An unset id is refused with its message; a missing id finds nothing.
  OverridableBehaviour unset;
  OverridableBehaviourRegistry::Register(&unset);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "This OverridableBehaviour id is not set!"));
  EXPECT_EQ(OverridableBehaviourRegistry::GetBehaviour(-1), nullptr);
  OverridableBehaviourRegistry::Unregister(7);
  EXPECT_EQ(OverridableBehaviourRegistry::GetBehaviour(7), nullptr);
  // A null level is accepted: this step passes by the call returning.
  OverridableBehaviourRegistry::ApplyLevelOverriders(nullptr);
}

namespace {

// A content folder with n race series of two levels each; the container lists them in order,
// with "" at the positions given as unusable.
void WriteSeries(const std::filesystem::path& root, int n, std::vector<int> unusable) {
  using engine::testing::WriteFile;
  std::filesystem::create_directories(root / "resources");
  std::filesystem::create_directories(root / "levels");
  std::string catalog = R"({"entries": [)";
  std::string list;
  // Builds a 32-character id: a letter, then i * 10 + k padded to 31 digits. Series 1 and its
  // first level both get the number 10, so the leading 'a' or 'b' is what keeps them apart. The
  // result and its terminator fit in the 40-byte buffer.
  auto guid = [](char kind, int i, int k) {
    char buf[40];
    std::snprintf(buf, sizeof(buf), "%c%031d", kind == 's' ? 'a' : 'b', i * 10 + k);
    return std::string(buf);
  };
  for (int i = 0; i < n; ++i) {
    std::string levels;
    for (int k = 0; k < 2; ++k) {
      const std::string file = "levels/l" + std::to_string(i) + "_" + std::to_string(k) + ".json";
      // Both levels of a series share one name, so a fully loaded series 0 shows up as "L0" twice.
      WriteFile(root / file, R"({"$type": "Core.Level.LevelData", "levelName": "L)" + std::to_string(i) + "\"}");
      // A level entry can always end in a comma, because its series entry follows it in the
      // catalog. The series entry leaves the comma out when it is the last one.
      catalog += R"({"address": "Levels/)" + std::to_string(i * 10 + k) + R"(", "guid": ")" + guid('l', i, k) +
                 R"(", "file": ")" + file + R"(", "type": "DataAsset", "labels": ["LevelData"]},)";
      levels += (k ? "," : "") + ("\"" + guid('l', i, k) + "\"");
    }
    const std::string file = "levels/s" + std::to_string(i) + ".json";
    WriteFile(root / file, R"({"$type": "Core.Level.RaceSeriesData", "seriesName": "S)" + std::to_string(i) +
                               R"(", "levels": [)" + levels + "]}");
    catalog += R"({"address": "Series/)" + std::to_string(i) + R"(", "guid": ")" + guid('s', i, 0) + R"(", "file": ")" +
               file + R"(", "type": "DataAsset", "labels": ["RaceSeries"]})" + (i + 1 < n ? "," : "");
    // An unusable series still gets its files and catalog entry; only its place in the container's
    // list is blanked, so the later positions do not shift.
    const bool bad = std::find(unusable.begin(), unusable.end(), i) != unusable.end();
    list += (i ? "," : "") + ("\"" + (bad ? std::string() : guid('s', i, 0)) + "\"");
  }
  WriteFile(root / "catalog.json", catalog + "]}");
  WriteFile(root / "resources" / "RaceSeriesDataContainer.json",
            R"({"$type": "Core.Level.RaceSeriesDataContainer", "_dataList": [)" + list + "]}");
}

std::vector<std::string> LoadedLevelNames() {
  std::vector<std::string> names;
  // Operations that loaded something else, such as a series, give null here and are passed over.
  for (const auto& op : engine::assets::Addressables::GetAllOperations())
    if (auto* level = op.ResultAs<LevelData>()) names.push_back(level->levelName);
  return names;
}

}  // namespace

TEST_F(LevelDataTest, CacheLoadsTheFirstTwoUsableSeriesAndTheirLevels) {
  struct Case {
    int count;
    std::vector<int> unusable;
    std::vector<std::string> cached;
  };
  // With nothing blanked, series 0 and 1 are expected out of five; blanking 1 brings in series 2
  // instead. In the three-entry list with a blank first place, only series 1 is expected. An empty
  // list must still finish and log both messages.
  for (const Case& c : {Case{5, {}, {"L0", "L0", "L1", "L1"}}, Case{5, {1}, {"L0", "L0", "L2", "L2"}},
                        Case{3, {0}, {"L1", "L1"}}, Case{0, {}, {}}}) {
    SCOPED_TRACE(c.count);
    // A new world and a cleared log keep an earlier case's operations and messages from satisfying
    // this one.
    world = std::make_unique<engine::World>();
    log.Clear();
    // The count and the number of blanks name the folder (content50, content51, content31,
    // content00), so no two cases share files.
    const auto root = dataDir.Path() / ("content" + std::to_string(c.count) + std::to_string(c.unusable.size()));
    WriteSeries(root, c.count, c.unusable);
    engine::assets::Addressables::SetContentRoot(root.string());
    engine::assets::Resources::SetRoot((root / "resources").string());
    // Drops a container read from the previous root, so that the cache has to read the one just
    // written.
    RaceSeriesDataContainer::Unload();
    bool done = false;
    // The flag is passed as a parameter and not captured: the lambda object is gone after this
    // statement, while the coroutine frame keeps its parameters across the wait.
    [](bool& finished) -> engine::Task<> {
      co_await LevelDataCache::CacheAsync();
      finished = true;
    }(done)
                              .Forget();
    ASSERT_TRUE(FramesUntil([&] { return done; }));
    std::vector<std::string> names = LoadedLevelNames();
    // Sorted because the order of the operations is not part of what is checked.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.cached);
    EXPECT_TRUE(log.Contains("All race series cached in "));
    EXPECT_TRUE(log.Contains("All level data cached in "));
    RaceSeriesDataContainer::Unload();
  }
}

/*
 * Tests the level debug screen in a headless world, with the real level and level creation
 * services but a fake race and a fake level flow. The fixture fills the static Services, and
 * TestScope registers them in the container, so they must be set before the scope is created.
 * Tests then open the screen, step frames until its loads are done, work its pickers and read the
 * result from FakeFlow, FakeRace, the saved records or the loader. Several tests also check that
 * the screen returns what it loaded.
 */
#include "devtools/leveldebug/level_debug_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/economy/types.h"
#include "core/level/level_data.h"
#include "core/level/race_series_data.h"
#include "core/level/runtime/level_creation_service.h"
#include "core/level/runtime/level_flow.h"
#include "core/level/runtime/level_start_context.h"
#include "core/level/types.h"
#include "core/records/level_local_data.h"
#include "core/records/user_data.h"
#include "core/records/vehicle_control_data.h"
#include "core/vehicles/types.h"
#include "devtools/testsuite/test_suite.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/debugui/debug_ui.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/render/testing/golden_image.h"
#include "engine/testing/world_fixture.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/loader/asset_load_params.h"
#include "foundation/loader/provided_asset.h"
#include "foundation/loader/types.h"
#include "foundation/localdata/storage.h"
#include "traffic/roads/types.h"

namespace devtools::leveldebug::tests {

// The race under the screen: it only says whether it is paused.
class FakeRace final : public core::level::ILevelRace {
 public:
  engine::Task<> StartRace(std::shared_ptr<core::level::LevelStartContext>) override { co_return; }
  engine::Task<> QuitRace() override { co_return; }
  [[nodiscard]] std::string CurrentRaceId() const override { return "race"; }
  void PauseRace() override {
    paused = true;
    // The counters tell a call from a state: a test may set paused directly, and the count then
    // shows whether the screen called PauseRace on top of that.
    ++pauses;
  }
  void ResumeRace() override {
    paused = false;
    ++resumes;
  }
  [[nodiscard]] bool IsPaused() const override { return paused; }
  bool paused = false;
  int pauses = 0;
  int resumes = 0;
};

// The game's level flow: records the level it is asked to load.
class FakeFlow final : public core::level::ILevelFlow {
 public:
  [[nodiscard]] std::shared_ptr<core::level::LevelStartContext> CurrentLevelContext() const override { return nullptr; }
  engine::Task<bool> LoadLevel(std::shared_ptr<core::level::LevelStartContext> context,
                               core::level::LevelStartType startType) override {
    // Keeping the shared pointer lets a test read the context after the start has completed; a
    // null pointer here means that no level was asked for.
    loaded = std::move(context);
    type = startType;
    // Reports success straight away without loading anything, so a start ends as it would after a
    // good load.
    co_return true;
  }
  engine::Task<bool> LoadNextLevel() override { co_return false; }
  engine::Task<> LoadMainMenu() override { co_return; }
  std::shared_ptr<core::level::LevelStartContext> loaded;
  // Empty until LoadLevel runs, so a start that never reached the flow cannot compare equal to a
  // start type.
  std::optional<core::level::LevelStartType> type;
};

// Hands the fixture's objects to TestScope, whose Configure receives nothing but the builder. The
// pointers are static, so they outlive a test unless the fixture's destructor clears them.
struct Services {
  static inline std::shared_ptr<core::level::LevelService> levels;
  static inline std::shared_ptr<core::level::LevelCreationService> creation;
  static inline std::shared_ptr<FakeFlow> flow;
};

// Container scope for the tests. Configure copies the pointers out of Services when the scope is
// built, so replacing a pointer there later does not change the registration.
class TestScope final : public foundation::injection::LifetimeScopeWrapper<TestScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& b) override {
    b.RegisterInstance(Services::levels).As<core::level::ILevelService>();
    b.RegisterInstance(Services::creation).AsSelf();
    // Registered under the interface alone, so code that resolves the flow does not learn that it
    // is a fake.
    b.RegisterInstance(Services::flow).As<core::level::ILevelFlow>();
  }
};

}  // namespace devtools::leveldebug::tests

// Stands at global scope with the fully qualified type, which is why the namespace is closed above
// and opened again below.
ENGINE_TYPE_NAME(devtools::leveldebug::tests::TestScope, "Tests.LevelDebug.TestScope");

namespace devtools::leveldebug::tests {
namespace {

using core::records::LevelLocalData;
using foundation::localdata::Storage;

// Counted uses the loader has handed out and not yet had back.
int LoaderUses() {
  // Sums over handlers rather than counting them: one handler with two uses and another with one
  // give 3.
  int uses = 0;
  for (const auto& [key, handler] : foundation::loader::AddressableLoader::LoadedHandlers())
    uses += static_cast<int>(handler->ProvidedAssets().size());
  return uses;
}

// Series of the shipped content: 0 tutorial (1 level), 1 progression (9), 2 loop (3).
class LevelDebugScreenTest : public engine::testing::WorldFixture {
 protected:
  // The order matters: types are registered first, then Services is filled, and only then is the
  // scope created, because Configure reads those pointers. The single frame lets the new scope
  // start before a test touches the screen.
  LevelDebugScreenTest() {
    foundation::loader::RegisterLoaderTypes();
    traffic::roads::RegisterRoadsTypes();
    core::vehicles::RegisterVehiclesTypes();
    core::level::RegisterLevelTypes();
    core::economy::RegisterEconomyTypes();
    Services::levels = std::make_shared<core::level::LevelService>();
    Services::creation = std::make_shared<core::level::LevelCreationService>();
    Services::flow = std::make_shared<FakeFlow>();
    TestScope::CreateScope();
    Frames(1);
  }
  // The world goes first, so the scope and the screen are gone before the last references to the
  // services are dropped. The screen reference dangles from that point on.
  ~LevelDebugScreenTest() override {
    world.reset();
    Services::levels.reset();
    Services::creation.reset();
    Services::flow.reset();
  }
  // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, not
  // the calling test, which goes on with its next line.
  void OpenAndWait() {
    screen.Open();
    ASSERT_TRUE(FramesUntil([this] { return !screen.IsLoading() && screen.StartInteractable(); }, 600));
  }
  // Needed after choosing another series, since the level picker is not ready to use until that
  // series' levels have loaded.
  void WaitForLoads() {
    ASSERT_TRUE(FramesUntil([this] { return !screen.IsLoading(); }, 600));
  }
  // A race being played, as the level service holds it.
  std::shared_ptr<FakeRace> PlayRace() {
    auto race = std::make_shared<FakeRace>();
    auto context = std::make_shared<core::level::LevelStartContext>();
    // The context and the returned pointer share one race, so the test sees the very pause and
    // resume calls the screen makes through the level service.
    context->raceStateManager = race;
    Services::levels->SetCurrentLevelStartContext(context);
    return race;
  }

  // Bound by a member initializer, so it runs after the base fixture has built the world but
  // before the constructor body registers types and services. Getting the extension must therefore
  // not depend on either.
  LevelDebugScreen& screen = world->GetExtension<LevelDebugScreen>();
};

// Indices count from zero, so series 1 with level 5 is the sixth of nine progression levels. The
// test leaves the saved values alone between the openings, yet the second one shows 0 and 0: the
// saved position is taken up once, not at each opening.
TEST_F(LevelDebugScreenTest, TheFirstOpeningShowsTheSavedPositionAndLaterOnesTheFirstLevel) {
  auto& saved = Storage::GetData<LevelLocalData>();
  saved.currentSeriesIndex = 1;
  saved.currentLevelIndex = 5;
  OpenAndWait();
  EXPECT_EQ(screen.SeriesSelector().options, (std::vector<std::string>{"Tutorial", "Progression", "Loop"}));
  EXPECT_EQ(screen.SeriesSelector().index, 1);
  EXPECT_EQ(screen.LevelSelector().options.size(), 9u);
  EXPECT_EQ(screen.LevelSelector().index, 5);
  EXPECT_TRUE(log.Contains("Race series loaded in "));
  EXPECT_TRUE(log.Contains("All levels loaded in "));
  screen.Close();
  OpenAndWait();
  EXPECT_EQ(screen.SeriesSelector().index, 0);
  EXPECT_EQ(screen.LevelSelector().index, 0);
}

// Series 1, level 4, AutoGasSwerve without the assist: a debug start of that level with that
// controller, and the saved progress stays where it was.
TEST_F(LevelDebugScreenTest, StartsTheChosenLevelAsADebugStartWithoutMovingProgress) {
  auto& saved = Storage::GetData<LevelLocalData>();
  saved.currentSeriesIndex = 1;
  saved.currentLevelIndex = 2;
  // A car the player does not own, hovered last in the garage: refused, the start goes on.
  auto& user = Storage::GetData<core::records::UserData>();
  user.ownedVehicleIds = {"Hatchback"};
  user.lastSelectedVehicleId = "Hatchback";
  user.lastHoveredVehicleForDebug = "SuperGT";
  OpenAndWait();
  screen.SeriesSelector().Choose(1);
  WaitForLoads();
  screen.LevelSelector().Choose(4);
  const auto& controls = screen.ControlSelector().options;
  // Looked up by name, so the test does not depend on the order in which the schemes are listed.
  // The distance from the start of the list is the index the picker expects.
  const auto swerve = std::find(controls.begin(), controls.end(), "AutoGasSwerve");
  ASSERT_NE(swerve, controls.end());
  screen.ControlSelector().Choose(static_cast<int>(swerve - controls.begin()));
  // Entry 1 of this picker turns the assist off, as the next check shows.
  screen.AssistSelector().Choose(1);
  EXPECT_FALSE(LevelDebugScreen::SteeringStabilizerActive);
  // The controller is written to the saved record as soon as it is picked, before the level is
  // started.
  EXPECT_EQ(Storage::GetData<core::records::VehicleControlData>().currentController,
            vehicle::inputtypes::ControllerType::AutoGasSwerve);
  auto start = screen.StartLevel();
  ASSERT_TRUE(FramesUntil([&start] { return start.IsCompleted(); }, 600));
  start.Result();
  ASSERT_TRUE(Services::flow->loaded);
  EXPECT_EQ(Services::flow->loaded->seriesIndex, 1);
  EXPECT_EQ(Services::flow->loaded->levelIndex, 4);
  EXPECT_EQ(Services::flow->loaded->levelData->levelName, "Progression_4");
  // The level comes from the progression series, but a debug start must not count as progression,
  // or finishing it could move the saved position.
  EXPECT_FALSE(Services::flow->loaded->IsProgressionLevel());
  EXPECT_EQ(Services::flow->type, core::level::LevelStartType::Debug);
  EXPECT_FALSE(screen.IsOpen());
  // The saved position is still series 1, level 2, although series 1, level 4 was started.
  EXPECT_EQ(saved.currentSeriesIndex, 1);
  EXPECT_EQ(saved.currentLevelIndex, 2);
  // The hovered SuperGT is not among the owned cars, so neither the saved selection nor the
  // started context takes it.
  EXPECT_EQ(user.lastSelectedVehicleId, "Hatchback");
  EXPECT_EQ(Services::flow->loaded->ownedVehicleData.vehicleId, "Hatchback");
  // The flag is static and survives the fixture, so it is switched back on for the tests that
  // follow.
  LevelDebugScreen::SteeringStabilizerActive = true;
}

// The controller picker opens at the saved scheme; a saved number that names no scheme leaves it
// where it was.
TEST_F(LevelDebugScreenTest, TheControllerPickerShowsTheSavedScheme) {
  auto& controls = Storage::GetData<core::records::VehicleControlData>();
  controls.currentController = vehicle::inputtypes::ControllerType::SliderGyro;
  OpenAndWait();
  // A reference, read again after the screen has been closed and reopened, so it relies on the
  // selector keeping the same options list throughout.
  const auto& names = screen.ControlSelector().options;
  // Stops the test before an index past the end is used on the next line.
  ASSERT_LT(screen.ControlSelector().index, static_cast<int>(names.size()));
  EXPECT_EQ(names[static_cast<std::size_t>(screen.ControlSelector().index)], "SliderGyro");
  screen.Close();
  controls.currentController = static_cast<vehicle::inputtypes::ControllerType>(999);
  OpenAndWait();
  EXPECT_EQ(names[static_cast<std::size_t>(screen.ControlSelector().index)], "SliderGyro");
}

// The first opening and closing make one pause and one resume. For the second round the test sets
// the flag itself, which counts as neither, so both counters must still be 1 at the end: the
// screen neither pauses a paused race nor resumes one it did not pause.
TEST_F(LevelDebugScreenTest, OpeningPausesTheRaceAndClosingResumesIt) {
  auto race = PlayRace();
  OpenAndWait();
  EXPECT_TRUE(race->paused);
  screen.Close();
  EXPECT_FALSE(race->paused);
  // A race the player had paused before stays paused.
  race->paused = true;
  OpenAndWait();
  screen.Close();
  EXPECT_TRUE(race->paused);
  EXPECT_EQ(race->pauses, 1);
  EXPECT_EQ(race->resumes, 1);
}

// A level that fails to load is left out of the list: the level started is the one the picker
// shows, not the one at the same position in the series.
TEST_F(LevelDebugScreenTest, ALevelThatFailsToLoadDoesNotShiftTheChoice) {
  // Loads the series before the screen does and keeps its own use of it, so the edit below is made
  // on the same loaded object that the screen will read.
  auto load = core::level::RaceSeriesDataContainer::Instance()->DataList()[1].LoadAssetAsync(
      std::make_shared<foundation::loader::AssetLoadParams>());
  ASSERT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }));
  auto held = load.Result();
  ASSERT_TRUE(held.Result());
  // The progression series gains, first, a level whose file is not there.
  auto& levels = held.Result()->levels;
  // A default-made entry at the front moves each real level up by one, so Progression_3 now sits
  // at index 4.
  levels.emplace(levels.begin());
  levels.front().SetAssetGUID("0123456789abcdef0123456789abcdef");
  OpenAndWait();
  screen.SeriesSelector().Choose(1);
  WaitForLoads();
  // The series now has ten entries, but the one that cannot load is missing from the picker, which
  // leaves nine.
  ASSERT_EQ(screen.LevelSelector().options.size(), 9u);
  screen.LevelSelector().Choose(3);
  // Position 3 in the picker is index 4 in the series, because the failed entry at index 0 takes a
  // place in the series but none in the picker.
  EXPECT_EQ(screen.ChosenLevelIndex(), 4);
  auto start = screen.StartLevel();
  ASSERT_TRUE(FramesUntil([&start] { return start.IsCompleted(); }));
  start.Result();
  ASSERT_TRUE(Services::flow->loaded);
  EXPECT_EQ(Services::flow->loaded->levelData->GetDisplayName(), screen.LevelSelector().options[3]);
  EXPECT_EQ(Services::flow->loaded->levelData->levelName, "Progression_3");
  // The extra entry is removed while the test still holds the series: levels refers into that
  // loaded object, and the object is shared, so the edit must not be left behind.
  levels.erase(levels.begin());
  held.ProvidedAssetHandle()->Release();
}

// The first round only warms up: whatever stays loaded after one opening belongs to the baseline,
// and the two frames let releases settle before it is measured. The hundred rounds after it must
// add nothing.
TEST_F(LevelDebugScreenTest, OpeningAndClosingAHundredTimesLeavesTheLoaderAsItWas) {
  OpenAndWait();
  screen.Close();
  Frames(2);
  const int before = LoaderUses();
  const std::size_t handlers = foundation::loader::AddressableLoader::LoadedHandlers().size();
  for (int i = 0; i < 100; ++i) {
    OpenAndWait();
    // Shows that the screen really held loads while open; without it, the zero after closing would
    // prove nothing.
    EXPECT_GT(screen.HeldLoads(), 0);
    screen.Close();
    EXPECT_EQ(screen.HeldLoads(), 0);
  }
  // Closed halfway through a load, the loads that finish later go back too.
  screen.Open();
  Frames(1);
  screen.Close();
  // Leaves time for the interrupted loads to finish and be handed back before the counts are
  // compared.
  Frames(30);
  EXPECT_EQ(LoaderUses(), before);
  // Checked besides the uses, because a handler left behind with no uses adds nothing to that sum.
  EXPECT_EQ(foundation::loader::AddressableLoader::LoadedHandlers().size(), handlers);
}

// Cleaning memory gives back what the screen holds and drops only what nobody else holds: the
// level being played keeps its data (and the scenes loaded from it).
TEST_F(LevelDebugScreenTest, CleaningMemoryLeavesTheLevelBeingPlayedAlone) {
  // Stands in for the level being played: the context made here holds its own uses of series 1 and
  // level 2, apart from those of the screen.
  auto made = Services::creation->CreateDebugLevel(1, 2);
  ASSERT_TRUE(FramesUntil([&made] { return made.IsCompleted(); }));
  auto playing = made.Result();
  ASSERT_NE(playing->levelData, nullptr);
  // Taken before the cleaning so that the check afterwards can tell whether the level data was
  // destroyed in between.
  engine::Ref<core::level::LevelData> data(playing->levelData);
  OpenAndWait();
  auto clean = screen.CleanMemory();
  ASSERT_TRUE(FramesUntil([&clean] { return clean.IsCompleted(); }));
  clean.Result();
  EXPECT_EQ(screen.HeldLoads(), 0);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->levelName, "Progression_2");
  // The loader must still list the handler of this level, found by its runtime key, and not merely
  // leave the object in memory.
  EXPECT_TRUE(foundation::loader::AddressableLoader::LoadedHandlers().contains(
      playing->raceSeriesData->levels[2].RuntimeKey()));
  EXPECT_TRUE(log.Contains("memory cleaned"));
}

// The test-suite button opens the test-suite scene, loaded from content by its address.
TEST_F(LevelDebugScreenTest, TheTestSuiteButtonOpensTheTestSuiteScene) {
  // The fixture does not register these types, and they must be known before the scene that uses
  // them is loaded.
  devtools::testsuite::RegisterTestSuiteTypes();
  auto race = PlayRace();
  OpenAndWait();
  screen.OpenTestSuite();
  EXPECT_FALSE(screen.IsOpen());
  EXPECT_EQ(race->resumes, 0);  // the race is left behind, not resumed
  // The scene loads over several frames, so the test waits for its manager object to appear before
  // asking for the active scene.
  ASSERT_TRUE(
      FramesUntil([this] { return world->FindObjectOfType<devtools::testsuite::TestSuiteManager>() != nullptr; }));
  EXPECT_EQ(world->Scenes().GetActiveScene()->Name(), "TestSuite");
}

// Each key event is scheduled for the next frame and then one frame is run to deliver it. The
// release in between makes the second KeyDown a new press rather than a key still held.
TEST_F(LevelDebugScreenTest, F2OpensAndClosesIt) {
  auto& script = *world->GetExtension<engine::input::InputSystem>().BackendAs<engine::input::ScriptedInputBackend>();
  script.KeyDown(world->GetTime().frameCount + 1, engine::input::KeyCode::F2);
  Frames(1);
  EXPECT_TRUE(screen.IsOpen());
  script.KeyUp(world->GetTime().frameCount + 1, engine::input::KeyCode::F2);
  Frames(1);
  script.KeyDown(world->GetTime().frameCount + 1, engine::input::KeyCode::F2);
  Frames(1);
  EXPECT_FALSE(screen.IsOpen());
}

TEST_F(LevelDebugScreenTest, GoldenLevelDebugScreen) {
  SKIP_WITHOUT_GL();
  Storage::GetData<LevelLocalData>().currentSeriesIndex = 1;
  Storage::GetData<LevelLocalData>().currentLevelIndex = 3;
  // Set before opening, and equal to the size rendered below, so the layout and the golden image
  // agree.
  engine::Screen::SetResolution(640, 360);
  OpenAndWait();
  Frames(2);
  auto image = engine::render::testing::RenderFrame(*world, 640, 360);
  ASSERT_TRUE(image.has_value());
  EXPECT_TRUE(
      engine::render::testing::MatchesGolden(*image, "devtools/leveldebug/tests/golden/level_debug_screen.png"));
}

}  // namespace
}  // namespace devtools::leveldebug::tests

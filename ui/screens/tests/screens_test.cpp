/*
 * Drives screens through ScreenNavigator in a fixture world, with fakes standing in for the
 * analytics hub and the loading progress host. The fixture puts the fakes in globals, creates the
 * scope that registers them, then each test builds screens and hands them to a provider, which
 * becomes findable by category once it wakes. Show and Hide take a screen type, and the checks
 * read the screen's counters, the hub's recorded events and the captured log. A second fixture
 * adds a level, a reward table and a goal panel for the race loading screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/level/level_data.h"
#include "core/level/types.h"
#include "core/economy/types.h"
#include "engine/assets/resources.h"
#include "core/records/level_local_data.h"
#include "core/economy/prototype_game_economy_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "foundation/localdata/storage.h"
#include "services/analytics/i_analytics_hub.h"
#include "ui/screens/loading_screens.h"
#include "ui/screens/race_loading_screen.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"
#include "ui/screens/types.h"

namespace ui::screens::test {

using services::analytics::EventParameters;

// Keeps what the screens report.
class FakeHub final : public services::analytics::IAnalyticsHub {
 public:
  // Holds its own copy of the parameters, so a test can still read them after the reporting call
  // has returned.
  struct Sent {
    std::string name;
    EventParameters parameters;
  };
  [[nodiscard]] const foundation::utilities::InfoLogger& Logger() const override { return _logger; }
  void ReportEvent(const std::string& name) override { sent.push_back({name, {}}); }
  // The throw comes before the push, so a failed report leaves no entry in sent. A null parameter
  // list is recorded as an empty one.
  void ReportEvent(const std::string& name, EventParameters* parameters) override {
    if (failing) throw std::runtime_error("analytics is down");
    sent.push_back({name, parameters ? *parameters : EventParameters{}});
  }
  [[nodiscard]] bool IsReady() const override { return ready; }
  [[nodiscard]] engine::Task<> InitializeAsync() override { co_return; }
  void SetUserProperty(const std::string&, const std::string&) override {}
  // Exact name match; each comparison adds 0 or 1.
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& s : sent) n += s.name == name;
    return n;
  }
  std::vector<Sent> sent;
  // Starts false, so a test that expects a screen_closed event has to set it before hiding the
  // screen.
  bool ready = false;
  bool failing = false;

 private:
  foundation::utilities::InfoLogger _logger{"FakeHub", "white", false};
};

// Keeps the raw pointer it was last given and does not own it, so whoever sets a sink must clear
// it before the sink dies.
class FakeProgressHost final : public ILoadingProgressHost {
 public:
  [[nodiscard]] IProgress<float>* LoadingProgress() const override { return sink; }
  void SetLoadingProgress(IProgress<float>* s) override { sink = s; }
  IProgress<float>* sink = nullptr;
};

// Globals because Configure below takes nothing but the builder. They must be filled before the
// scope is created and are replaced for each test by the fixture.
inline std::shared_ptr<FakeHub> g_hub;
inline std::shared_ptr<FakeProgressHost> g_host;

class TestScope final : public foundation::injection::LifetimeScopeWrapper<TestScope> {
 protected:
  // Registers the fakes under their interfaces, which is how code that asks for IAnalyticsHub or
  // ILoadingProgressHost gets them.
  void Configure(engine::di::ContainerBuilder& b) override {
    b.RegisterInstance<services::analytics::IAnalyticsHub>(g_hub);
    b.RegisterInstance<ILoadingProgressHost>(g_host);
  }
};

}  // namespace ui::screens::test

ENGINE_TYPE_NAME(ui::screens::test::TestScope, "UI.Screens.Tests.TestScope");

namespace ui::screens {
namespace {

using namespace ui::screens::test;

// A screen that adds a listener while open, as the game's screens do.
class TestScreen final : public ScreenBase {
 public:
  // Screens made without an argument share the type LevelScreen; the duplicate and restart tests
  // depend on that.
  explicit TestScreen(ScreenType type = LevelScreenType::LevelScreen) : _type(std::move(type)) {}
  [[nodiscard]] const ScreenType& GetScreenType() const override { return _type; }
  int opens = 0;
  int closes = 0;
  // Left null when a test does not care about listeners; otherwise it must be set before the first
  // Show, since OnOpen reads it.
  engine::Event<>* source = nullptr;
  // Holds just the latest subscription. Two opens without a close between them would lose the
  // first token and leave a listener behind, which source's count would reveal.
  std::uint64_t token = 0;

 protected:
  void OnOpen(const ScreenData&) override {
    ++opens;
    if (source) token = source->Subscribe([] {});
  }
  void OnClose() override {
    ++closes;
    if (source) source->Unsubscribe(token);
  }

 private:
  ScreenType _type;
};

// An injectable screen that notes when its scope injected it.
class InjectedScreen final : public InjectableScreenBase {
 public:
  [[nodiscard]] const ScreenType& GetScreenType() const override { return GarageScreenType::MainMenuScreen; }
  // Counts the calls and takes nothing from the resolver, so the test sees when injection happens
  // and nothing else.
  void Inject(engine::di::IObjectResolver& resolver) override {
    (void)resolver;
    ++injections;
  }
  int injections = 0;

 protected:
  void OnOpen(const ScreenData&) override {}
  void OnClose() override {}
};

class ScreensTest : public engine::testing::WorldFixture {
 protected:
  // The UI types and screen types are registered before a test adds such components, and the fakes
  // exist before CreateScope because Configure reads the two globals.
  ScreensTest() {
    engine::ui::RegisterUiTypes();
    RegisterScreensTypes();
    g_hub = std::make_shared<FakeHub>();
    g_host = std::make_shared<FakeProgressHost>();
    TestScope::CreateScope();
  }
  // Drops the globals' references so that no fake is carried into the next test. This runs before
  // the WorldFixture base is destroyed.
  ~ScreensTest() override {
    g_hub.reset();
    g_host.reset();
  }
  // A screen with its content child.
  template <class S = TestScreen, class... Args>
  S* MakeScreen(const std::string& name, Args&&... args) {
    engine::GameObject* go = engine::GameObject::Create(name);
    S* screen = go->AddComponent<S>(std::forward<Args>(args)...);
    engine::GameObject* content = engine::GameObject::Create("Content", go->GetTransform());
    // Starts hidden, so an active content after Show proves that Show turned it on.
    content->SetActive(false);
    // The content is a child object, so it can be switched on and off while the screen's own
    // object stays active.
    screen->screenContent = content->GetTransform();
    return screen;
  }
  // A provider built with its screens before it wakes.
  template <class P>
  P* MakeProvider(std::vector<ScreenBase*> screens) {
    engine::GameObject* go = engine::GameObject::Create("Provider");
    // While the object is inactive the new provider does not wake. Without this it would wake with
    // an empty gameScreens list, and the screens added below would come too late.
    go->SetActive(false);
    P* provider = go->AddComponent<P>();
    for (ScreenBase* s : screens) provider->gameScreens.emplace_back(s);
    go->SetActive(true);
    return provider;
  }
};

// The identifier is category, name and value joined by underscores, so the category keeps entries
// of different screen type classes apart. Equality is checked on the common ScreenType that the
// navigator's callers convert to.
TEST_F(ScreensTest, ScreenTypesAreKeysByValueAndCategory) {
  EXPECT_EQ(LevelScreenType::LevelScreen.UniqueIdentifier(), "LevelScreenType_LevelScreen_0");
  EXPECT_FALSE(ScreenType(LevelScreenType::LevelScreen) == ScreenType(GarageScreenType::MainMenuScreen));
  EXPECT_TRUE(ScreenType(GlobalScreenType::RaceLoadingScreen) == ScreenType(GlobalScreenType::RaceLoadingScreen));
  EXPECT_EQ(GlobalScreenType::MenuLoadingScreen.Category(), "GlobalScreenType");
}

TEST_F(ScreensTest, ResultScreenForRaceTypes) {
  using core::level::RaceType;
  // One screen per race type, each under its own type (a provider holds one screen a type).
  const std::pair<RaceType, LevelScreenType> table[] = {
      {RaceType::ClassicRace, LevelScreenType::ClassicAIRaceScreen},
      {RaceType::FreeDrive, LevelScreenType::FreeDriveRaceScreen},
      {RaceType::None, LevelScreenType::FreeDriveRaceScreen},
      {RaceType::TimeScore, LevelScreenType::TimeScoreRaceScreen},
      {RaceType::KnockOut, LevelScreenType::KnockoutRaceScreen},
      {RaceType::BeatTheClock, LevelScreenType::BeatTheTimeRaceScreen},
      {RaceType::CatchAndBreak, LevelScreenType::CatchAndBreakRaceScreen},
      {RaceType::CheckpointChase, LevelScreenType::CheckpointChaseRaceScreen},
      {RaceType::RiskItAll, LevelScreenType::RiskItAllRaceScreen},
      {RaceType::PaceKeeper, LevelScreenType::PaceKeeperRaceScreen},
  };
  // The race type's number is printed on failure, since the loop would otherwise not tell which
  // row broke.
  for (const auto& [type, screen] : table)
    EXPECT_TRUE(ScreenNavigator::ResultScreenFor(type) == screen) << static_cast<int>(type);
  // A value outside the table must throw, not fall back to some screen. FAIL ends the test if no
  // exception comes, and the message has to name both the argument and the bad value.
  try {
    (void)ScreenNavigator::ResultScreenFor(static_cast<RaceType>(41));
    FAIL() << "41 is no race type";
  } catch (const engine::ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("raceType"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("41"), std::string::npos);
  }
}

// No provider has been made, so both calls fail at the category lookup. The two screens differ but
// share a category, hence the same message twice, and neither call throws.
TEST_F(ScreensTest, ShowAndHideWithoutAProviderOnlyLog) {
  ScreenNavigator::Show(LevelScreenType::LevelScreen);
  ScreenNavigator::Hide(LevelScreenType::PreFailScreen);
  EXPECT_EQ(log.CountContaining("CANNOT FIND PROVIDER WITH CATEGORY LevelScreenType"), 2);
}

TEST_F(ScreensTest, ShowOpensTheScreenAndReportsIt) {
  TestScreen* screen = MakeScreen("LevelScreen");
  MakeProvider<LevelScreenProvider>({screen});
  // One second of frames at scale 2 gives 2.0 of game time, which tells scaled time from unscaled
  // time in the check below.
  engine::Time::SetTimeScale(2.0f);
  Seconds(1.0);
  ScreenNavigator::Show(LevelScreenType::LevelScreen);
  EXPECT_TRUE(screen->screenContent->GetGameObject()->ActiveSelf());
  EXPECT_EQ(screen->opens, 1);
  // The asserts on the count and on the parameter size stop the test before back(), p[0] or p[1]
  // could read past the end.
  ASSERT_EQ(g_hub->Count("screen_open"), 1);
  // Refers into the hub's vector, so it is good only until the next report: a push_back may move
  // the entries.
  const auto& p = g_hub->sent.back().parameters;
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].first, "screen_name");
  EXPECT_EQ(p[0].second.stringValue, "LevelScreen");
  EXPECT_EQ(p[1].first, "time");
  EXPECT_NEAR(p[1].second.doubleValue, 2.0, 0.05);  // scaled game time

  // Not ready: the close is not reported, the screen still closes.
  ScreenNavigator::Hide(LevelScreenType::LevelScreen);
  EXPECT_FALSE(screen->screenContent->GetGameObject()->ActiveSelf());
  EXPECT_EQ(screen->closes, 1);
  EXPECT_EQ(g_hub->Count("screen_closed"), 0);
  g_hub->ready = true;
  // A count of 1 after this second round, not 2, also shows that the earlier unreported close was
  // not kept and sent later.
  ScreenNavigator::Show(LevelScreenType::LevelScreen);
  ScreenNavigator::Hide(LevelScreenType::LevelScreen);
  EXPECT_EQ(g_hub->Count("screen_closed"), 1);

  // Here the category is found but the provider lacks the screen, which gives a different message
  // from a missing provider. It ends in the screen's unique identifier.
  ScreenNavigator::Show(LevelScreenType::PreFailScreen);
  EXPECT_TRUE(log.Contains("SCREEN PROVIDER DOES NOT CONTAIN SCREEN OF TYPE LevelScreenType_PreFailScreen_1"));
}

TEST_F(ScreensTest, AFailingHubIsLoggedAndTheScreenStillOpensAndCloses) {
  TestScreen* screen = MakeScreen("LevelScreen");
  MakeProvider<LevelScreenProvider>({screen});
  g_hub->failing = true;
  // The hub must be ready, or the close would not be reported at all and just one failure would be
  // logged instead of two.
  g_hub->ready = true;
  ScreenNavigator::Show(LevelScreenType::LevelScreen);
  ScreenNavigator::Hide(LevelScreenType::LevelScreen);
  EXPECT_EQ(screen->opens, 1);
  EXPECT_EQ(screen->closes, 1);
  EXPECT_EQ(log.CountContaining("analytics is down"), 2);
}

TEST_F(ScreensTest, InjectableScreensAreInjectedOnceTheSharedScopeExists) {
  // The screen exists before the shared scope, so it has to wait: no injection yet, then exactly
  // one when the scope is created.
  InjectedScreen* screen = MakeScreen<InjectedScreen>("MainMenu");
  EXPECT_EQ(screen->injections, 0);
  foundation::injection::SharedLifetimeScope::CreateScope();
  EXPECT_EQ(screen->injections, 1);
  EXPECT_TRUE(screen->GetScopeType() ==
              foundation::injection::ScopeTypeId::Of<foundation::injection::SharedLifetimeScope>());
}

TEST_F(ScreensTest, ShowingAnOpenScreenAgainDoesNotDoubleItsListeners) {
  engine::Event<> source;
  TestScreen* screen = MakeScreen("LevelScreen");
  screen->source = &source;
  MakeProvider<LevelScreenProvider>({screen});
  // Both Shows run OnOpen, and each OnOpen subscribes. A listener count of 1 is therefore possible
  // only if OnClose ran between them, so showing an open screen closes it first. Both opens are
  // still reported to the hub.
  ScreenNavigator::Show(LevelScreenType::LevelScreen);
  ScreenNavigator::Show(LevelScreenType::LevelScreen);
  EXPECT_EQ(screen->opens, 2);
  EXPECT_EQ(source.Count(), 1u);
  EXPECT_EQ(g_hub->Count("screen_open"), 2);
  ScreenNavigator::Hide(LevelScreenType::LevelScreen);
  EXPECT_EQ(source.Count(), 0u);
}

TEST_F(ScreensTest, DuplicateScreensAreReportedAndTheFirstIsUsed) {
  TestScreen* first = MakeScreen("First");
  TestScreen* second = MakeScreen("Second");
  // Both screens have the default type. The error is logged as the provider wakes, before a Show,
  // and the first one in list order keeps the type.
  MakeProvider<LevelScreenProvider>({first, second});
  EXPECT_TRUE(
      log.Contains(engine::LogType::Error, "CONTAINS DUPLICATE SCREENS OF SAME TYPE LevelScreenType_LevelScreen_0"));
  ScreenNavigator::Show(LevelScreenType::LevelScreen);
  EXPECT_EQ(first->opens, 1);
  EXPECT_EQ(second->opens, 0);
}

TEST_F(ScreensTest, ARestartedLevelKeepsItsScreensWhenTheOldProviderGoes) {
  TestScreen* oldScreen = MakeScreen("Old");
  LevelScreenProvider* oldProvider = MakeProvider<LevelScreenProvider>({oldScreen});
  TestScreen* newScreen = MakeScreen("New");
  // The new provider wakes while the old one still exists, as when a level restarts, and takes
  // over the category.
  LevelScreenProvider* newProvider = MakeProvider<LevelScreenProvider>({newScreen});
  EXPECT_EQ(ScreenNavigator::FindProvider("LevelScreenType"), newProvider);
  // Destruction completes at the end of the frame, hence the Frames call. The old provider's
  // departure must not remove the category the new one now holds.
  engine::Object::Destroy(oldProvider->GetGameObject());
  Frames(1);
  ScreenNavigator::Show(LevelScreenType::LevelScreen);
  EXPECT_EQ(newScreen->opens, 1);
  EXPECT_FALSE(log.Contains("CANNOT FIND PROVIDER"));
  // With the last provider gone the lookup fails again. This comes after the check that the
  // message is absent, because the log keeps its earlier entries.
  engine::Object::Destroy(newProvider->GetGameObject());
  Frames(1);
  ScreenNavigator::Show(LevelScreenType::LevelScreen);
  EXPECT_TRUE(log.Contains("CANNOT FIND PROVIDER WITH CATEGORY LevelScreenType"));
}

TEST_F(ScreensTest, TheOlderProviderTakesTheCategoryBackWhenTheNewerGoesFirst) {
  TestScreen* oldScreen = MakeScreen("Old");
  LevelScreenProvider* oldProvider = MakeProvider<LevelScreenProvider>({oldScreen});
  TestScreen* newScreen = MakeScreen("New");
  LevelScreenProvider* newProvider = MakeProvider<LevelScreenProvider>({newScreen});
  // The reverse order of the previous test: the newer provider goes while the older one is still
  // alive, so the category has to fall back to the older one instead of becoming empty.
  engine::Object::Destroy(newProvider->GetGameObject());
  // Already while the newer one waits for the end of the frame, and after it has gone.
  EXPECT_EQ(ScreenNavigator::FindProvider("LevelScreenType"), oldProvider);
  Frames(1);
  ScreenNavigator::Show(LevelScreenType::LevelScreen);
  EXPECT_EQ(oldScreen->opens, 1);
  EXPECT_EQ(newScreen->opens, 0);
  EXPECT_FALSE(log.Contains("CANNOT FIND PROVIDER"));
  // Once the older provider is gone too, nothing is left to fall back to.
  engine::Object::Destroy(oldProvider->GetGameObject());
  Frames(1);
  EXPECT_EQ(ScreenNavigator::FindProvider("LevelScreenType"), nullptr);
}

TEST_F(ScreensTest, UnregisterOnlyRemovesTheProviderThatHoldsTheCategory) {
  LevelScreenProvider* holder = MakeProvider<LevelScreenProvider>({});
  LevelScreenProvider* other = MakeProvider<LevelScreenProvider>({});
  // Waking gave the category to the second provider; registering the first again makes it the
  // holder. Unregistering the other then changes nothing, and after the holder goes as well the
  // lookup gives null, because the other's registration was already withdrawn.
  ScreenNavigator::Register(*holder, "LevelScreenType");
  ScreenNavigator::Unregister(*other, "LevelScreenType");
  EXPECT_EQ(ScreenNavigator::FindProvider("LevelScreenType"), holder);
  ScreenNavigator::Unregister(*holder, "LevelScreenType");
  EXPECT_EQ(ScreenNavigator::FindProvider("LevelScreenType"), nullptr);
}

TEST_F(ScreensTest, TheMenuLoadingScreenEasesTowardsTheReportedProgress) {
  engine::GameObject* bar = engine::GameObject::Create("Bar");
  auto* fill = bar->AddComponent<engine::ui::Image>();
  // Starts from zero so that the size of the first step can be computed exactly.
  fill->SetFillAmount(0.0f);
  MenuLoadingScreen* screen = MakeScreen<MenuLoadingScreen>("MenuLoadingScreen");
  screen->progressImage = fill;
  MakeProvider<GlobalScreenProvider>({screen});
  Seconds(5.0);  // long after start: the old rule would jump straight to the value
  ScreenNavigator::Show(GlobalScreenType::MenuLoadingScreen);
  // Opening the screen makes it the host's sink. The assert protects the Report calls below from a
  // null sink.
  ASSERT_EQ(g_host->sink, screen);
  // No frame runs between this and the next check, so the first step is taken inside Report: 0.25
  // * 2 / 60 is about 0.0083.
  g_host->sink->Report(0.25f);
  // One frame's step: twice the frame time of the way.
  EXPECT_NEAR(fill->FillAmount(), 0.25f * 2.0f / 60.0f, 1e-4);
  // About 240 frames, each closing 1/30 of the remaining gap, leave roughly 0.00007 of the 0.25,
  // well within the tolerance.
  Seconds(4.0);
  EXPECT_NEAR(fill->FillAmount(), 0.25f, 1e-3);
  // Even two steps, one in Report and one in the frame, stay under the upper bound: 0.25 to 0.275
  // to about 0.299. A jump to the new value would give 1.
  g_host->sink->Report(1.0f);
  Frames(1);
  EXPECT_GT(fill->FillAmount(), 0.25f);
  EXPECT_LT(fill->FillAmount(), 0.3f);
  // A destroyed screen leaves the sink.
  engine::Object::Destroy(screen->GetGameObject());
  Frames(1);
  EXPECT_EQ(g_host->sink, nullptr);
}

// The race loading screen of a level and its reward table.
class RaceLoadingTest : public ScreensTest {
 protected:
  // The data files and the resource root are in place before a test opens the screen. The two
  // reward arrays run in parallel: key 1 pays 600 and key 63 pays 3000. The loop start index 62
  // goes with key 63, the first level of a repeated loop.
  RaceLoadingTest() {
    core::level::RegisterLevelTypes();
    core::economy::RegisterEconomyTypes();
    engine::testing::WriteFile(dataDir.Path() / "PrototypeGameEconomyData.json",
                               R"({"$type": "Devtools.Economy.PrototypeGameEconomyData",
                                   "_levelRewards": {"keyData": [1, 63], "valueData": [600, 3000]}})");
    engine::testing::WriteFile(dataDir.Path() / "RaceSeriesDataContainer.json",
                               R"({"$type": "Core.Level.RaceSeriesDataContainer", "loopStartLevelIndex": 62})");
    engine::assets::Resources::SetRoot(dataDir.Str());
    level.map = std::make_unique<core::level::GameMapData>();
    level.map->mapName = "Coastal Highway";
    screen = MakeScreen<RaceLoadingScreen>("RaceLoadingScreen");
    auto text = [](const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::ui::Text>(); };
    screen->_mapNameText = text("MapName");
    screen->_background = engine::GameObject::Create("Background")->AddComponent<engine::ui::Image>();
    // The key has to equal the level's map name as stored; the upper-case form is used just for
    // display.
    screen->_mapBackgrounds.Add("Coastal Highway", "Coin");
    panel = engine::GameObject::Create("Panel")->AddComponent<GoalRewardPanel>();
    panel->rewardPanel = engine::GameObject::Create("Reward");
    panel->goalPanel = engine::GameObject::Create("Goal");
    panel->rewardAmountText = text("Amount");
    panel->timeGoalText = text("Time");
    panel->scoreGoalText = text("Score");
    screen->_goalRewardPanel = panel;
    MakeProvider<GlobalScreenProvider>({screen});
  }
  // Passes the address of level, not a copy, so a test changes its fields and calls Open again to
  // see the new values.
  void Open(int levelIndex = 0) {
    ScreenNavigator::Show(GlobalScreenType::RaceLoadingScreen, RaceLoadingContext{&level, levelIndex});
  }
  core::level::LevelData level;
  RaceLoadingScreen* screen = nullptr;
  GoalRewardPanel* panel = nullptr;
};

TEST_F(RaceLoadingTest, ShowsTheMapAndATimeScoreGoal) {
  level.raceData.raceType = core::level::RaceType::TimeScore;
  level.raceData.minScoreTarget = 12500;
  // Ties go to the even second: 62.5 gives 62 while 63.5 gives 64. The third row is an ordinary
  // case, 61.2 to 61.
  const std::pair<float, const char*> limits[] = {{62.5f, "62s"}, {63.5f, "64s"}, {61.2f, "61s"}};
  for (const auto& [limit, expected] : limits) {
    level.raceData.timeLimit = limit;
    Open();
    EXPECT_EQ(panel->timeGoalText->GetText(), expected) << limit;
  }
  EXPECT_EQ(panel->scoreGoalText->GetText(), "12,500");
  EXPECT_EQ(screen->_mapNameText->GetText(), "COASTAL HIGHWAY");
  ASSERT_NE(screen->_background->GetSprite(), nullptr);
  EXPECT_EQ(screen->_background->GetSprite()->name, "Coin");
  EXPECT_TRUE(panel->rewardPanel->ActiveSelf());
  EXPECT_TRUE(panel->goalPanel->ActiveSelf());
  EXPECT_EQ(g_host->sink, screen);
}

// The same screen is opened twice, so the reward panel shown for the classic race has to be
// switched off again for free drive, not merely left alone.
TEST_F(RaceLoadingTest, PanelsFollowTheRaceType) {
  level.raceData.raceType = core::level::RaceType::ClassicRace;
  Open();
  EXPECT_TRUE(panel->rewardPanel->ActiveSelf());
  EXPECT_FALSE(panel->goalPanel->ActiveSelf());
  level.raceData.raceType = core::level::RaceType::FreeDrive;
  Open();
  EXPECT_FALSE(panel->rewardPanel->ActiveSelf());
  EXPECT_FALSE(panel->goalPanel->ActiveSelf());
}

TEST_F(RaceLoadingTest, RewardsAreLookedUpByLevelNumberAndLoop) {
  // Level index 0 is level number 1, so key 1 is looked up and pays 600.
  Open(0);
  EXPECT_EQ(panel->rewardAmountText->GetText(), "600");
  // After one loop the first level is looked up under key 63, the loop start index 62 plus 1, and
  // pays 3000. The screen must be opened again for the text to change. Unlike the score goal, the
  // amount has no separator.
  foundation::localdata::Storage::GetData<core::records::LevelLocalData>().levelLoopCount = 1;
  EXPECT_EQ(GoalRewardPanel::RewardKey(0), 63);
  Open(0);
  EXPECT_EQ(panel->rewardAmountText->GetText(), "3000");
}

TEST_F(RaceLoadingTest, MissingRewardsAndBackgroundsShowNothingAndLog) {
  level.map->mapName = "Nowhere";
  // Level index 4 asks for key 5, which the table lacks. The amount stays empty and the missing
  // background is logged, yet the map name is still shown.
  Open(4);
  EXPECT_EQ(panel->rewardAmountText->GetText(), "");
  EXPECT_TRUE(log.Contains("[GoalRewardPanel] no level reward for key 5"));
  EXPECT_TRUE(log.Contains("[RaceLoadingScreen] no background for the map 'Nowhere'"));
  EXPECT_EQ(screen->_mapNameText->GetText(), "NOWHERE");
}

}  // namespace
}  // namespace ui::screens

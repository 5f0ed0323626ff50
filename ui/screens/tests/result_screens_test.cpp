/*
 * Checks what the buttons of the victory and defeat screens ask of the race, and the rule behind
 * the better-car badge. A fake race host is registered in an injection scope; it counts the
 * requests and holds the interstitial open until the test completes interstitialDone. Victory
 * choices wait for that signal, while defeat choices act at once. The badge rule is tested as a
 * plain function, with no screen involved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/level/level_data.h"
#include "core/level/race_type.h"
#include "engine/core/game_object.h"
#include "engine/tasks/completion_source.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "race/contracts/race_result_host.h"
#include "race/contracts/testing/fake_race_result_host.h"
#include "ui/panels/result_panels.h"
#include "ui/panels/types.h"
#include "ui/screens/race_result_screens.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"
#include "ui/screens/types.h"

namespace ui::screens::result_test {

using FakeRace = race::contracts::testing::FakeRaceResultHost;

// Shared with the scope's Configure, which takes no argument. The fixture must fill it before it
// creates the scope.
inline std::shared_ptr<FakeRace> g_race;

class RaceScope final : public foundation::injection::LifetimeScopeWrapper<RaceScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& b) override {
    b.RegisterInstance<race::contracts::IRaceResultHost>(g_race);
  }
};

}  // namespace ui::screens::result_test

ENGINE_TYPE_NAME(ui::screens::result_test::RaceScope, "UI.Screens.Tests.RaceScope");

namespace ui::screens {
namespace {

using namespace ui::screens::result_test;

// Each test gets a new fake race with a third place among four racers and a classic level. Tests
// may change the level up to the moment they call Show.
class ResultScreensTest : public engine::testing::WorldFixture {
 protected:
  ResultScreensTest() {
    engine::ui::RegisterUiTypes();
    ui::panels::RegisterPanelsTypes();
    RegisterScreensTypes();
    g_race = std::make_shared<FakeRace>();
    RaceScope::CreateScope();
    level.raceData.raceType = core::level::RaceType::ClassicRace;
    g_race->result.Position = 3;
    g_race->result.RacerCount = 4;
  }
  // Drops the fixture's hold on the fake, so the next test starts with new counters and an
  // uncompleted interstitial.
  ~ResultScreensTest() override { g_race.reset(); }

  // Serves both result screens, which have the same two buttons. It also makes the classic panel
  // but does not attach it: a test that wants the objective text adds classic to victoryPanels or
  // defeatPanels itself, before Show.
  template <class S>
  S* MakeScreen(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    S* screen = go->AddComponent<S>();
    engine::GameObject* content = engine::GameObject::Create("Content", go->GetTransform());
    content->SetActive(false);
    screen->screenContent = content->GetTransform();
    screen->mainMenuButton = engine::GameObject::Create("MainMenu")->AddComponent<engine::ui::Button>();
    screen->continueButton = engine::GameObject::Create("Continue")->AddComponent<engine::ui::Button>();
    classic = engine::GameObject::Create("Classic")->AddComponent<ui::panels::ClassicRaceResultPanel>();
    classic->objectiveText = engine::GameObject::Create("Objective")->AddComponent<engine::ui::Text>();
    engine::GameObject* provider = engine::GameObject::Create("Provider");
    // The provider is kept inactive until its list holds the screen, then switched on as a whole.
    provider->SetActive(false);
    provider->AddComponent<LevelScreenProvider>()->gameScreens.emplace_back(screen);
    provider->SetActive(true);
    return screen;
  }
  core::level::LevelData level;
  ui::panels::ClassicRaceResultPanel* classic = nullptr;
};

TEST_F(ResultScreensTest, VictoryContinueWaitsForOneInterstitialThenLoadsTheNextRaceOnce) {
  auto* screen = MakeScreen<RaceVictoryScreen>("RaceVictoryScreen");
  screen->victoryPanels.Add(core::level::RaceType::ClassicRace, classic);
  // The cast makes the context a pointer to const; &level alone would be a plain LevelData
  // pointer, a different type.
  ScreenNavigator::Show(LevelScreenType::RaceVictoryScreen, static_cast<const core::level::LevelData*>(&level));
  // Position 3 of 4 racers from the fixture's result gives "3/4".
  EXPECT_EQ(classic->objectiveText->GetText(), "3/4");
  // The first press decides. The second tap and the main menu press arrive while the interstitial
  // is pending and must be ignored, so the end result is one interstitial, one next race and no
  // main menu.
  screen->continueButton->onClick.Invoke();
  screen->continueButton->onClick.Invoke();  // a double tap
  screen->mainMenuButton->onClick.Invoke();  // and the other button while the ad shows
  Frames(2);
  EXPECT_EQ(g_race->interstitials, std::vector<std::string>{"level_success"});
  EXPECT_EQ(g_race->nextRaces, 0);
  EXPECT_TRUE(screen->IsOpen());  // open until the ad is over
  // Until this signal nextRaces is 0 and the screen is open. Completing it lets the waiting choice
  // go on, and the frames after it give that choice time to run.
  g_race->interstitialDone.TrySetResult();
  Frames(2);
  EXPECT_EQ(g_race->nextRaces, 1);
  EXPECT_EQ(g_race->mainMenus, 0);
  EXPECT_FALSE(screen->IsOpen());
}

// The same wait on the other button: no main menu request before the signal, exactly one after it,
// and no next race. No panel is registered for the race type, and the buttons must work all the
// same.
TEST_F(ResultScreensTest, VictoryMainMenuAlsoWaitsForTheInterstitial) {
  auto* screen = MakeScreen<RaceVictoryScreen>("RaceVictoryScreen");
  ScreenNavigator::Show(LevelScreenType::RaceVictoryScreen, static_cast<const core::level::LevelData*>(&level));
  screen->mainMenuButton->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(g_race->mainMenus, 0);
  g_race->interstitialDone.TrySetResult();
  Frames(2);
  EXPECT_EQ(g_race->mainMenus, 1);
  EXPECT_EQ(g_race->nextRaces, 0);
}

TEST_F(ResultScreensTest, DefeatContinueRestartsAfterTheFailOnceWithoutAnAd) {
  auto* screen = MakeScreen<RaceDefeatScreen>("RaceDefeatScreen");
  screen->defeatPanels.Add(core::level::RaceType::ClassicRace, classic);
  ScreenNavigator::Show(LevelScreenType::RaceDefeatScreen, static_cast<const core::level::LevelData*>(&level));
  screen->continueButton->onClick.Invoke();
  screen->continueButton->onClick.Invoke();
  // No frames are run between the presses and the checks, so the restart has to be requested
  // within the press itself. The second tap finds the choice already made, which leaves a single
  // entry in reloads.
  EXPECT_EQ(g_race->reloads, std::vector<int>{static_cast<int>(core::level::LevelStartType::RestartAfterFail)});
  EXPECT_TRUE(g_race->interstitials.empty());
  EXPECT_FALSE(screen->IsOpen());
}

TEST_F(ResultScreensTest, ATutorialLevelsContinueCannotBePressedButTheMainMenuWorks) {
  auto* screen = MakeScreen<RaceDefeatScreen>("RaceDefeatScreen");
  // The level's name is set before Show, and that is all that separates this level from the one in
  // the test above.
  level.levelName = "Tutorial_Overtake";
  ScreenNavigator::Show(LevelScreenType::RaceDefeatScreen, static_cast<const core::level::LevelData*>(&level));
  EXPECT_FALSE(screen->continueButton->Interactable());
  // The click event is raised in spite of the disabled button, to show that no restart gets
  // through that way either.
  screen->continueButton->onClick.Invoke();
  EXPECT_TRUE(g_race->reloads.empty());
  // The blocked continue must not use up the screen's one choice: the main menu request still goes
  // out, at once and without an interstitial.
  screen->mainMenuButton->onClick.Invoke();
  EXPECT_EQ(g_race->mainMenus, 1);
}

// The dearest owned car costs 2000. With 3000 to spend, B and C at 2500 are within reach and cost
// more than that, so there is a candidate; the tie between them does not matter to a yes or no
// answer. D at 4000 is too expensive.
TEST_F(ResultScreensTest, TheBadgeShowsTheMostExpensiveAffordableBetterCar) {
  const std::vector<std::pair<std::string, int>> prices = {{"Owned500", 500}, {"Owned2000", 2000}, {"A", 1500},
                                                           {"B", 2500},       {"C", 2500},         {"D", 4000}};
  const std::vector<std::string> owned = {"Owned500", "Owned2000"};
  const std::vector<std::string> catalogue = {"Owned500", "Owned2000", "A", "B", "C", "D"};
  EXPECT_TRUE(BetterCarRule::HasCandidate(owned, catalogue, prices, 3000));
  // With 2400 only A at 1500 can be bought, and it costs less than the owned car at 2000, so being
  // affordable is not enough.
  EXPECT_FALSE(BetterCarRule::HasCandidate(owned, catalogue, prices, 2400));
  EXPECT_FALSE(BetterCarRule::HasCandidate(catalogue, catalogue, prices, 100000));  // all owned
  // A car in the catalogue with no entry in the price list is no candidate, however large the
  // balance.
  EXPECT_FALSE(BetterCarRule::HasCandidate(owned, {"Unpriced"}, prices, 100000));
}

}  // namespace
}  // namespace ui::screens

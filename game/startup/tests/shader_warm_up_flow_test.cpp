#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "game/startup/tests/flow_fixture.h"
#include "services/quality/shader_warm_up_behaviour.h"
#include "tutorial/data/tutorial_local_data.h"

namespace {

using game::startup::GameStarterBehaviour;
using services::quality::ShaderWarmUpBehaviour;

// A renderer whose variants are built only when asked; while held it builds nothing, as a slow
// phone that has not got through its first batch yet.
struct SlowBackend final : engine::render::RenderBackend {
  std::vector<int> builds = std::vector<int>(23, 0);
  bool held = true;
  std::string_view Name() const override { return "slow"; }
  void BeginFrame(std::int64_t) override {}
  void Draw(const engine::render::DrawCall&) override {}
  void EndFrame() override {}
  int ShaderVariantCount() const override { return static_cast<int>(builds.size()); }
  int WarmedUpVariantCount() const override {
    return static_cast<int>(std::count_if(builds.begin(), builds.end(), [](int b) { return b > 0; }));
  }
  bool WarmUpVariants(int count) override {
    if (held) return false;
    for (int& b : builds)
      if (b == 0 && count-- > 0) ++b;
    return WarmedUpVariantCount() == ShaderVariantCount();
  }
};

class ShaderWarmUpFlow : public flow_test::FlowFixture {
 protected:
  ShaderWarmUpFlow() {
    auto owned = std::make_unique<SlowBackend>();
    backend = owned.get();
    world->GetExtension<engine::render::RenderSystem>().SetBackend(std::move(owned));
    engine::prefs::PlayerPrefs::Shared().DeleteKey(ShaderWarmUpBehaviour::kAutoTrackingPrefsKey);
    auto& tutorials = foundation::localdata::Storage::GetData<tutorial::data::TutorialLocalData>();
    for (const char* id : {"ControllerSelection", "NewUserOpening", "OvertakeExplanation"}) tutorials.MarkCompleted(id);
    screens->onProgress = [this](float p) {
      progress.push_back(p);
      if (p == 1) builtWhenDone = backend->WarmedUpVariantCount();
    };
  }
  ~ShaderWarmUpFlow() override {
    engine::prefs::PlayerPrefs::Shared().DeleteKey(ShaderWarmUpBehaviour::kAutoTrackingPrefsKey);
  }
  SlowBackend* backend = nullptr;
  int builtWhenDone = -1;
};

// The game scene brings the warm-up; the menu's loading holds at 0.75 until every variant is
// built, each once, and waits for it once.
TEST_F(ShaderWarmUpFlow, TheMenuLoadWaitsOnceForEveryVariantToBeBuiltOnce) {
  world->Scenes().LoadSceneAsync("Starter");
  ASSERT_TRUE(FramesUntilWithWorkers([&] { return !progress.empty() && progress.back() == 0.75f; }, 3000));
  Frames(30);
  EXPECT_NE(ShaderWarmUpBehaviour::Instance(), nullptr);
  EXPECT_EQ(progress.back(), 0.75f);  // held: not yet done
  EXPECT_EQ(GameStarterBehaviour::RunOutcome(), GameStarterBehaviour::Outcome::Running);
  backend->held = false;
  ASSERT_TRUE(FramesUntilArrived(3000));
  EXPECT_EQ(GameStarterBehaviour::RunOutcome(), GameStarterBehaviour::Outcome::MainMenu);
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(builtWhenDone, 23);
  EXPECT_EQ(backend->builds, std::vector<int>(23, 1));
  EXPECT_EQ(log.CountContaining("Waiting for warming"), 1);
  EXPECT_EQ(log.CountContaining("Warming completed"), 1);
  EXPECT_TRUE(log.Contains("LoadShaderVariants count: 23"));
  EXPECT_FALSE(log.Contains("Timeout"));
}

// A warm-up that will not run (a developer records the variants in use) does not hold the menu
// for the 8 s limit.
TEST_F(ShaderWarmUpFlow, AWarmUpThatWillNotRunDoesNotHoldTheMenu) {
  engine::prefs::PlayerPrefs::Shared().SetInt(ShaderWarmUpBehaviour::kAutoTrackingPrefsKey, 1);
  const float start = engine::Time::UnscaledTime();
  world->Scenes().LoadSceneAsync("Starter");
  ASSERT_TRUE(FramesUntilArrived(3000));
  EXPECT_EQ(GameStarterBehaviour::RunOutcome(), GameStarterBehaviour::Outcome::MainMenu);
  EXPECT_LT(engine::Time::UnscaledTime() - start, ShaderWarmUpBehaviour::kMaxWait);
  EXPECT_TRUE(log.Contains("AutoTrackingGraphicsStateCollection enabled"));
  EXPECT_FALSE(log.Contains("Timeout"));
  EXPECT_EQ(backend->builds, std::vector<int>(23, 0));
}

}  // namespace

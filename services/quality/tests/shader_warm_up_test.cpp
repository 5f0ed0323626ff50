#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "engine/testing/world_fixture.h"
#include "services/quality/shader_warm_up_behaviour.h"

namespace services::quality {
namespace {

// A renderer whose variants are built only when asked, a batch at a time.
struct LazyBackend final : engine::render::RenderBackend {
  int variants = 12, built = 0, batches = 0;
  std::string_view Name() const override { return "lazy"; }
  void BeginFrame(std::int64_t) override {}
  void Draw(const engine::render::DrawCall&) override {}
  void EndFrame() override {}
  int ShaderVariantCount() const override { return variants; }
  int WarmedUpVariantCount() const override { return built; }
  bool WarmUpVariants(int count) override {
    ++batches;
    built = std::min(variants, built + count);
    return built >= variants;
  }
};

class ShaderWarmUpTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<LazyBackend>();
    backend = owned.get();
    world->GetExtension<engine::render::RenderSystem>().SetBackend(std::move(owned));
    engine::prefs::PlayerPrefs::Shared().DeleteKey(ShaderWarmUpBehaviour::kAutoTrackingPrefsKey);
  }
  ShaderWarmUpBehaviour* Make() { return engine::GameObject::Create("Shaders")->AddComponent<ShaderWarmUpBehaviour>(); }
  // Runs the waiter to its end on the game clock; the unscaled seconds it took.
  float Wait() {
    const float start = engine::Time::UnscaledTime();
    auto wait = ShaderWarmUpBehaviour::WaitForWarmUp();
    for (int i = 0; i < 60 * 20 && !wait.IsCompleted(); ++i) Frames(1);
    EXPECT_TRUE(wait.IsCompleted());
    return engine::Time::UnscaledTime() - start;
  }
  LazyBackend* backend = nullptr;
};

TEST_F(ShaderWarmUpTest, EveryVariantIsCompiledOnceInBatchesOfFive) {
  auto* warm = Make();
  const float waited = Wait();
  EXPECT_TRUE(warm->IsWarmedUp());
  EXPECT_FALSE(warm->IsWarmingUp());
  EXPECT_EQ(backend->built, 12);
  EXPECT_EQ(backend->batches, 3);  // 5 + 5 + 2
  EXPECT_LT(waited, 1.0f);
  EXPECT_TRUE(log.Contains("LoadShaderVariants count: 12"));
  EXPECT_TRUE(log.Contains("Warming completed"));
  // Asked again once warm: at once.
  EXPECT_LT(Wait(), 0.001f);
  EXPECT_TRUE(log.Contains("Shaders already warmed up"));
}

// The error exits leave nothing to wait for: the menu's loading goes on at once instead of
// sitting out the 8 s limit at every load.
TEST_F(ShaderWarmUpTest, AnErrorExitDoesNotHoldTheMenuForEightSeconds) {
  engine::prefs::PlayerPrefs::Shared().SetInt(ShaderWarmUpBehaviour::kAutoTrackingPrefsKey, 1);
  auto* recording = Make();
  EXPECT_LT(Wait(), 0.1f);
  EXPECT_TRUE(recording->IsSkipped());
  EXPECT_EQ(backend->built, 0) << "a developer recording the variants in use needs them uncompiled";
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "AutoTrackingGraphicsStateCollection enabled"));
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "Timeout"));
  engine::prefs::PlayerPrefs::Shared().DeleteKey(ShaderWarmUpBehaviour::kAutoTrackingPrefsKey);
}

TEST_F(ShaderWarmUpTest, AWarmUpThatNeverEndsIsWaitedForEightSecondsAtMost) {
  backend->variants = 1000000;  // far more than 8 s of batches
  auto* warm = Make();
  const float waited = Wait();
  EXPECT_NEAR(waited, 8.0f, 0.05f);
  EXPECT_TRUE(warm->IsWarmingUp());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Timeout"));
}

TEST(ShaderWarmUpPauseTest, APauseIsAThirdOfTheBatchAtMostPointTwoSeconds) {
  EXPECT_FLOAT_EQ(ShaderWarmUpBehaviour::PauseAfter(0.9f), 0.2f);
  EXPECT_NEAR(ShaderWarmUpBehaviour::PauseAfter(0.3f), 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(ShaderWarmUpBehaviour::PauseAfter(0.0f), 0.0f);
}

}  // namespace
}  // namespace services::quality

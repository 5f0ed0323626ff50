/*
 * Checks, in a fresh engine world, that the pipeline asset keeps its identity when a holder
 * component appears, and that the fan record adds up, announces and stores each change.
 */
#include <gtest/gtest.h>

#include "game/startup/core_holders.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/world_fixture.h"
#include "foundation/localdata/storage.h"

using namespace game::startup;
using foundation::localdata::Storage;

namespace {

class CoreHoldersTest : public engine::testing::WorldFixture {};

TEST_F(CoreHoldersTest, ThePipelineAssetIsOneForTheWorldWithOrWithoutAHolder) {
  auto& before = RenderPipelineSettingsHolder::GetPipelineAsset();
  // Written before a holder exists, the 0.5 is the marker that must still be readable through the
  // holder later.
  before.renderScale = 0.5f;
  auto* go = engine::GameObject::Create("RenderPipelineSettingsHolder");
  auto* holder = go->AddComponent<RenderPipelineSettingsHolder>();
  EXPECT_EQ(RenderPipelineSettingsHolder::Instance(), holder);
  EXPECT_EQ(&RenderPipelineSettingsHolder::GetPipelineAsset(), &before);
  EXPECT_FLOAT_EQ(RenderPipelineSettingsHolder::GetPipelineAsset().renderScale, 0.5f);
}

TEST_F(CoreHoldersTest, FansAddUpAndEveryAddSavesUnderTheDefaultProtectedKey) {
  auto& fans = Storage::GetData<FanCurrency>();
  int saves = 0;
  auto subscription = fans.OnDataUpdated.Subscribe([&] { ++saves; });
  EXPECT_TRUE(fans.AddFans(1.5f));
  EXPECT_TRUE(fans.AddFans(1.5f));
  EXPECT_FLOAT_EQ(fans.GetTotalFanCount(), 3.0f);
  // One announcement per add: two adds of 1.5 make 3 fans and 2 saves.
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(fans.PrefsKey(), "FanCurrency_AuthenticationKey");
  EXPECT_TRUE(engine::prefs::ProtectedPlayerPrefs::Shared().HasKey("FanCurrency_AuthenticationKey"));
  // The handler refers to the local counter, so it has to go before the test returns.
  fans.OnDataUpdated.Unsubscribe(subscription);
}

}  // namespace

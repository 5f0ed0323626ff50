/*
 * Checks how the pause screen turns option presses into saved settings and calls on the settings
 * service. A fake service is registered in an injection scope, where the screen obtains it, and
 * records each call. Graphics changes are asynchronous: the fake suspends until the test completes
 * the matching entry in pending, which lets a test look at the overlay and the saved level halfway
 * through. The vibration and gas rows take effect at once. Saved values are read from the same
 * local storage that the screen writes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/records/local_settings_data.h"
#include "core/records/types.h"
#include "core/records/vehicle_control_data.h"
#include "engine/core/game_object.h"
#include "engine/tasks/completion_source.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "foundation/localdata/storage.h"
#include "foundation/pooling/types.h"
#include "race/contracts/race_pause_settings.h"
#include "ui/runtime/runtime_ui.h"
#include "ui/runtime/types.h"
#include "ui/screens/level_pause_screen.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"
#include "ui/screens/types.h"
#include "vehicle/inputtypes/controller_type.h"

namespace ui::screens::pause_test {

// The game's settings services; each graphics change ends when the test says.
class FakeSettings final : public race::contracts::IRacePauseSettings {
 public:
  void SetMusicVolume(float v) override { music.push_back(v); }
  void SetSoundVolume(float) override {}
  void SetHapticsEnabled(bool on) override { haptics.push_back(on); }
  // Everything before the co_await is recorded at the moment the change starts, so applying and
  // savedWhileApplying grow together, one entry per call. The entry in savedWhileApplying is -1
  // when no level has been saved.
  engine::Task<> ChangeGraphicsAsync(int level) override {
    applying.push_back(level);
    // What is saved while the preset is being applied.
    savedWhileApplying.push_back(
        foundation::localdata::Storage::GetData<core::records::LocalSettingsData>().graphicsQualityLevel.value_or(-1));
    auto source = std::make_shared<engine::TaskCompletionSource<>>();
    // Both this coroutine and the list hold the source, so the test can complete it by index:
    // pending[0] ends the first change, pending[1] the second. An index exists only once that
    // change has started.
    pending.push_back(source);
    co_await source->GetTask();
    // fail is read after the resume, so a test may set it at any time before it completes the
    // source. The exception then reaches whoever awaits the task.
    if (fail) throw std::runtime_error("preset missing");
  }
  void ReapplyControllerType() override { ++reapplied; }

  std::vector<float> music;
  std::vector<bool> haptics;
  std::vector<int> applying;
  std::vector<int> savedWhileApplying;
  std::vector<std::shared_ptr<engine::TaskCompletionSource<>>> pending;
  bool fail = false;
  int reapplied = 0;
};

// Global because the scope is created by type, with no argument through which a test could hand
// over its own fake.
inline std::shared_ptr<FakeSettings> g_settings;

class SettingsScope final : public foundation::injection::LifetimeScopeWrapper<SettingsScope> {
 protected:
  // Registers the instance that g_settings holds when this runs, so g_settings has to be assigned
  // before CreateScope. Replacing the pointer later would not change what has been registered.
  void Configure(engine::di::ContainerBuilder& b) override {
    b.RegisterInstance<race::contracts::IRacePauseSettings>(g_settings);
  }
};

}  // namespace ui::screens::pause_test

// Stands at global scope with the full name, as the component headers do, so the namespace is
// closed above and opened again below.
ENGINE_TYPE_NAME(ui::screens::pause_test::SettingsScope, "UI.Screens.Tests.SettingsScope");

namespace ui::screens {
namespace {

using namespace ui::screens::pause_test;
using vehicle::inputtypes::ControllerType;

// Sets up one closed pause screen with its option rows, held by a level provider. Each test starts
// from graphics level 1, the value that the tests expect to find again while a change is running
// or after it has failed.
class PauseScreenTest : public engine::testing::WorldFixture {
 protected:
  PauseScreenTest() {
    engine::ui::RegisterUiTypes();
    foundation::pooling::RegisterPoolingTypes();
    ui::runtime::RegisterRuntimeTypes();
    core::records::RegisterRecordsTypes();
    RegisterScreensTypes();
    ui::runtime::RuntimeUI::Init();
    g_settings = std::make_shared<FakeSettings>();
    SettingsScope::CreateScope();
    Settings().graphicsQualityLevel = 1;
    engine::GameObject* go = engine::GameObject::Create("LevelPauseScreen");
    screen = go->AddComponent<LevelPauseScreen>();
    engine::GameObject* content = engine::GameObject::Create("Content", go->GetTransform());
    content->SetActive(false);
    screen->screenContent = content->GetTransform();
    // Four buttons stand for levels 0 to 3, the button's index being the level that is passed to
    // the service and saved.
    screen->graphicSettingsSelection = Row("Graphics", 4);
    screen->vibrationSelection = Row("Vibration", 2);
    screen->gasSettingsSelection = Row("Gas", 2);
    engine::GameObject* provider = engine::GameObject::Create("Provider");
    provider->SetActive(false);
    provider->AddComponent<LevelScreenProvider>()->gameScreens.emplace_back(screen);
    provider->SetActive(true);
  }
  ~PauseScreenTest() override { g_settings.reset(); }
  // The order of creation is the option index, since Press and the screen's handlers both count
  // from 0.
  static SettingsButtonSelectionGroup* Row(const char* name, int buttons) {
    auto* row = engine::GameObject::Create(name)->AddComponent<SettingsButtonSelectionGroup>();
    for (int i = 0; i < buttons; ++i) {
      engine::GameObject* b = engine::GameObject::Create("Option");
      b->AddComponent<engine::ui::Image>();
      row->_buttons.emplace_back(b->AddComponent<engine::ui::Button>());
    }
    return row;
  }
  static core::records::LocalSettingsData& Settings() {
    return foundation::localdata::Storage::GetData<core::records::LocalSettingsData>();
  }
  void Press(SettingsButtonSelectionGroup* row, int index) { row->_buttons[index]->onClick.Invoke(); }
  void Open() { ScreenNavigator::Show(LevelScreenType::LevelPauseScreen); }
  LevelPauseScreen* screen = nullptr;
};

// Pressing 3 shows the overlay at once, but the saved level stays 1 while the service works and
// becomes 3 only after the source completes. Saving earlier would record a level that might fail
// to apply.
TEST_F(PauseScreenTest, TheGraphicsLevelIsSavedOnlyOnceApplied) {
  Open();
  Press(screen->graphicSettingsSelection.Get(), 3);
  EXPECT_TRUE(ui::runtime::RuntimeUI::IsLoadingActive());
  // The overlay is checked straight after the press, while the service call is checked only after
  // some time has run, because the change does not have to start within the press itself.
  Seconds(0.2);
  ASSERT_EQ(g_settings->applying, std::vector<int>{3});
  EXPECT_EQ(g_settings->savedWhileApplying, std::vector<int>{1});
  g_settings->pending[0]->TrySetResult();
  Frames(2);
  EXPECT_EQ(Settings().graphicsQualityLevel, 3);
  EXPECT_FALSE(screen->IsChangingGraphics());
  EXPECT_FALSE(ui::runtime::RuntimeUI::IsLoadingActive());
  // The level already saved: no overlay, nothing applied.
  Press(screen->graphicSettingsSelection.Get(), 3);
  EXPECT_FALSE(ui::runtime::RuntimeUI::IsLoadingActive());
  EXPECT_EQ(g_settings->applying.size(), 1u);
}

// Level 0 is pressed and the service throws. The overlay must still go away, and the row's
// selection must return to 1 so that it matches what is saved.
TEST_F(PauseScreenTest, AFailedGraphicsChangeHidesTheOverlayAndKeepsTheSavedLevel) {
  Open();
  g_settings->fail = true;
  Press(screen->graphicSettingsSelection.Get(), 0);
  Seconds(0.2);
  ASSERT_EQ(g_settings->pending.size(), 1u);
  g_settings->pending[0]->TrySetResult();
  Frames(2);
  EXPECT_FALSE(ui::runtime::RuntimeUI::IsLoadingActive());
  EXPECT_EQ(Settings().graphicsQualityLevel, 1);
  EXPECT_EQ(screen->graphicSettingsSelection->SelectedIndex(), 1);
  EXPECT_TRUE(log.Contains("preset missing"));
}

TEST_F(PauseScreenTest, TwoQuickGraphicsPressesAreAppliedOneAfterTheOther) {
  Open();
  Press(screen->graphicSettingsSelection.Get(), 2);
  Press(screen->graphicSettingsSelection.Get(), 3);
  Seconds(0.2);
  EXPECT_EQ(g_settings->applying, std::vector<int>{2});  // one at a time
  // Completing the first change is what lets the second begin; before that pending has a single
  // entry. The overlay must still be up afterwards, as level 3 is then being applied, and it goes
  // only when the last change ends.
  g_settings->pending[0]->TrySetResult();
  Seconds(0.2);
  EXPECT_EQ(g_settings->applying, (std::vector<int>{2, 3}));
  EXPECT_TRUE(ui::runtime::RuntimeUI::IsLoadingActive());
  g_settings->pending[1]->TrySetResult();
  Frames(2);
  EXPECT_EQ(Settings().graphicsQualityLevel, 3);
  EXPECT_FALSE(ui::runtime::RuntimeUI::IsLoadingActive());
}

// Option 1 turns vibration off and option 0 turns it on. A listener left over from the first
// opening would count the selection twice and add extra entries to haptics, so the exact list
// {false, true} also proves that Hide removed it.
TEST_F(PauseScreenTest, ReopeningLeavesOneListenerPerOptionAndVibrationSwitchesHaptics) {
  Open();
  ScreenNavigator::Hide(LevelScreenType::LevelPauseScreen);
  Open();
  int selections = 0;
  auto sub = screen->vibrationSelection->OnButtonIndexSelected.SubscribeScoped([&](int) { ++selections; });
  Press(screen->vibrationSelection.Get(), 1);
  EXPECT_EQ(selections, 1);
  EXPECT_FALSE(Settings().vibrationOn);
  Press(screen->vibrationSelection.Get(), 0);
  EXPECT_TRUE(Settings().vibrationOn);
  EXPECT_EQ(g_settings->haptics, (std::vector<bool>{false, true}));
}

TEST_F(PauseScreenTest, TheGasRowPairsOnlyTheTwoSchemesThatHaveBothForms) {
  // A reference into storage, so the screen's changes show up here and the test's assignments are
  // what the screen reads.
  auto& controls = foundation::localdata::Storage::GetData<core::records::VehicleControlData>();
  controls.currentController = ControllerType::ManualSwerve;
  Open();
  Press(screen->gasSettingsSelection.Get(), 1);
  EXPECT_EQ(controls.currentController, ControllerType::AutoGasSwerve);
  EXPECT_EQ(g_settings->reapplied, 1);
  ScreenNavigator::Hide(LevelScreenType::LevelPauseScreen);

  // The scheme is changed while the screen is closed, and the row's state is checked after the
  // next opening.
  controls.currentController = ControllerType::SliderArrows;
  Open();
  EXPECT_FALSE(screen->gasSettingsSelection->_buttons[0]->Interactable());
  // The row cannot be pressed for this scheme, so the handler is called directly: it must refuse
  // by itself, leaving the scheme alone and reapplied at 1 from the earlier change.
  screen->OnGasSelectionChanged(1);
  EXPECT_EQ(controls.currentController, ControllerType::SliderArrows);
  EXPECT_EQ(g_settings->reapplied, 1);
}

}  // namespace
}  // namespace ui::screens

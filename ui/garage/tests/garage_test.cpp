#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/economy/prototype_game_economy_data.h"
#include "core/economy/types.h"
#include "core/records/currency_data.h"
#include "core/records/types.h"
#include "core/records/user_data.h"
#include "core/vehicles/types.h"
#include "core/vehicles/vehicle_config.h"
#include "engine/assets/resources.h"
#include "engine/core/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/types.h"
#include "engine/tasks/awaiters.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/input/scripted_input_backend.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "foundation/localdata/storage.h"
#include "foundation/pooling/types.h"
#include "services/analytics/i_analytics_hub.h"
#include "services/analytics/i_attribution_service.h"
#include "services/audio/i_audio_service.h"
#include "ui/garage/garage_layout.h"
#include "ui/garage/garage_vehicle_selector_screen.h"
#include "ui/garage/types.h"
#include "ui/runtime/runtime_behaviours.h"
#include "ui/runtime/runtime_ui.h"
#include "ui/runtime/types.h"
#include "ui/common/types.h"
#include "ui/screens/main_menu_screens.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"
#include "ui/screens/screen_provider_container.h"
#include "ui/screens/types.h"
#include "ui/widgets/types.h"

namespace ui::garage::test {

using services::analytics::EventParameters;

struct Sent {
  std::string name;
  EventParameters parameters;
};

class FakeHub final : public services::analytics::IAnalyticsHub {
 public:
  [[nodiscard]] const foundation::utilities::InfoLogger& Logger() const override { return _logger; }
  void ReportEvent(const std::string& name) override { sent.push_back({name, {}}); }
  void ReportEvent(const std::string& name, EventParameters* p) override {
    sent.push_back({name, p ? *p : EventParameters{}});
  }
  [[nodiscard]] bool IsReady() const override { return true; }
  [[nodiscard]] engine::Task<> InitializeAsync() override { co_return; }
  void SetUserProperty(const std::string&, const std::string&) override {}
  std::vector<Sent> sent;

 private:
  foundation::utilities::InfoLogger _logger{"FakeHub", "white", false};
};

class FakeAttribution final : public services::analytics::IAttributionService {
 public:
  [[nodiscard]] const foundation::utilities::InfoLogger& Logger() const override { return _logger; }
  void ReportEvent(const std::string& name) override { sent.push_back(name); }
  void ReportEvent(const std::string& name, EventParameters*) override { sent.push_back(name); }
  std::vector<std::string> sent;

 private:
  foundation::utilities::InfoLogger _logger{"FakeAttribution", "white", false};
};

class FakeAudio final : public services::audio::IAudioService {
 public:
  void Initialize() override {}
  void PlayClip(const core::level_audio::ClipData&) override {}
  void PlaySfx(std::string_view key, float) override { sfx.emplace_back(key); }
  void PlaySfxAtPosition(const engine::Vector3&, std::string_view) override {}
  void PlayRandomSfxAtPosition(const engine::Vector3&, const std::vector<std::string>&) override {}
  void PlayMusic(std::string_view, int, bool) override {}
  void StopMusic() override {}
  void SetMusicVolume(float, bool) override {}
  void SetSoundVolume(float, bool) override {}
  [[nodiscard]] float GetSoundVolume() const override { return 1; }
  [[nodiscard]] bool IsSoundMuted() const override { return false; }
  void SetIsSoundMuted(bool) override {}
  std::vector<std::string> sfx;
};

// The game around the garage: loads take `loadFrames` frames (or a per-car count) and may fail.
class FakeHost final : public IGarageHost {
 public:
  engine::Task<bool> ShowVehicle(const core::vehicles::VehicleConfig& config, engine::Vector3,
                                 engine::Quaternion) override {
    const std::string id = config.vehicleId;
    asked.push_back(id);
    const int frames = id == slowCar ? 20 : loadFrames;
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    if (id == failingCar) co_return false;
    onSpot = id;
    co_return true;
  }
  [[nodiscard]] bool IsMenuReady() const override { return menuReady; }
  void SetMenuReady() override { menuReady = true; }
  void OpenRaceDetail() override { ++raceDetails; }
  void PlayProgressionLevel() override { ++plays; }

  std::vector<std::string> asked;
  std::string onSpot, slowCar, failingCar;
  int loadFrames = 3;
  bool menuReady = false;
  int raceDetails = 0, plays = 0;
};

inline std::shared_ptr<FakeHub> g_hub;
inline std::shared_ptr<FakeAttribution> g_attribution;
inline std::shared_ptr<FakeAudio> g_audio;

class GarageScope final : public foundation::injection::LifetimeScopeWrapper<GarageScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& b) override {
    b.RegisterInstance<services::analytics::IAnalyticsHub>(g_hub);
    b.RegisterInstance<services::analytics::IAttributionService>(g_attribution);
    b.RegisterInstance<services::audio::IAudioService>(g_audio);
  }
};

}  // namespace ui::garage::test

ENGINE_TYPE_NAME(ui::garage::test::GarageScope, "Tests.Garage.GarageScope");

namespace ui::garage::test {
namespace {

namespace golden = engine::render::testing;
using foundation::localdata::Storage;

// The real catalogue and prices (0 / 15,000 / 40,000 / 90,000), a player with 20,000 coins who
// owns the first car, and the garage screen beside the shipped main menu screen (which shows the
// coins) on a 640 x 360 screen.
class GarageTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override {
    engine::render::RegisterRenderTypes();
    engine::ui::RegisterUiTypes();
    foundation::pooling::RegisterPoolingTypes();
    ui::runtime::RegisterRuntimeTypes();
    ui::widgets::RegisterWidgetsTypes();
    core::records::RegisterRecordsTypes();
    core::vehicles::RegisterVehiclesTypes();
    core::economy::RegisterEconomyTypes();
    RegisterGarageTypes();
    ui::common::RegisterCommonTypes();
    ui::screens::RegisterScreensTypes();
    engine::assets::Resources::SetRoot(engine::testing::SourceDir() + "/content/resources");
    Storage::Reset();
    g_hub = std::make_shared<FakeHub>();
    g_attribution = std::make_shared<FakeAttribution>();
    g_audio = std::make_shared<FakeAudio>();
    GarageScope::CreateScope();
    engine::Screen::SetResolution(640, 360);
    ui::runtime::RuntimeUI::Init();
    auto& coins = Storage::GetData<core::records::CurrencyData>();
    coins.CoinCurrencyAmount = 20000;
    coins.SaveData(false);
    host = std::make_shared<FakeHost>();
    selector = BuildGarageScreen();
    selector->SetHost(host);
    const auto* container = ui::screens::ScreenProviderContainer::Instance();
    ASSERT_NE(container, nullptr);
    ASSERT_NE(ui::screens::ScreenProviderContainer::InstantiateProvider(container->garageScreenProvider), nullptr);
    Frames(1);
    selector->OnEnterMainMenu();
    ui::screens::ScreenNavigator::Show(ui::screens::GarageScreenType::MainMenuScreen);
    Settle();
    // The menu's own "screen_open"; the tests count what the garage sends.
    ASSERT_EQ(g_hub->sent.size(), 1u);
    EXPECT_EQ(g_hub->sent[0].name, "screen_open");
    g_hub->sent.clear();
  }
  // The main menu screen's coin display.
  static std::string MenuCoins() {
    auto* provider = ui::screens::ScreenNavigator::FindProvider("GarageScreenType");
    auto* menu = provider ? dynamic_cast<ui::screens::MainMenuScreen*>(
                                provider->FindScreen(ui::screens::GarageScreenType::MainMenuScreen))
                          : nullptr;
    return menu ? menu->currencyDisplayPanel->currencyAmountText->GetText() : "no main menu";
  }
  void TearDown() override {
    Storage::Reset();
    world.reset();
    g_hub.reset();
    g_attribution.reset();
    g_audio.reset();
  }
  void Settle() {
    ASSERT_TRUE(FramesUntil([&] { return !selector->IsLoadingVehicle(); }));
    Frames(1);
  }
  static bool Active(engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }
  static std::string OnDisk(const std::string& key, const std::filesystem::path& dir) {
    return engine::prefs::ProtectedPlayerPrefs(dir).GetString(key, "");
  }

  std::shared_ptr<FakeHost> host;
  GarageVehicleSelectorScreen* selector = nullptr;
};

TEST_F(GarageTest, TheFirstCarShowsUnderTheMenuLoadWithoutACoverAndThenTheMenuIsReady) {
  EXPECT_EQ(host->asked, std::vector<std::string>{"Hatchback"});
  EXPECT_TRUE(host->menuReady);
  EXPECT_FALSE(ui::runtime::RuntimeUI::IsLoadingActive());
  EXPECT_EQ(selector->_vehicleInfoPanel->_nameText->GetText(), "Hatchback");
  EXPECT_TRUE(Active(selector->_selectVehicleButton.Get()));
  EXPECT_FALSE(Active(selector->_purchaseVehicleButton.Get()));
  EXPECT_TRUE(Active(selector->_ownedText.Get()));
  EXPECT_FALSE(Active(selector->_vehicleInfoPanel->_lockedIcon.Get()));
  EXPECT_EQ(MenuCoins(), "20,000");
  // The dearest car within reach that beats the owned one is to the right.
  EXPECT_TRUE(Active(selector->_rightButtonBadge.Get()));
  EXPECT_FALSE(Active(selector->_leftButtonBadge.Get()));
}

TEST_F(GarageTest, BuyingTheSecondCarSpendsItsPriceAndTellsEveryone) {
  selector->OnRightClicked();
  // A later car loads under the cover.
  EXPECT_TRUE(ui::runtime::RuntimeUI::IsLoadingActive());
  EXPECT_FALSE(Active(selector->_leftButton.Get()));
  Settle();
  EXPECT_FALSE(ui::runtime::RuntimeUI::IsLoadingActive());
  EXPECT_TRUE(Active(selector->_leftButton.Get()));
  EXPECT_EQ(selector->_vehicleCostText->GetText(), "15,000 <sprite name=\"Coin\">");
  EXPECT_TRUE(Active(selector->_purchaseVehicleButton.Get()));
  EXPECT_TRUE(Active(selector->_vehicleInfoPanel->_lockedIcon.Get()));

  selector->OnPurchaseClicked();
  EXPECT_EQ(Storage::GetData<core::records::CurrencyData>().CoinCurrencyAmount, 5000);
  EXPECT_EQ(OnDisk("CurrencyData", dataDir.Path()), R"({"CoinCurrencyAmount":5000})");
  EXPECT_NE(OnDisk("UserData", dataDir.Path()).find("Roadster"), std::string::npos);
  EXPECT_EQ(MenuCoins(), "5,000");
  EXPECT_TRUE(Active(selector->_selectVehicleButton.Get()));
  EXPECT_FALSE(Active(selector->_purchaseVehicleButton.Get()));
  EXPECT_FALSE(Active(selector->_vehicleInfoPanel->_lockedIcon.Get()));
  EXPECT_EQ(g_audio->sfx, std::vector<std::string>{"sfx_vehiclePurchase"});
  EXPECT_EQ(g_attribution->sent, std::vector<std::string>{"buy_car2"});
  ASSERT_EQ(g_hub->sent.size(), 1u);
  EXPECT_EQ(g_hub->sent[0].name, "car_bought");
  const EventParameters& p = g_hub->sent[0].parameters;
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].first, "car_name");
  EXPECT_EQ(p[0].second.ValueText(), "Roadster");
  EXPECT_EQ(p[1].first, "asset");
  EXPECT_EQ(p[1].second.ValueText(), "cash");
  EXPECT_EQ(p[2].first, "amount");
  EXPECT_EQ(p[2].second.ValueText(), "15000");
}

TEST_F(GarageTest, ACarBeyondTheCoinsShowsTheToastAndSpendsNothing) {
  selector->OnRightClicked();
  selector->OnRightClicked();
  Settle();
  ASSERT_EQ(host->onSpot, "Muscle");
  const std::string userBefore = OnDisk("UserData", dataDir.Path());
  selector->OnPurchaseClicked();
  Frames(2);
  const auto& toasts = ui::runtime::ToastBehaviour::ActiveBehaviours();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]->_messageText->GetText(), "You don't have enough funds to buy this car!");
  EXPECT_EQ(Storage::GetData<core::records::CurrencyData>().CoinCurrencyAmount, 20000);
  EXPECT_EQ(OnDisk("CurrencyData", dataDir.Path()), R"({"CoinCurrencyAmount":20000})");
  EXPECT_EQ(OnDisk("UserData", dataDir.Path()), userBefore);
  EXPECT_TRUE(g_hub->sent.empty());
  EXPECT_TRUE(g_attribution->sent.empty());
  EXPECT_TRUE(g_audio->sfx.empty());
}

TEST_F(GarageTest, ThePanelAndPriceBelongToTheCarOnTheSpotWhenLoadsOverlap) {
  // The second car loads slowly; the third, asked for meanwhile, is quick and ends first.
  host->slowCar = "Roadster";
  selector->OnRightClicked();
  Frames(1);
  selector->OnRightClicked();
  Settle();
  ASSERT_TRUE(FramesUntil([&] { return host->asked.size() == 3 && !selector->IsLoadingVehicle(); }, 60));
  Frames(25);
  EXPECT_EQ(selector->SelectedIndex(), 2);
  EXPECT_EQ(selector->_vehicleInfoPanel->_nameText->GetText(), "Muscle");
  EXPECT_EQ(selector->_vehicleCostText->GetText(), "40,000 <sprite name=\"Coin\">");
  EXPECT_FALSE(ui::runtime::RuntimeUI::IsLoadingActive());
}

TEST_F(GarageTest, ACarThatFailsToLoadStillLeavesTheMenuReadyAndTheArrowsBack) {
  host->failingCar = "Roadster";
  host->menuReady = false;  // as after a new menu load
  selector->OnRightClicked();
  Settle();
  EXPECT_TRUE(host->menuReady);
  EXPECT_TRUE(Active(selector->_leftButton.Get()));
  EXPECT_TRUE(Active(selector->_rightButton.Get()));
  EXPECT_FALSE(ui::runtime::RuntimeUI::IsLoadingActive());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "FAILED"));
  // Nothing of that car is offered for sale on the strength of a car that is not there.
  EXPECT_FALSE(Active(selector->_vehicleInfoPanel.Get()));
}

TEST_F(GarageTest, OnlyAnOwnedCarIsSelectedAndOpensTheRaceDetails) {
  selector->OnRightClicked();
  Settle();
  selector->OnSelectVehicleButtonClicked();
  EXPECT_EQ(host->raceDetails, 0);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Vehicle must be unlocked to be selected"));
  EXPECT_EQ(Storage::GetData<core::records::UserData>().lastSelectedVehicleId, "Hatchback");

  selector->OnPurchaseClicked();
  selector->OnSelectVehicleButtonClicked();
  EXPECT_EQ(host->raceDetails, 1);
  EXPECT_EQ(Storage::GetData<core::records::UserData>().lastSelectedVehicleId, "Roadster");
  selector->OnPlayClicked();
  EXPECT_EQ(host->plays, 1);
}

TEST_F(GarageTest, TheArrowsWrapAroundTheCatalogue) {
  selector->OnLeftClicked();
  Settle();
  EXPECT_EQ(host->onSpot, "SuperGT");
  EXPECT_EQ(selector->_vehicleCostText->GetText(), "90,000 <sprite name=\"Coin\">");
  // The candidate (the second car) is now to the left.
  EXPECT_TRUE(Active(selector->_leftButtonBadge.Get()));
  EXPECT_FALSE(Active(selector->_rightButtonBadge.Get()));
  selector->OnRightClicked();
  Settle();
  EXPECT_EQ(host->onSpot, "Hatchback");
}

TEST_F(GarageTest, APriceIsWrittenWithThousandsSeparatorsAndTheCoinSprite) {
  core::economy::PrototypeGameEconomyData::Instance()->MutableVehiclePrices().Set("Roadster", 2500);
  selector->OnRightClicked();
  Settle();
  EXPECT_EQ(selector->_vehicleCostText->GetText(), "2,500 <sprite name=\"Coin\">");
  core::economy::PrototypeGameEconomyData::Instance()->MutableVehiclePrices().Set("Roadster", 15000);
}

// A player with only a pointer: taps on the arrows and the buttons do what their methods do.
TEST_F(GarageTest, TapsOnTheScreenBuyAndSelectACarAndStartTheRace) {
  engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
  auto tap = [&](engine::Component* target) {
    auto* rect = target->GetComponent<engine::ui::RectTransform>();
    const float scale = rect->GetCanvas()->ScaleFactor();
    const engine::Vector2 at = rect->CanvasRect().center() * scale;
    auto& script = engine::input::ScriptedInputBackend::Current();
    script.Tap(engine::input::ScriptedInputBackend::NextFrame(), 0, {at.x, at.y});
    Frames(3);
  };
  tap(selector->_rightButton.Get());
  Settle();
  ASSERT_EQ(host->onSpot, "Roadster");
  tap(selector->_purchaseVehicleButton.Get());
  EXPECT_EQ(Storage::GetData<core::records::CurrencyData>().CoinCurrencyAmount, 5000);
  tap(selector->_selectVehicleButton.Get());
  EXPECT_EQ(host->raceDetails, 1);
  tap(selector->_playButton.Get());
  EXPECT_EQ(host->plays, 1);
}

// The garage as the player sees it: an owned car, one within reach, one beyond it.
TEST_F(GarageTest, GoldenImagesOfAnOwnedAnAffordableAndAnUnaffordableCar) {
  const char* files[] = {"ui/garage/tests/golden/garage_owned.png", "ui/garage/tests/golden/garage_affordable.png",
                         "ui/garage/tests/golden/garage_unaffordable.png"};
  SKIP_WITHOUT_GL();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(files[i]);
    if (i > 0) {
      selector->OnRightClicked();
      Settle();
    }
    Frames(2);
    auto image = golden::RenderFrame(*world, 640, 360);
    ASSERT_TRUE(image);
    EXPECT_TRUE(golden::MatchesGolden(*image, files[i]));
  }
}

// The garage as a phone shows it, with the main menu screen beside the car picker: one coin
// display (the menu's), the community button and the version, clear of a notch.
TEST_F(GarageTest, GoldenImagesOfTheGarageWithTheMainMenuOnAPhone) {
  SKIP_WITHOUT_GL();
  for (auto [w, h, notch, file] : {std::tuple{1280, 720, 0, "ui/garage/tests/golden/garage_menu_1280x720.png"},
                                   std::tuple{2400, 1080, 90, "ui/garage/tests/golden/garage_menu_2400x1080.png"}}) {
    SCOPED_TRACE(file);
    engine::Screen::SetResolution(w, h);
    engine::Screen::SetSafeAreaOverride(
        engine::ScreenRect{static_cast<float>(notch), 0.0f, static_cast<float>(w - notch), static_cast<float>(h)});
    Frames(40);  // the safe areas look again every half second
    auto image = golden::RenderFrame(*world, w, h);
    ASSERT_TRUE(image);
    EXPECT_TRUE(golden::MatchesGolden(*image, file));
  }
  engine::Screen::SetSafeAreaOverride(std::nullopt);
}

}  // namespace
}  // namespace ui::garage::test

/*
 * Tests the player's records together with the store that keeps them, with fakes in place of
 * analytics and feature flags. The fixture fills two global fakes and StartServices opens a scope
 * that registers them, so a test that wants a service absent must drop its fake before that call.
 * The tests load records through Storage, change them, and compare the object in memory, the
 * stored text and the reported properties. The purchase tests start from a known balance and also
 * read the store's file afresh, to see what a restart would find.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>

#include "core/level/race_series_data.h"
#include "core/records/currency_data.h"
#include "core/records/level_local_data.h"
#include "core/records/local_settings_data.h"
#include "core/records/player_records.h"
#include "core/records/record_services.h"
#include "core/records/types.h"
#include "core/records/user_data.h"
#include "core/records/vehicle_control_data.h"
#include "core/records/vehicle_purchase.h"
#include "services/contracts/event_sink.h"
#include "services/contracts/flag_source.h"
#include "engine/assets/addressables.h"
#include "engine/assets/resources.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/world_fixture.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "foundation/injection/scope_registry.h"
#include "foundation/localdata/storage.h"

using namespace core::records;
using engine::serialization::Json;
using foundation::localdata::Storage;
using vehicle::inputtypes::ControllerType;

namespace {

// Keeps the last value for each property name, so a test sees the latest report but not how many
// were sent.
class FakeAnalytics final : public services::contracts::IEventSink {
 public:
  void ReportEvent(const std::string&, services::contracts::EventParameters) override {}
  void SetUserProperty(const std::string& name, const std::string& value) override { properties[name] = value; }
  std::map<std::string, std::string> properties;
};

class FakeFlags final : public services::contracts::IFlagSource {
 public:
  // Null controllerData answers like a flag that has no value, the same as any key other than this
  // one.
  [[nodiscard]] std::optional<Json> GetFeatureJson(std::string_view key) const override {
    if (key != "TQL_ControllerData" || controllerData.is_null()) return std::nullopt;
    return Json::parse(controllerData.dump());
  }
  [[nodiscard]] bool IsInitialized() const override { return initialized; }
  bool initialized = true;
  Json controllerData;
};

// Shared by the fixture, which fills them, and the scope, whose Configure reads them; they have to
// be set before the scope is created.
std::shared_ptr<FakeAnalytics> g_analytics;
std::shared_ptr<FakeFlags> g_flags;

class ServicesScope final : public foundation::injection::LifetimeScopeWrapper<ServicesScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& b) override {
    b.RegisterInstance(g_analytics).As<services::contracts::IEventSink>();
    // A null g_flags leaves the flag source unregistered, which is how a test plays a run without
    // a flag service.
    if (g_flags) b.RegisterInstance(g_flags).As<services::contracts::IFlagSource>();
  }
};

}  // namespace

ENGINE_TYPE_NAME(ServicesScope, "Tests.Records.ServicesScope");

namespace {

// Gives each test new fakes and no loaded records, with the resources folder of the source tree as
// the default catalogue. Services are not started here, so that a test can first change the fakes
// or the resource root.
class RecordsTest : public engine::testing::WorldFixture {
 protected:
  RecordsTest() {
    RegisterRecordsTypes();
    g_analytics = std::make_shared<FakeAnalytics>();
    g_flags = std::make_shared<FakeFlags>();
    engine::assets::Resources::SetRoot(engine::testing::SourceDir() + "/content/resources");
    Storage::Reset();
  }
  // The records and the world are torn down first, while the globals still point at the fakes.
  ~RecordsTest() override {
    Storage::Reset();
    world.reset();
    g_flags.reset();
    g_analytics.reset();
  }
  void StartServices() { ServicesScope::CreateScope(); }
  // Reads the shared preferences and not the record in memory, so a change that was not saved does
  // not show. A missing key gives an empty text.
  static std::string Stored(const std::string& key) {
    return engine::prefs::ProtectedPlayerPrefs::Shared().GetString(key, "");
  }
};

}  // namespace

TEST_F(RecordsTest, FirstRunRecordsAreExactlyTheDefaults) {
  g_flags.reset();  // flags offline
  StartServices();
  // Loading alone has to store the defaults: nothing in this test calls SaveData.
  Storage::GetData<LocalSettingsData>();
  EXPECT_EQ(Stored("LocalSettingsData"),
            R"({"musicVolume":0.5,"soundVolume":0.8,"vibrationOn":true,"graphicsQualityLevel":null})");
  Storage::GetData<VehicleControlData>();
  EXPECT_EQ(Stored("VehicleControlData"),
            R"({"currentController":0,"autoGasInput":1.0,"gyroscopeSensitivity":3.7,"windBackSliderForGas":false,)"
            R"("windBackSliderForBrake":true,"enableAssist":true,"accelerometerDeadZone":0.1,"aiDebugData":false})");
  EXPECT_TRUE(
      log.Contains(engine::LogType::Log, "Could not access feature flag service. Assigning default controller."));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0) << "running without features is no failure";
  Storage::GetData<CurrencyData>();
  EXPECT_EQ(Stored("CurrencyData"), R"({"CoinCurrencyAmount":0})");
  EXPECT_EQ(g_analytics->properties["current_currency"], "0");

  const UserData& user = Storage::GetData<UserData>();
  EXPECT_EQ(user.ownedVehicleIds, std::vector<std::string>{"Hatchback"});
  EXPECT_EQ(user.lastSelectedVehicleId, "Hatchback");
  EXPECT_EQ(g_analytics->properties["max_car"], "Hatchback");
  // The round-trip form has a fixed length: 19 characters up to the seconds, a point, seven
  // decimals and the Z, as in 2025-01-02T03:04:05.0000000Z, make 28.
  EXPECT_EQ(user.accountCreationDateString.size(), 28u);
  EXPECT_EQ(user.accountCreationDateString.back(), 'Z');
}

TEST_F(RecordsTest, RemoteControllerSettingsPickTheSchemeAndAssist) {
  struct Case {
    const char* settings;
    ControllerType controller;
    bool assist;
    const char* logged;
  };
  // The cases fix the parsing rules. A scheme's name must match in case, and a number given as
  // text works only if it names a scheme: "3" does, "4" does not. The assist flag is read on its
  // own, so it is taken as false even beside the unknown "Joystick", and stays true when it is
  // missing.
  for (const Case& c :
       {Case{R"({"default_controller": "AutoGasSwerve", "enable_assist": false})", ControllerType::AutoGasSwerve, false,
             "Default controller set to AutoGasSwerve"},
        Case{R"({"default_controller": "Joystick", "enable_assist": false})", ControllerType::ManualArrows, false,
             "Could not parse received controller type. Assigning default controller."},
        Case{R"({})", ControllerType::ManualArrows, true, "Could not parse received controller type."},
        Case{R"({"default_controller": "3"})", ControllerType::AutoGasArrows2, true,
             "Default controller set to AutoGasArrows2"},
        Case{R"({"default_controller": "4"})", ControllerType::ManualArrows, true, "Could not parse"},
        Case{R"({"default_controller": "autogasswerve"})", ControllerType::ManualArrows, true, "Could not parse"}}) {
    SCOPED_TRACE(c.settings);
    log.Clear();
    g_flags->controllerData = Json::parse(c.settings);
    // The scope outlives a single case, so only the first pass opens it. Later passes change the
    // data inside the same fake, which the scope already holds.
    if (!foundation::injection::ScopeRegistry::ActiveLifetimeScopes().Count()) StartServices();
    VehicleControlData& data = Storage::GetData<VehicleControlData>();
    // The record stays loaded from one case to the next, so without the reset GetData would return
    // the previous case's values.
    data.ResetToDefault();
    EXPECT_EQ(data.currentController, c.controller);
    EXPECT_EQ(data.enableAssist, c.assist);
    EXPECT_TRUE(log.Contains(c.logged));
  }
  // Not yet initialised counts as offline.
  g_flags->initialized = false;
  VehicleControlData& data = Storage::GetData<VehicleControlData>();
  data.ResetToDefault();
  EXPECT_EQ(data.currentController, ControllerType::ManualArrows);
  EXPECT_TRUE(data.enableAssist);
}

TEST_F(RecordsTest, SettingsReachTheServicesAndKeepTheQualityByNumber) {
  LocalSettingsSource source;
  EXPECT_FLOAT_EQ(source.MusicVolume(), 0.5f);
  EXPECT_FALSE(source.GraphicsQualityLevel());
  // Set on the record directly, while the volume goes through the source. Both reach the same
  // shared record, so the one Save below stores both, with High written as 2.
  Storage::GetData<LocalSettingsData>().SetGraphicsQualityLevel(services::contracts::QualityLevel::High);
  source.SetSoundVolume(0.3f);
  source.Save();
  EXPECT_EQ(Stored("LocalSettingsData"),
            R"({"musicVolume":0.5,"soundVolume":0.3,"vibrationOn":true,"graphicsQualityLevel":2})");
  // A stored text without the level, or with one the quality system does not know, reads as not chosen.
  Storage::Reset();
  engine::prefs::ProtectedPlayerPrefs::Shared().SetString("LocalSettingsData",
                                                          R"({"musicVolume":0.2,"graphicsQualityLevel":9})");
  // Level 9 is above the highest level, 3, so it reads as none, yet the volume from the same text
  // is kept.
  EXPECT_FALSE(source.GraphicsQualityLevel());
  EXPECT_FLOAT_EQ(source.MusicVolume(), 0.2f);
}

TEST_F(RecordsTest, StoredControllerThatNamesNoSchemeReadsAsTheDefault) {
  // Written before the first GetData, which is when the stored text is read. Only the field with
  // the unknown number falls back: enableAssist keeps its stored false, although its default is
  // true.
  engine::prefs::ProtectedPlayerPrefs::Shared().SetString("VehicleControlData",
                                                          R"({"currentController":6,"enableAssist":false})");
  const VehicleControlData& data = Storage::GetData<VehicleControlData>();
  EXPECT_EQ(data.currentController, ControllerType::ManualArrows);
  EXPECT_FALSE(data.enableAssist);
}

TEST_F(RecordsTest, CoinsAreSpentAndAddedWithinBounds) {
  StartServices();
  CurrencyData& coins = Storage::GetData<CurrencyData>();
  int updates = 0;
  // Counts notifications. Adding coins raises one and spending saves silently, so the count is
  // still 1 after a successful spend.
  [[maybe_unused]] auto sub = coins.OnDataUpdated.Subscribe([&] { ++updates; });
  coins.AddCoins(500);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(g_analytics->properties["current_currency"], "500");
  EXPECT_FALSE(coins.TrySpendCoins(501));
  // The refused spend of 501 has left the stored balance untouched.
  EXPECT_EQ(Stored("CurrencyData"), R"({"CoinCurrencyAmount":500})");
  EXPECT_TRUE(coins.TrySpendCoins(500));
  EXPECT_EQ(coins.CoinCurrencyAmount, 0);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(Stored("CurrencyData"), R"({"CoinCurrencyAmount":0})");

  // A negative amount can never raise or lower the balance the wrong way.
  EXPECT_FALSE(coins.TrySpendCoins(-100));
  coins.AddCoins(-100);
  EXPECT_EQ(coins.CoinCurrencyAmount, 0);
  // Starting from 0, this leaves room for 647 more coins, so the next call stops at the largest
  // int and does not wrap to a negative balance.
  coins.AddCoins(2147483000);
  coins.AddCoins(1000);
  EXPECT_EQ(coins.CoinCurrencyAmount, 2147483647);
}

TEST_F(RecordsTest, UnlockingReportsTheDearestOwnedCarAndSelectingNeedsOwnership) {
  StartServices();
  UserData& user = Storage::GetData<UserData>();
  user.UnlockVehicle("Muscle");
  EXPECT_EQ(g_analytics->properties["max_car"], "Muscle");
  // The newest car does not take over the property: Muscle stays the dearest one owned.
  user.UnlockVehicle("Roadster");
  EXPECT_EQ(g_analytics->properties["max_car"], "Muscle");
  // A repeated unlock logs an error and adds no second entry, as the list of three ids below
  // shows.
  user.UnlockVehicle("Roadster");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Vehicle is already unlocked"));
  EXPECT_EQ(user.ownedVehicleIds, (std::vector<std::string>{"Hatchback", "Muscle", "Roadster"}));
  user.SelectVehicle("SuperGT");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Vehicle must be unlocked to be selected"));
  EXPECT_EQ(user.lastSelectedVehicleId, "Hatchback");
  user.SelectVehicle("Roadster");
  EXPECT_EQ(user.lastSelectedVehicleId, "Roadster");
  // An id that is not in the catalogue is refused like a car that is not owned, and the earlier
  // selection stays.
  user.SelectVehicle("NoSuchCar");
  EXPECT_EQ(user.lastSelectedVehicleId, "Roadster");
}

TEST_F(RecordsTest, EmptyCatalogueGivesAnEmptyFirstRecordInsteadOfACrash) {
  std::filesystem::create_directories(dataDir.Path() / "res");
  engine::testing::WriteFile(dataDir.Path() / "res" / "VehicleDataContainer.json",
                             R"({"$type": "Core.Vehicles.VehicleDataContainer", "_dataList": []})");
  // Replaces the root set by the fixture. It has to happen before the first GetData<UserData>,
  // because the record's defaults take the first car from the catalogue.
  engine::assets::Resources::SetRoot((dataDir.Path() / "res").string());
  StartServices();
  const UserData& user = Storage::GetData<UserData>();
  EXPECT_TRUE(user.ownedVehicleIds.empty());
  EXPECT_TRUE(user.lastSelectedVehicleId.empty());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "catalogue is empty"));
  // The key is looked for first because operator[] inserts an empty string for a missing one, and
  // the comparison below would then pass with nothing reported.
  ASSERT_TRUE(g_analytics->properties.contains("max_car")) << "no owned car is reported as the empty value";
  EXPECT_EQ(g_analytics->properties["max_car"], "");
}

// A first run stores every record, whichever of them the run itself reads.
TEST_F(RecordsTest, LoadingThePlayerRecordsStoresEachWithItsDefaults) {
  StartServices();
  LoadPlayerRecords();
  // Stored gives an empty text for a key that was never written, so any text at all means the
  // record was saved; the message names the key that failed.
  for (const char* key : {"UserData", "LevelLocalData", "VehicleControlData", "CurrencyData", "LocalSettingsData"})
    EXPECT_FALSE(Stored(key).empty()) << key;
  EXPECT_EQ(g_analytics->properties["current_currency"], "0");
}

TEST_F(RecordsTest, AnAccountCreationDateThatDoesNotReadIsSetToNowOnce) {
  StartServices();
  struct Case {
    const char* stored;
    bool logged;
  };
  // An empty date is filled in silently, while a text that is present but unreadable is logged.
  // The last case has the right shape but impossible parts: month 13, day 40, hour 99.
  for (const Case& c : {Case{"", false}, Case{"last tuesday", true}, Case{"2026-13-40T99:00:00.0000000Z", true}}) {
    SCOPED_TRACE(c.stored);
    log.Clear();
    Storage::Reset();
    // The loaded record was dropped just above, so the next GetData reads this text and not the
    // date left by the previous case.
    engine::prefs::ProtectedPlayerPrefs::Shared().SetString(
        "UserData", Json{{"ownedVehicleIds", {"Hatchback"}}, {"accountCreationDateString", c.stored}}.dump());
    UserData& user = Storage::GetData<UserData>();
    // The current time in ticks of 100 nanoseconds: microseconds since the Unix epoch times 10,
    // added to the tick count of the epoch itself. It is taken before the call, so the date the
    // record creates cannot be earlier.
    const std::int64_t before =
        foundation::utilities::DateTime::UnixEpochTicks +
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count() *
            10;
    const auto created = user.AccountCreationDate();
    EXPECT_GE(created.Ticks(), before);
    // The date is allowed to be up to a minute later than that, so a slow run does not fail the
    // test.
    EXPECT_LT(created.Ticks() - before, 60 * foundation::utilities::DateTime::TicksPerSecond);
    EXPECT_EQ(log.CountContaining("account creation date could not be read"), c.logged ? 1 : 0);
    EXPECT_EQ(Json::parse(Stored("UserData"))["accountCreationDateString"], created.ToRoundTripString()) << "saved";
    // A second read has to return the very same ticks, which shows that the replacement was kept
    // and the clock not asked again. The log count below must not grow either.
    EXPECT_EQ(user.AccountCreationDate(), created) << "read as it is from then on";
    EXPECT_EQ(log.CountContaining("account creation date could not be read"), c.logged ? 1 : 0);
  }
  // A readable date stays as it was.
  UserData& user = Storage::GetData<UserData>();
  // Assigned to the loaded record without a save: the date is read from this field at each call,
  // so an earlier result is not reused.
  user.accountCreationDateString = "2025-01-02T03:04:05.0000000Z";
  EXPECT_EQ(user.AccountCreationDate(), foundation::utilities::DateTime::FromParts(2025, 1, 2, 3, 4, 5));
}

TEST_F(RecordsTest, LateSeriesLoadFillsTheNameAndKeepsTheProgressMadeMeanwhile) {
  const auto root = dataDir.Path() / "content";
  std::filesystem::create_directories(root / "resources");
  engine::testing::WriteFile(root / "series.json",
                             R"({"$type": "Core.Level.RaceSeriesData", "seriesName": "Progression"})");
  // The files form a chain: the container refers to the series by guid, the catalogue maps that
  // guid to series.json, and series.json carries the name the record is waiting for.
  engine::testing::WriteFile(root / "catalog.json", R"({"entries": [{"address": "Series/Progression",
      "guid": "0123456789abcdef0123456789abcdef", "file": "series.json", "type": "DataAsset"}]})");
  engine::testing::WriteFile(
      root / "resources" / "RaceSeriesDataContainer.json",
      R"({"$type": "Core.Level.RaceSeriesDataContainer", "_dataList": ["0123456789abcdef0123456789abcdef"],
                                 "progressionRaceSeriesDataAsset": "0123456789abcdef0123456789abcdef"})");
  // Both roots must be in place before the container or the record is first asked for, since the
  // record's defaults start the load from them.
  engine::assets::Addressables::SetContentRoot(root.string());
  engine::assets::Resources::SetRoot((root / "resources").string());
  StartServices();
  // Without a container the defaults log an error and start no load, and the wait further down
  // could not succeed.
  ASSERT_NE(core::level::RaceSeriesDataContainer::Instance(), nullptr);
  LevelLocalData& level = Storage::GetData<LevelLocalData>();
  // The defaults are stored at once, with the name still empty, because the load finishes only
  // while later frames run.
  EXPECT_EQ(
      Stored("LevelLocalData"),
      R"({"currentSeriesName":"","currentSeriesIndex":0,"currentLevelIndex":0,"levelLoopCount":0,"totalCompletedLevelBeforeLoop":0})");
  level.currentLevelIndex = 3;  // the player moves on before the series has loaded
  ASSERT_TRUE(FramesUntil([&] { return !level.currentSeriesName.empty(); }));
  EXPECT_EQ(level.currentSeriesName, "Progression");
  EXPECT_EQ(level.currentLevelIndex, 3);
  // The test has not called SaveData, so the name can be in the stored text only because the late
  // load saved the record itself.
  EXPECT_NE(Stored("LevelLocalData").find(R"("currentSeriesName":"Progression")"), std::string::npos);

  level.SetMaxLevel("Progression", 0, 4);
  EXPECT_EQ(g_analytics->properties["max_level"], "4");
}

// Buying a car: the coins and the car reach the player's store in one write, or neither does.
class VehiclePurchaseTest : public RecordsTest {
 protected:
  // Loads the user record so that its defaults are stored, then writes a balance of 20000: enough
  // for one car at 15000, but not for two.
  void SetUp() override {
    StartServices();
    Storage::GetData<UserData>();
    Storage::GetData<CurrencyData>().CoinCurrencyAmount = 20000;
    Storage::GetData<CurrencyData>().SaveData(false);
  }
  // The store's file as the next start reads it.
  std::string OnDisk(const std::string& key) const {
    // A new instance over the same folder does not share the memory of Shared(), so a value that
    // was set there but not written to the file is missed here.
    return engine::prefs::ProtectedPlayerPrefs(dataDir.Path()).GetString(key, "");
  }
  // Searches the whole text and not only the owned list. The quotes keep an id from matching part
  // of a longer one.
  static bool Owns(const std::string& json, const std::string& id) {
    return json.find("\"" + id + "\"") != std::string::npos;
  }
};

TEST_F(VehiclePurchaseTest, ABoughtCarAndItsCoinsAreOnDiskTogetherAndARefusalWritesNothing) {
  int userUpdates = 0;
  engine::Subscription counting = Storage::GetData<UserData>().OnDataUpdated.SubscribeScoped([&] { ++userUpdates; });
  EXPECT_EQ(TryBuyVehicle("Roadster", 15000), VehiclePurchaseResult::Bought);
  // 20000 less the price of 15000. The same 5000 must show in memory, on disk and in the reported
  // property.
  EXPECT_EQ(Storage::GetData<CurrencyData>().CoinCurrencyAmount, 5000);
  EXPECT_EQ(OnDisk("CurrencyData"), R"({"CoinCurrencyAmount":5000})");
  EXPECT_TRUE(Owns(OnDisk("UserData"), "Roadster"));
  EXPECT_EQ(userUpdates, 1);
  EXPECT_EQ(g_analytics->properties["max_car"], "Roadster");
  EXPECT_EQ(g_analytics->properties["current_currency"], "5000");

  struct Case {
    const char* id;
    int price;
    VehiclePurchaseResult result;
  };
  // With 5000 coins left, each case meets a different refusal. Roadster would also be too dear,
  // but being owned is what gets reported; an unknown id is refused even at price 0; a negative
  // price counts as not enough coins, so it cannot raise the balance.
  for (const Case& c : {Case{"Muscle", 40000, VehiclePurchaseResult::NotEnoughCoins},
                        Case{"Roadster", 15000, VehiclePurchaseResult::AlreadyOwned},
                        Case{"NoSuchCar", 0, VehiclePurchaseResult::UnknownVehicle},
                        Case{"SuperGT", -1, VehiclePurchaseResult::NotEnoughCoins}}) {
    SCOPED_TRACE(c.id);
    // Taken before the attempt, so that the comparison below shows any change the refusal made to
    // the file.
    const std::string user = OnDisk("UserData");
    EXPECT_EQ(TryBuyVehicle(c.id, c.price), c.result);
    EXPECT_EQ(Storage::GetData<CurrencyData>().CoinCurrencyAmount, 5000);
    EXPECT_EQ(OnDisk("CurrencyData"), R"({"CoinCurrencyAmount":5000})");
    EXPECT_EQ(OnDisk("UserData"), user);
  }
  // Still the one notification from the successful purchase: refusals do not notify.
  EXPECT_EQ(userUpdates, 1);
}

TEST_F(VehiclePurchaseTest, AProcessKilledRightAfterThePurchaseKeepsTheCarAndTheCoinsTogether) {
  // The child gets its own copy of the records in memory but shares the folder on disk, so the
  // file is the only way its purchase can reach the parent.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool bought = TryBuyVehicle("Roadster", 15000) == VehiclePurchaseResult::Bought;
    ::_exit(bought ? 0 : 1);  // no destructors, no later save: as a kill would leave it
  }
  int status = 0;
  // Waits for the child to end before the file is read; waitpid returns the child's id on success.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Exit status 0 means that the child's purchase returned Bought, so a refusal fails here and not
  // in the file checks.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The parent's own record still holds 20000, so 5000 can only come from what the child wrote
  // before it ended.
  EXPECT_EQ(OnDisk("CurrencyData"), R"({"CoinCurrencyAmount":5000})");
  EXPECT_TRUE(Owns(OnDisk("UserData"), "Roadster"));
}

TEST_F(VehiclePurchaseTest, AFailedSaveUndoesThePurchaseAndALaterSaveDoesNotWriteHalfOfIt) {
  // The store's file cannot be replaced: a folder with content stands in its place.
  const auto file = dataDir.Path() / engine::prefs::ProtectedPlayerPrefs::kFileName;
  // Kept so that the file can be put back later with its 20000 coins and without the Roadster.
  const std::string before = engine::testing::ReadFile(file);
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "blocker");
  EXPECT_EQ(TryBuyVehicle("Roadster", 15000), VehiclePurchaseResult::NotSaved);
  EXPECT_EQ(Storage::GetData<CurrencyData>().CoinCurrencyAmount, 20000);
  // Turns the record in memory into its stored form, which is what a later save would write, and
  // looks for the car there.
  EXPECT_FALSE(Owns(foundation::localdata::detail::WriteRecord(Storage::GetData<UserData>()), "Roadster"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "could not be saved"));

  std::filesystem::remove_all(file);
  engine::testing::WriteFile(file, before);
  // Saves a record that has nothing to do with the purchase. All records share one file, so if the
  // failed purchase had left its coins or its car in the shared preferences, this save would carry
  // them to disk.
  ASSERT_TRUE(Storage::GetData<LocalSettingsData>().SaveData(false));
  EXPECT_EQ(OnDisk("CurrencyData"), R"({"CoinCurrencyAmount":20000})");
  EXPECT_FALSE(Owns(OnDisk("UserData"), "Roadster"));
}

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/application.h"
#include "engine/prefs/base64.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/atomic_file.h"
#include "engine/testing/descriptors.h"
#include "engine/testing/world_fixture.h"
#include "foundation/localdata/storage.h"

namespace foundation::localdata::tests {

// A record with its own key, defaults and fields of every kind.
class UserRecord : public LocalDataBase<UserRecord> {
 public:
  std::string name = "driver";
  int coins = 0;
  float volume = 0.5f;
  bool vibrate = true;
  std::vector<int> owned{1};
  std::optional<int> selected;

  static inline int defaultsCalls = 0;

  std::string PrefsKey() const override { return "UserData"; }
  void SetDefaultData(UserRecord& data) override {
    ++defaultsCalls;
    data.coins = 100;
    data.owned = {1, 2};
  }
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("coins", coins);
    v("volume", volume);
    v("vibrate", vibrate);
    v("owned", owned);
    v("selected", selected);
  }
};

// Default key rule and the protected store.
class FanRecord : public LocalDataBase<FanRecord> {
 public:
  float totalFanCount = 0;
  template <class V>
  void VisitFields(V& v) {
    v("totalFanCount", totalFanCount);
  }
};

// The plain store.
class TutorialRecord : public LocalDataBase<TutorialRecord> {
 public:
  std::vector<int> done;
  std::string PrefsKey() const override { return "TutorialLocalData"; }
  bool Encrypt() const override { return false; }
  template <class V>
  void VisitFields(V& v) {
    v("done", done);
  }
};

// A record that is never written.
class AdRecord : public LocalDataBase<AdRecord> {
 public:
  int adWatchCount = 0;
  bool SaveData(bool) override { return true; }
  template <class V>
  void VisitFields(V& v) {
    v("adWatchCount", adWatchCount);
  }
};

class AbstractRecord : public LocalDataBase<AbstractRecord> {
 public:
  virtual int Rule() const = 0;
  template <class V>
  void VisitFields(V&) {}
};

class BorrowedBase : public LocalDataBase<FanRecord> {
 public:
  template <class V>
  void VisitFields(V&) {}
};

struct NotARecord {
  int n = 0;
  template <class V>
  void VisitFields(V& v) {
    v("n", n);
  }
};

}  // namespace foundation::localdata::tests

ENGINE_TYPE_NAME(foundation::localdata::tests::UserRecord, "Tests.LocalData.UserRecord");
ENGINE_TYPE_NAME(foundation::localdata::tests::FanRecord, "Tests.LocalData.FanRecord");
ENGINE_TYPE_NAME(foundation::localdata::tests::TutorialRecord, "Tests.LocalData.TutorialRecord");
ENGINE_TYPE_NAME(foundation::localdata::tests::AdRecord, "Tests.LocalData.AdRecord");
ENGINE_TYPE_NAME(foundation::localdata::tests::AbstractRecord, "Tests.LocalData.AbstractRecord");
ENGINE_TYPE_NAME(foundation::localdata::tests::BorrowedBase, "Tests.LocalData.BorrowedBase");
ENGINE_TYPE_NAME(foundation::localdata::tests::NotARecord, "Tests.LocalData.NotARecord");

namespace foundation::localdata::tests {
namespace {

namespace fs = std::filesystem;
using engine::LogType;
using engine::prefs::PlayerPrefs;
using engine::prefs::ProtectedPlayerPrefs;

// Misuse is refused when the code is compiled.
static_assert(LocalDataClass<UserRecord>);
static_assert(!LocalDataClass<AbstractRecord>, "abstract");
static_assert(!LocalDataClass<BorrowedBase>, "derives from another class's base");
static_assert(!LocalDataClass<NotARecord>, "not a record");
static_assert(!LocalDataClass<int>);
static_assert(IsSubclassOfRawGeneric<UserRecord, LocalDataBase>::value);
static_assert(IsSubclassOfRawGeneric<LocalDataBase<UserRecord>, LocalDataBase>::value);
static_assert(!IsSubclassOfRawGeneric<NotARecord, LocalDataBase>::value);

const char* kDefaultUserJson =
    R"({"name":"driver","coins":100,"volume":0.5,"vibrate":true,"owned":[1,2],"selected":null})";

using engine::testing::ReadFile;
using engine::testing::WriteFile;

class LocalDataTest : public engine::testing::WorldFixture {
 protected:
  LocalDataTest() {
    ::unsetenv(ProtectedPlayerPrefs::kKeyVariable);
    UserRecord::defaultsCalls = 0;
  }
  // What the next start of the game sees: a new world, nothing loaded, the stores read again.
  void NewRun() {
    world.reset();
    world = std::make_unique<engine::World>();
  }
  // Fresh views of the files, independent of the game's stores.
  ProtectedPlayerPrefs ProtectedOnDisk() const { return ProtectedPlayerPrefs(dataDir.Path()); }
  PlayerPrefs PlainOnDisk() const { return PlayerPrefs(dataDir.Path()); }

  void StoreUserText(std::string_view text) {
    auto store = ProtectedOnDisk();
    store.SetString("UserData", text);
    ASSERT_TRUE(store.Save());
  }
};

TEST_F(LocalDataTest, FirstRunSavesTheDefaultsAtOnceAndEveryCallerSharesTheRecord) {
  UserRecord& user = Storage::GetData<UserRecord>();
  EXPECT_EQ(user.coins, 100);
  EXPECT_EQ(UserRecord::defaultsCalls, 1);
  EXPECT_EQ(ProtectedOnDisk().GetString("UserData"), kDefaultUserJson);

  UserRecord& again = Storage::GetData<UserRecord>();
  EXPECT_EQ(&again, &user);
  user.coins = 7;
  EXPECT_EQ(Storage::GetData<UserRecord>().coins, 7);
  EXPECT_EQ(UserRecord::defaultsCalls, 1);

  // Asked to load again, Storage keeps the record every caller holds (nothing is re-read, and
  // the reference above stays valid).
  UserRecord& loadedAgain = Storage::GetOrCreateData<UserRecord>();
  EXPECT_EQ(&loadedAgain, &user);
  EXPECT_EQ(user.coins, 7);
  EXPECT_EQ(Storage::GetData<UserRecord>().coins, 7);
}

TEST_F(LocalDataTest, SavedRecordReadsBackEquallyInANewRun) {
  UserRecord& user = Storage::GetData<UserRecord>();
  user.name = "Zoë";
  user.coins = 123456;
  user.volume = 0.1f;
  user.vibrate = false;
  user.owned = {3, 1, 4};
  user.selected = 4;
  user.SaveData();
  const std::string saved = detail::WriteRecord(user);

  NewRun();
  UserRecord& loaded = Storage::GetData<UserRecord>();
  EXPECT_EQ(detail::WriteRecord(loaded), saved);
  EXPECT_EQ(loaded.volume, 0.1f);
  EXPECT_EQ(UserRecord::defaultsCalls, 1) << "defaults only on the first run";
}

TEST_F(LocalDataTest, KeysAndStoresFollowEachRecordsRules) {
  (void)Storage::GetData<UserRecord>();
  (void)Storage::GetData<FanRecord>();
  (void)Storage::GetData<TutorialRecord>();

  auto protectedStore = ProtectedOnDisk();
  auto plainStore = PlainOnDisk();
  EXPECT_EQ(protectedStore.GetString("UserData"), kDefaultUserJson);
  EXPECT_EQ(protectedStore.GetString("FanRecord_AuthenticationKey"), R"({"totalFanCount":0.0})");
  EXPECT_EQ(plainStore.GetString("TutorialLocalData"), R"({"done":[]})");
  EXPECT_FALSE(protectedStore.HasKey("TutorialLocalData"));
  EXPECT_FALSE(plainStore.HasKey("UserData"));

  // Only the plain record is readable in its file.
  EXPECT_NE(ReadFile(plainStore.FilePath()).find("done"), std::string::npos);
  EXPECT_EQ(ReadFile(protectedStore.FilePath()).find("driver"), std::string::npos);
}

TEST_F(LocalDataTest, StoredEmptyObjectGivesConstructorValuesOnly) {
  StoreUserText("{}");
  UserRecord& user = Storage::GetData<UserRecord>();
  EXPECT_EQ(user.coins, 0);
  EXPECT_EQ(user.owned, std::vector<int>{1});
  EXPECT_EQ(user.name, "driver");
  EXPECT_EQ(UserRecord::defaultsCalls, 0);
  EXPECT_EQ(ProtectedOnDisk().GetString("UserData"), "{}") << "reading writes nothing";
}

TEST_F(LocalDataTest, MissingAndUnknownMembersAreTolerated) {
  StoreUserText(R"({"coins":5,"retired":{"a":[1,2]},"owned":[9]})");
  UserRecord& user = Storage::GetData<UserRecord>();
  EXPECT_EQ(user.coins, 5);
  EXPECT_EQ(user.owned, std::vector<int>{9});
  EXPECT_EQ(user.volume, 0.5f);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(LocalDataTest, UnreadableTextIsKeptUnderTheBackupKeyAndLogged) {
  const std::vector<std::string> unreadable = {
      "progress of level 12 for Zoë",  // not JSON
      R"({"coins":"twelve thousand"})",
      R"({"coins":1.5})",
      R"({"coins":99999999999})",
      R"({"owned":{"car":1}})",
      R"({"vibrate":1})",
      R"([1,2,3])",
      "null",
      R"({"coins":12000,"owned":[1,2)",  // cut short
  };
  for (std::size_t i = 0; i < unreadable.size(); ++i) {
    const std::string& text = unreadable[i];
    SCOPED_TRACE(text);
    StoreUserText(text);
    NewRun();
    log.Clear();

    UserRecord& user = Storage::GetData<UserRecord>();
    EXPECT_EQ(user.coins, 100) << "the game goes on with the default record";
    // Each unreadable text gets a backup of its own; none replaces an earlier one.
    const std::string backupKey = i == 0 ? "UserData.corrupt" : "UserData.corrupt." + std::to_string(i);
    EXPECT_TRUE(log.Contains(LogType::Error, "Saved record \"UserData\" is unreadable"));
    EXPECT_TRUE(log.Contains(LogType::Error, "kept it under \"" + backupKey + "\""));
    if (text.size() > 8) {
      for (const auto& e : log.Entries())
        EXPECT_EQ(e.message.find(text), std::string::npos) << "no saved text in the log";
    }

    auto disk = ProtectedOnDisk();
    EXPECT_EQ(disk.GetString(backupKey), text);
    EXPECT_EQ(disk.GetString("UserData"), kDefaultUserJson);
  }
  auto disk = ProtectedOnDisk();
  for (std::size_t i = 0; i < unreadable.size(); ++i)
    EXPECT_EQ(disk.GetString(i == 0 ? "UserData.corrupt" : "UserData.corrupt." + std::to_string(i)), unreadable[i]);

  // The same unreadable text met again (a run that crashed before saving) is not kept twice.
  StoreUserText(unreadable[0]);
  NewRun();
  (void)Storage::GetData<UserRecord>();
  EXPECT_TRUE(log.Contains(LogType::Error, "it is already kept under \"UserData.corrupt\""));
  EXPECT_FALSE(ProtectedOnDisk().HasKey("UserData.corrupt." + std::to_string(unreadable.size())));
}

TEST_F(LocalDataTest, TamperedProtectedRecordReadsAsMissing) {
  Storage::GetData<UserRecord>().coins = 5000;
  Storage::GetData<UserRecord>().SaveData();
  NewRun();

  const fs::path file = ProtectedOnDisk().FilePath();
  auto doc = nlohmann::json::parse(ReadFile(file));
  auto sealed = *engine::prefs::FromBase64(doc["entries"]["UserData"]["string"].get<std::string>());
  sealed[40] ^= 0x20;
  doc["entries"]["UserData"]["string"] = engine::prefs::ToBase64(sealed);
  WriteFile(file, doc.dump());

  EXPECT_EQ(Storage::GetData<UserRecord>().coins, 100);
  EXPECT_TRUE(log.Contains(LogType::Error, "\"UserData\" failed authentication"));
}

TEST_F(LocalDataTest, SaveCutShortBeforeRenameLeavesThePreviousRecord) {
  UserRecord& user = Storage::GetData<UserRecord>();
  user.coins = 10;
  user.SaveData();
  const fs::path file = ProtectedOnDisk().FilePath();
  const std::string before = ReadFile(file);

  user.coins = 20;
  user.SaveData();
  const std::string after = ReadFile(file);
  WriteFile(file, before);
  WriteFile(engine::prefs::TemporaryPrefixFor(file).string() + "Qw3rty", after.substr(0, after.size() / 3));

  NewRun();
  EXPECT_EQ(Storage::GetData<UserRecord>().coins, 10);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(LocalDataTest, SaveWritesAndFlushesAndRaisesOnlyWhenAsked) {
  UserRecord& user = Storage::GetData<UserRecord>();
  int raised = 0;
  auto subscription = user.OnDataUpdated.SubscribeScoped([&] { ++raised; });
  user.coins = 1;
  user.SaveData(false);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(ProtectedOnDisk().GetString("UserData").find(R"("coins":1,)") != std::string::npos, true)
      << "flushed to the file";
  user.coins = 2;
  user.SaveData();
  EXPECT_EQ(raised, 1);
}

TEST_F(LocalDataTest, RecordThatNeverSavesStaysInMemory) {
  AdRecord& ads = Storage::GetData<AdRecord>();
  ads.adWatchCount = 3;
  ads.SaveData(true);
  EXPECT_EQ(&Storage::GetData<AdRecord>(), &ads);
  EXPECT_FALSE(ProtectedOnDisk().HasKey("AdRecord_AuthenticationKey"));
}

TEST_F(LocalDataTest, EachWorldLoadsItsOwnRecordsFromItsDataFolder) {
  UserRecord& mine = Storage::GetData<UserRecord>();
  mine.coins = 77;
  engine::testing::TempDir other;
  engine::Application::SetPersistentDataPath(other.Str());
  {
    engine::World second;
    EXPECT_EQ(Storage::GetData<UserRecord>().coins, 100) << "a new folder is a first run";
    EXPECT_NE(&Storage::GetData<UserRecord>(), &mine);
  }
  engine::Application::SetPersistentDataPath(dataDir.Str());
  EXPECT_EQ(&Storage::GetData<UserRecord>(), &mine) << "the first world keeps its record";
  EXPECT_EQ(mine.coins, 77);
}

// A run that cannot read the store file (its descriptors all in use) must not put the player
// back to zero: the record works from defaults in memory, saving is refused and reported, and
// the next normal run finds the progress.
TEST_F(LocalDataTest, StoreThatCannotBeReadNowKeepsTheProgressForTheNextRun) {
  UserRecord& user = Storage::GetData<UserRecord>();
  user.coins = 5000;
  ASSERT_TRUE(user.SaveData());
  NewRun();
  {
    engine::testing::ExhaustedDescriptors noDescriptors;
    (void)engine::prefs::ProtectedPlayerPrefs::Shared();
  }
  log.Clear();
  UserRecord& fallback = Storage::GetData<UserRecord>();
  EXPECT_EQ(fallback.coins, 100);
  int raised = 0;
  auto subscription = fallback.OnDataUpdated.SubscribeScoped([&] { ++raised; });
  fallback.coins = 1;
  EXPECT_FALSE(fallback.SaveData()) << "the failure reaches the caller";
  EXPECT_EQ(raised, 0) << "no update after a failed save";
  EXPECT_TRUE(log.Contains(LogType::Error, "Record \"UserData\" could not be saved"));

  NewRun();
  EXPECT_EQ(Storage::GetData<UserRecord>().coins, 5000);
}

}  // namespace
}  // namespace foundation::localdata::tests

/*
 * Runs one set of typed tests against both the plain and the protected store, then a few tests on
 * file permissions, missing folders and the stores reached through Shared(). Each test gets its
 * own temporary folder, and Open() builds another store over it, so a second Open() stands for the
 * next run of the program and shows only what reached the disk. Failures are staged from outside
 * the store: bytes written straight to its file, descriptors used up, a folder in the file's
 * place, or a child process killed while saving. The log is checked together with the values,
 * since a sound store must open without errors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>

#include "engine/core/application.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/atomic_file.h"
#include "engine/testing/descriptors.h"
#include "engine/testing/world_fixture.h"

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;
using engine::testing::LogCapture;
using engine::testing::TempDir;

using engine::testing::ReadFile;
using engine::testing::WriteFile;

// The same behaviour is asked of both stores.
template <class Store>
class PrefsStoreTest : public ::testing::Test {
 protected:
  // A key variable inherited from the shell would take the place of the key file and change what
  // the protected store does. The plain store runs through the same fixture.
  PrefsStoreTest() { ::unsetenv(ProtectedPlayerPrefs::kKeyVariable); }
  // Returning by value works although ProtectedPlayerPrefs holds a mutex and cannot be moved: the
  // returned temporary is built directly in the caller's variable. Naming a local store here and
  // returning that would not compile.
  Store Open() { return Store(dir.Path()); }

  TempDir dir;
  LogCapture log;
};

using Stores = ::testing::Types<PlayerPrefs, ProtectedPlayerPrefs>;
// Each TYPED_TEST body is compiled once per store type, with TypeParam naming the store. The
// fixture is then a dependent base class, which is why its members are reached through this->.
TYPED_TEST_SUITE(PrefsStoreTest, Stores);

// 0xff and 0xfe occur nowhere in UTF-8, and 0xc0 0x80 is an overlong form of zero, so JSON text
// cannot carry this value as it stands.
const std::string kInvalidUtf8 = std::string("\xff\xfe ok \xc0\x80", 8);
// The explicit length 3 keeps the zero byte and the 'b'; without it the string would end after
// "a".
const std::string kWithZero = std::string("a\0b", 3);

TYPED_TEST(PrefsStoreTest, ValuesComeBackInANewInstance) {
  // The empty text is read back with the default "default", so a stored empty value can be told
  // from a missing one.
  const std::vector<std::pair<std::string, std::string>> texts = {{"empty", ""},
                                                                  {"json", R"({"coins":12,"name":"Zoë 🚗"})"},
                                                                  {"bytes", kInvalidUtf8},
                                                                  {"zero", kWithZero},
                                                                  {"long", std::string(100000, 'x')}};
  // None of these is 7, the default used when reading back, so a lost entry cannot pass for a
  // stored one.
  const std::vector<std::pair<std::string, std::int32_t>> ints = {
      {"i0", 0}, {"iNeg", -1}, {"iMin", INT32_MIN}, {"iMax", INT32_MAX}};
  // JSON has no number for infinity or NaN, and 1e-45f rounds to the smallest denormal float, so
  // these values need more than a plain decimal number that is merely close.
  const std::vector<std::pair<std::string, float>> floats = {
      {"f1", 0.1f},       {"fNegZero", -0.0f},    {"fMax", FLT_MAX},      {"fDenorm", 1e-45f},
      {"fInf", INFINITY}, {"fNegInf", -INFINITY}, {"fNaN", std::nanf("")}};
  {
    auto store = this->Open();
    for (auto& [k, v] : texts) store.SetString(k, v);
    for (auto& [k, v] : ints) store.SetInt(k, v);
    for (auto& [k, v] : floats) store.SetFloat(k, v);
    ASSERT_TRUE(store.Save());
  }
  auto again = this->Open();
  for (auto& [k, v] : texts) EXPECT_EQ(again.GetString(k, "default"), v) << k;
  for (auto& [k, v] : ints) EXPECT_EQ(again.GetInt(k, 7), v) << k;
  // Bits are compared because == would accept 0.0f for -0.0f and would reject NaN even when it
  // came back unchanged.
  for (auto& [k, v] : floats)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(again.GetFloat(k, 7.0f)), std::bit_cast<std::uint32_t>(v)) << k;
  EXPECT_EQ(this->log.Count(LogType::Error), 0);
}

TYPED_TEST(PrefsStoreTest, ReadsAreTypedAndDefaultsApply) {
  auto store = this->Open();
  store.SetString("s", "12");
  store.SetInt("i", 12);
  store.SetFloat("f", 1.5f);
  // Reads do not convert: the string "12" is not an int, and the int 12 read as a float gives the
  // default 2.5, not 12.0.
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetFloat("i", 2.5f), 2.5f);
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_TRUE(store.HasKey("s"));
  EXPECT_FALSE(store.HasKey("missing"));
  store.SetInt("s", 3);  // a key may change type
  EXPECT_EQ(store.GetInt("s"), 3);
  // The int has replaced the string under this key, so a read with the old type falls back to the
  // default.
  EXPECT_EQ(store.GetString("s", "gone"), "gone");
}

TYPED_TEST(PrefsStoreTest, ChangesStayInMemoryUntilSaveAndDeletesPersist) {
  {
    auto store = this->Open();
    store.SetInt("kept", 1);
    store.SetInt("deleted", 2);
    ASSERT_TRUE(store.Save());
    store.SetInt("unsaved", 3);
    store.DeleteKey("deleted");
    EXPECT_FALSE(store.HasKey("deleted"));
  }
  {
    auto store = this->Open();
    EXPECT_FALSE(store.HasKey("unsaved"));
    // The delete above was never saved, so the file still holds 2. This also shows that a store
    // going out of scope does not write its pending changes.
    EXPECT_EQ(store.GetInt("deleted"), 2);
    store.DeleteKey("deleted");
    ASSERT_TRUE(store.Save());
  }
  {
    auto store = this->Open();
    EXPECT_FALSE(store.HasKey("deleted"));
    EXPECT_EQ(store.GetInt("kept"), 1);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("kept"));
    ASSERT_TRUE(store.Save());
  }
  EXPECT_FALSE(this->Open().HasKey("kept"));
}

// A crash while writing leaves a partial temporary and never reaches the rename.
TYPED_TEST(PrefsStoreTest, SaveCutShortBeforeRenameLeavesThePreviousContents) {
  auto store = this->Open();
  store.SetString("progress", "level 4");
  store.SetInt("coins", 120);
  ASSERT_TRUE(store.Save());
  const std::string before = ReadFile(store.FilePath());

  store.SetString("progress", "level 5");
  store.SetInt("coins", 999);
  ASSERT_TRUE(store.Save());
  // The bytes of a real later save are taken so that the half written below is what an interrupted
  // write of this very store would leave.
  std::string next = ReadFile(store.FilePath());
  // Put the old file back and leave half of the new one in a temporary: the crash.
  WriteFile(store.FilePath(), before);
  // The name starts with the store's own temporary prefix; the clean-up checked at the end would
  // have no reason to touch an unrelated name.
  const fs::path leftover = TemporaryPrefixFor(store.FilePath()).string() + "k3Zq9A";
  WriteFile(leftover, next.substr(0, next.size() / 2));

  auto afterCrash = this->Open();
  EXPECT_EQ(afterCrash.GetString("progress"), "level 4");
  EXPECT_EQ(afterCrash.GetInt("coins"), 120);
  EXPECT_EQ(this->log.Count(LogType::Error), 0);

  afterCrash.SetInt("coins", 130);
  ASSERT_TRUE(afterCrash.Save());
  EXPECT_EQ(this->Open().GetInt("coins"), 130);
  EXPECT_TRUE(fs::exists(leftover)) << "a young temporary may be another process's save in progress";

  // Once old, a dead save's temporary is cleared away when the store opens.
  fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(1));
  { auto again = this->Open(); }
  EXPECT_FALSE(fs::exists(leftover));
}

TYPED_TEST(PrefsStoreTest, UnreadableFileIsKeptAsideAndLogged) {
  // For the protected store this first opening also makes the key file, so the later openings
  // differ only in the store file's contents.
  const fs::path file = this->Open().FilePath();
  std::string valid;
  {
    auto store = this->Open();
    store.SetString("progress", "level 4");
    ASSERT_TRUE(store.Save());
    valid = ReadFile(file);
  }
  // Each entry breaks another rule: broken or missing JSON, another version, a value of the wrong
  // type, an int one past the 32-bit range (4294967296 is 2^32), a float beyond FLT_MAX (about
  // 3.4e38), bad base64, two types in one entry, and an array at the top.
  const std::vector<std::string> corrupt = {
      "",
      "{",
      "not json at all",
      valid.substr(0, valid.find(R"("progress": {)") + 14),  // cut through its only entry
      R"({"version":2,"entries":{}})",
      R"({"version":1,"entries":{"k":{"int":"seven"}}})",
      R"({"version":1,"entries":{"k":{"int":4294967296}}})",
      R"({"version":1,"entries":{"k":{"float":1e300}}})",
      R"({"version":1,"entries":{"k":{"bytes":"%%%"}}})",
      R"({"version":1,"entries":{"k":{"string":"a","int":1}}})",
      R"([1,2,3])",
  };
  for (const auto& bytes : corrupt) {
    SCOPED_TRACE(bytes.substr(0, 60));
    // Backups are not replaced, so one left by the previous round would push this round's copy to
    // a numbered name and the checks below would read the wrong file.
    fs::remove_all(this->dir.Path() / (file.filename().string() + ".corrupt"));
    WriteFile(file, bytes);
    this->log.Clear();

    auto store = this->Open();
    EXPECT_FALSE(store.HasKey("progress"));
    EXPECT_TRUE(this->log.Contains(LogType::Error, "unreadable"));
    fs::path aside = file;
    aside += ".corrupt";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadFile(aside), bytes);

    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(aside), bytes) << "the backup must survive the next save";
  }
}

TYPED_TEST(PrefsStoreTest, EarlierBackupsAreNeverReplaced) {
  const fs::path file = this->Open().FilePath();
  WriteFile(file, "first bad");
  { auto store = this->Open(); }
  WriteFile(file, "second bad");
  { auto store = this->Open(); }
  { auto store = this->Open(); }  // the same bad file again is not copied twice
  // The first bad file takes ".corrupt", the second finds that name in use and takes ".corrupt.1",
  // and the third opening adds nothing.
  EXPECT_EQ(ReadFile(file.string() + ".corrupt"), "first bad");
  EXPECT_EQ(ReadFile(file.string() + ".corrupt.1"), "second bad");
  EXPECT_FALSE(fs::exists(file.string() + ".corrupt.2"));
}

// A file that cannot be opened or read right now (descriptors used up, an I/O error) is not a
// damaged file: it stays where it is, nothing is saved over it, and the next run finds it.
TYPED_TEST(PrefsStoreTest, FileThatCannotBeReadNowIsLeftInPlaceAndNotSavedOver) {
  fs::path file;
  {
    auto store = this->Open();
    store.SetString("progress", "level 9");
    ASSERT_TRUE(store.Save());
    file = store.FilePath();
  }
  const std::string good = ReadFile(file);
  {
    // The optional lets the store be built inside the inner block, while no descriptor is free,
    // and be used after it. emplace constructs it in place, so no move is needed.
    std::optional<TypeParam> store;
    {
      engine::testing::ExhaustedDescriptors noDescriptors;
      store.emplace(this->dir.Path());
    }
    EXPECT_TRUE(this->log.Contains(LogType::Error, "Too many open files"));
    EXPECT_FALSE(store->HasKey("progress"));
    store->SetString("progress", "level 1");  // what a record's defaults would do next
    // Descriptors are available again here, so the refusal comes from what happened at opening and
    // not from a save that could not open its file.
    EXPECT_FALSE(store->Save());
  }
  EXPECT_EQ(ReadFile(file), good);
  // The whole folder is searched because a backup could carry a number after ".corrupt".
  for (const auto& e : fs::directory_iterator(this->dir.Path()))
    EXPECT_EQ(e.path().string().find(".corrupt"), std::string::npos) << e.path();
  EXPECT_EQ(this->Open().GetString("progress"), "level 9") << "the next normal run finds the progress";
}

// A folder standing where the store file belongs is no passing failure: left there it would stop
// every later run's saves. It is set aside as an unreadable file is, and the store starts fresh.
TYPED_TEST(PrefsStoreTest, AFolderWhereTheStoreFileBelongsIsSetAsideAndTheStoreStartsFresh) {
  const fs::path file = this->Open().FilePath();
  fs::create_directory(file);
  WriteFile(file / "inside", "kept");
  // With ".corrupt" taken, the folder has to go to ".corrupt.1", which the log line and the
  // contents check below both expect.
  fs::create_directory(file.string() + ".corrupt");  // an earlier backup is never replaced
  this->log.Clear();
  {
    auto store = this->Open();
    EXPECT_TRUE(this->log.Contains(LogType::Error, "is a folder; set it aside as " + file.string() + ".corrupt.1"));
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(ReadFile(file.string() + ".corrupt.1/inside"), "kept");
  this->log.Clear();
  EXPECT_EQ(this->Open().GetInt("fresh"), 1);
  EXPECT_EQ(this->log.Count(LogType::Error), 0) << "the next run finds a sound store";
}

// A real crash: a child process saving in a loop is killed at a random moment; whatever is on
// disk afterwards must be one whole earlier save.
TYPED_TEST(PrefsStoreTest, KilledDuringSavesLeavesAWholeStore) {
  {
    auto store = this->Open();  // makes the key file before the children race for it
    store.SetInt("n", -1);
    ASSERT_TRUE(store.Save());
  }
  // The fixed seed gives the same series of delays in each run of the test, though where a kill
  // lands in a save still depends on timing.
  std::mt19937 rng(7);
  for (int round = 0; round < 8; ++round) {
    // The child never leaves its loop, and SIGKILL gives it no chance to run destructors, so it
    // cannot remove the parent's temporary folder. waitpid makes sure it is gone before the parent
    // opens the store.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = this->Open();
      for (int n = 0;; ++n) {
        store.SetInt("n", n);
        // The payload's letter is derived from n, for example 'b' for 27, so a file mixing two
        // saves would show a letter that does not fit its number.
        store.SetString("payload", std::string(200000, static_cast<char>('a' + n % 26)));
        store.Save();
      }
    }
    ::usleep(std::uniform_int_distribution<int>(2000, 30000)(rng));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    this->log.Clear();
    auto store = this->Open();
    EXPECT_EQ(this->log.Count(LogType::Error), 0) << "round " << round;
    // -2 means the key is missing, which the next check refuses. -1 is the value saved before the
    // first child ran, when there was no payload yet.
    int n = store.GetInt("n", -2);
    ASSERT_GE(n, -1);
    if (n >= 0) {
      EXPECT_EQ(store.GetString("payload"), std::string(200000, static_cast<char>('a' + n % 26)));
    }
  }
}

TEST(PlayerPrefsFileTest, StoreFileIsReadableByTheUserOnly) {
  TempDir dir;
  PlayerPrefs store(dir.Path());
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  // The mask keeps the nine read, write and execute bits and drops the set-id and sticky bits; the
  // result must be exactly 0600.
  EXPECT_EQ(fs::status(store.FilePath()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(PlayerPrefsFileTest, SaveIntoAMissingFolderMakesIt) {
  TempDir dir;
  // Neither "a" nor "b" exists yet, so more than one level has to be created.
  PlayerPrefs store(dir.Path() / "a" / "b");
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PlayerPrefs(dir.Path() / "a" / "b").GetInt("a"), 1);
}

TEST(PlayerPrefsFileTest, EachWorldHasTheStoresOfItsDataFolder) {
  ::unsetenv(ProtectedPlayerPrefs::kKeyVariable);
  TempDir first, second;
  Application::SetPersistentDataPath(first.Str());
  {
    World world;
    PlayerPrefs::Shared().SetInt("a", 1);
    ProtectedPlayerPrefs::Shared().SetInt("b", 2);
    EXPECT_EQ(&PlayerPrefs::Shared(), &world.GetExtension<PrefsStores>().Plain());
    ASSERT_TRUE(PlayerPrefs::Shared().Save());
    ASSERT_TRUE(ProtectedPlayerPrefs::Shared().Save());
    PlayerPrefs::Shared().SetInt("a", 10);  // not saved
  }
  // Stores built directly on the folder read its files, so they see the saved 1 and not the 10
  // that was only set in memory.
  EXPECT_EQ(PlayerPrefs(first.Path()).GetInt("a"), 1);
  EXPECT_EQ(ProtectedPlayerPrefs(first.Path()).GetInt("b"), 2);
  {
    World nextRun;
    EXPECT_EQ(PlayerPrefs::Shared().GetInt("a"), 1) << "read again from the file";
    EXPECT_EQ(ProtectedPlayerPrefs::Shared().GetInt("b"), 2);
  }
  Application::SetPersistentDataPath(second.Str());
  World other;
  EXPECT_EQ(other.GetExtension<PrefsStores>().Folder(), second.Path());
  // Nothing was ever saved in the second folder, so a value found here would have been carried
  // over from the first.
  EXPECT_FALSE(PlayerPrefs::Shared().HasKey("a"));
  EXPECT_FALSE(ProtectedPlayerPrefs::Shared().HasKey("b"));
}

}  // namespace
}  // namespace engine::prefs

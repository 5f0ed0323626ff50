/*
 * Checks how the protected store keeps values unreadable and bound to their key names, and what it
 * does when its store file or key file is edited, deleted, replaced or damaged. Most tests follow
 * one path: save through one instance, change one of the two files from outside, then open a new
 * instance and compare its reads, its log lines and the files left on disk. Two rules run through
 * them: a value that fails authentication reads as missing but is kept under a side name, and a
 * store without its right key refuses to save.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/prefs/base64.h"
#include "engine/prefs/protected_player_prefs.h"
#include "engine/testing/world_fixture.h"

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;
using engine::testing::LogCapture;
using engine::testing::TempDir;
using nlohmann::json;

using engine::testing::ReadFile;
using engine::testing::WriteFile;

class ProtectedPrefsTest : public ::testing::Test {
 protected:
  // The variable is cleared at both ends: here against one inherited from the shell, and in the
  // destructor because some tests set it and the environment outlives them within the process.
  ProtectedPrefsTest() { ::unsetenv(ProtectedPlayerPrefs::kKeyVariable); }
  ~ProtectedPrefsTest() override { ::unsetenv(ProtectedPlayerPrefs::kKeyVariable); }

  fs::path StoreFile() const { return dir.Path() / ProtectedPlayerPrefs::kFileName; }
  fs::path KeyFile() const { return dir.Path() / ProtectedPlayerPrefs::kKeyFileName; }

  // Saves coins and name, then lets `edit` change the stored entries as an outsider would.
  void SaveThenEdit(const std::function<void(json& entries)>& edit) {
    // Repeated calls in one test reuse the key file in the folder, so each round seals with the
    // same key. A failed ASSERT here leaves only this helper, not the test that called it.
    ProtectedPlayerPrefs store(dir.Path());
    store.SetInt("coins", 120);
    store.SetString("name", "Zoë");
    ASSERT_TRUE(store.Save());
    json doc = json::parse(ReadFile(StoreFile()));
    // The entries are passed by reference, so the edit changes doc itself. Written back as
    // well-formed JSON, the file still loads as a whole and only the edited entry can fail.
    edit(doc["entries"]);
    WriteFile(StoreFile(), doc.dump());
  }

  TempDir dir;
  LogCapture log;
};

TEST_F(ProtectedPrefsTest, ValuesAreNotStoredInTheClear) {
  ProtectedPlayerPrefs store(dir.Path());
  store.SetString("name", "SecretDriverName");
  store.SetInt("coins", 987654321);
  ASSERT_TRUE(store.Save());
  std::string file = ReadFile(StoreFile());
  EXPECT_EQ(file.find("SecretDriverName"), std::string::npos);
  EXPECT_EQ(file.find("987654321"), std::string::npos);
  // A key name in clear gives nothing away about its value, and it lets the tests below find and
  // edit a single entry.
  EXPECT_NE(file.find("\"coins\""), std::string::npos);  // key names stay readable
}

TEST_F(ProtectedPrefsTest, TamperedValuesReadAsMissingAndAreLogged) {
  struct Case {
    const char* name;
    std::function<void(json&)> edit;
  };
  // One bit in the middle is flipped after decoding and the result is encoded again, so the base64
  // stays valid and only authentication can notice the change.
  auto flipByte = [](json& e) {
    auto sealed = *FromBase64(e["coins"]["string"].get<std::string>());
    sealed[sealed.size() / 2] ^= 0x01;
    e["coins"]["string"] = ToBase64(sealed);
  };
  // The moved value is intact and sealed with the right key, but under "name", so it must not open
  // as "coins". Twenty base64 characters hold 15 bytes, fewer than the 24-byte nonce alone. The
  // plain number is a valid entry for the file format, yet was never sealed.
  const std::vector<Case> cases = {
      {"flipped byte", flipByte},
      {"moved from another key", [](json& e) { e["coins"] = e["name"]; }},
      {"cut short", [](json& e) { e["coins"]["string"] = e["coins"]["string"].get<std::string>().substr(0, 20); }},
      {"not base64", [](json& e) { e["coins"]["string"] = "1000000"; }},
      {"plain number",
       [](json& e) {
         e["coins"] = json{{"int", 1000000}};
       }},
      {"empty", [](json& e) { e["coins"]["string"] = ""; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveThenEdit(c.edit);
    log.Clear();
    ProtectedPlayerPrefs store(dir.Path());
    EXPECT_EQ(store.GetInt("coins", -1), -1);
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetString("name"), "Zoë") << "other keys are unharmed";
    // Both GetInt and HasKey above met the bad value, but only the first of them may log it.
    EXPECT_EQ(log.CountContaining("\"coins\" failed authentication"), 1) << "logged once per key";
    // Writing the key again replaces the bad value.
    store.SetInt("coins", 5);
    EXPECT_EQ(store.GetInt("coins"), 5);
  }
}

TEST_F(ProtectedPrefsTest, KeyFileIsMadeOnceWithRandomBytesForTheUserOnly) {
  { ProtectedPlayerPrefs store(dir.Path()); }
  ASSERT_TRUE(fs::exists(KeyFile()));
  std::string key = ReadFile(KeyFile());
  // The file holds the 32 raw bytes of a SecretKey, not hexadecimal text as the environment
  // variable does.
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(fs::status(KeyFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  { ProtectedPlayerPrefs store(dir.Path()); }
  // The second opening must read the existing key; a new one would make everything sealed before
  // unreadable.
  EXPECT_EQ(ReadFile(KeyFile()), key);

  TempDir other;
  { ProtectedPlayerPrefs store(other.Path()); }
  EXPECT_NE(ReadFile(other.Path() / ProtectedPlayerPrefs::kKeyFileName), key) << "each install gets its own key";
}

TEST_F(ProtectedPrefsTest, ValuesSealedWithAnotherKeyReadAsMissing) {
  {
    ProtectedPlayerPrefs store(dir.Path());
    store.SetInt("coins", 120);
    ASSERT_TRUE(store.Save());
  }
  // The old key is kept so that it can be put back at the end, as a player restoring a backup
  // would do.
  const std::string oldKey = ReadFile(KeyFile());
  fs::remove(KeyFile());
  {
    ProtectedPlayerPrefs store(dir.Path());  // a new key file
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(log.Contains(LogType::Error, "\"coins\" failed authentication"));
    // This replaces the unreadable value under "coins" itself, so from here on only the side copy
    // still holds the old 120.
    store.SetInt("coins", 0);  // what a record's defaults would do next
    ASSERT_TRUE(store.Save());
  }
  // The value sealed with the old key is still there, so the player's coins can be recovered.
  WriteFile(KeyFile(), oldKey);
  ProtectedPlayerPrefs recovered(dir.Path());
  // Even with the old key back, the copy does not open under the side name, because it was sealed
  // for "coins". It would have to stand under that name again to be read.
  EXPECT_EQ(recovered.GetInt("coins.unreadable", -1), -1) << "the side key seals with its own name";
  json doc = json::parse(ReadFile(StoreFile()));
  EXPECT_TRUE(doc["entries"].contains("coins.unreadable"));
}

// Every failing value is kept, however often it happens, and the log says where.
TEST_F(ProtectedPrefsTest, EachAuthenticationFailureKeepsItsOwnCopy) {
  std::vector<std::string> sealed;
  for (int run = 0; run < 3; ++run) {
    {
      // Each round seals with a key of its own: the store opened at the end of the previous round
      // made a new key file, which this one reads.
      ProtectedPlayerPrefs store(dir.Path());
      store.SetInt("coins", 100 + run);  // the run's own progress, sealed with its key
      ASSERT_TRUE(store.Save());
    }
    sealed.push_back(json::parse(ReadFile(StoreFile()))["entries"]["coins"]["string"]);
    fs::remove(KeyFile());  // the next run cannot read it
    log.Clear();
    ProtectedPlayerPrefs store(dir.Path());
    EXPECT_FALSE(store.HasKey("coins"));
    // The first copy has no number and later ones count from 1, so rounds 0, 1 and 2 give
    // "coins.unreadable", "coins.unreadable.1" and "coins.unreadable.2".
    const std::string aside = run == 0 ? "coins.unreadable" : "coins.unreadable." + std::to_string(run);
    EXPECT_TRUE(log.Contains(LogType::Error, "(kept as \"" + aside + "\")")) << run;
  }
  // No Save followed the failed read of the last round, yet its copy is expected in the file: the
  // read itself has to write the copy to disk.
  json entries = json::parse(ReadFile(StoreFile()))["entries"];
  EXPECT_EQ(entries["coins.unreadable"]["string"], sealed[0]);
  EXPECT_EQ(entries["coins.unreadable.1"]["string"], sealed[1]);
  EXPECT_EQ(entries["coins.unreadable.2"]["string"], sealed[2]);

  // Read again in a later run, a value already kept is not copied again.
  log.Clear();
  // "coins" still holds the last round's value, sealed with the deleted key, so it fails again.
  // Its bytes match the copy numbered 2, and no third number may appear.
  ProtectedPlayerPrefs again(dir.Path());
  EXPECT_FALSE(again.HasKey("coins"));
  EXPECT_TRUE(log.Contains(LogType::Error, "already kept as \"coins.unreadable.2\""));
  EXPECT_FALSE(json::parse(ReadFile(StoreFile()))["entries"].contains("coins.unreadable.3"));
}

TEST_F(ProtectedPrefsTest, DeletedKeyFileGetsANewKeyWithItsOwnLogLine) {
  {
    ProtectedPlayerPrefs store(dir.Path());
    store.SetInt("coins", 120);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_FALSE(log.Contains("made a new key")) << "a first run is not reported";
  fs::remove(KeyFile());
  ProtectedPlayerPrefs store(dir.Path());
  // Unlike on a first run, a store file is already there, and the values in it were sealed with
  // the key that is gone.
  EXPECT_TRUE(log.Contains(LogType::Error, "is missing; made a new key"));
  EXPECT_EQ(ReadFile(KeyFile()).size(), 32u);
}

// The key file shows an earlier run saved here: a store file gone without it is said once.
TEST_F(ProtectedPrefsTest, AStoreFileDeletedWhileItsKeyFileRemainsIsReportedOnce) {
  const std::string said = "is missing while its key file is there";
  {
    ProtectedPlayerPrefs store(dir.Path());
    store.SetInt("coins", 120);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_FALSE(log.Contains(said)) << "a first run is not reported";
  fs::remove(StoreFile());
  {
    ProtectedPlayerPrefs store(dir.Path());
    EXPECT_TRUE(log.Contains(LogType::Warning, "Store file " + StoreFile().string() + " " + said));
    EXPECT_FALSE(store.HasKey("coins"));
    store.SetInt("coins", 0);  // what a record's defaults would do next
    ASSERT_TRUE(store.Save());
  }
  ProtectedPlayerPrefs next(dir.Path());
  EXPECT_EQ(next.GetInt("coins", -1), 0);
  // The log is not cleared in this test, so the count covers all three openings. The save just
  // before created a store file again, which leaves the last opening nothing to report.
  EXPECT_EQ(log.CountContaining(said), 1) << "the next run finds the new file";
}

// A key file changed under a running store: saving would seal values nobody can open again.
TEST_F(ProtectedPrefsTest, KeyFileChangedDuringTheRunStopsSavesAndADeletedOneIsWrittenAgain) {
  ProtectedPlayerPrefs store(dir.Path());
  store.SetInt("coins", 1);
  ASSERT_TRUE(store.Save());
  const std::string key = ReadFile(KeyFile());

  fs::remove(KeyFile());
  store.SetInt("coins", 2);
  ASSERT_TRUE(store.Save());
  // The key is written back from memory, so the values already in the store file stay readable in
  // later runs.
  EXPECT_EQ(ReadFile(KeyFile()), key);
  EXPECT_TRUE(log.Contains(LogType::Error, "was deleted during the run"));

  // The replacement has the right length of 32 bytes, so only comparing its contents can show that
  // it is another key.
  WriteFile(KeyFile(), std::string(32, 'x'));
  store.SetInt("coins", 3);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.Contains(LogType::Error, "no longer holds this run's key"));
  WriteFile(KeyFile(), key);
  // The last save that succeeded held 2; the 3 was refused and never reached the file.
  EXPECT_EQ(ProtectedPlayerPrefs(dir.Path()).GetInt("coins"), 2);
}

TEST_F(ProtectedPrefsTest, KeyFromTheEnvironmentTakesThePlaceOfTheKeyFile) {
  ::setenv(ProtectedPlayerPrefs::kKeyVariable, std::string(64, 'a').c_str(), 1);
  {
    ProtectedPlayerPrefs store(dir.Path());
    store.SetInt("coins", 120);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_FALSE(fs::exists(KeyFile()));
  EXPECT_EQ(ProtectedPlayerPrefs(dir.Path()).GetInt("coins"), 120);

  ProtectedPlayerPrefs::SecretKey key;
  // Two hexadecimal digits make one byte, so 64 times 'a' is 32 bytes of 0xaa. A caller passing
  // those bytes must open what the environment key sealed.
  key.fill(0xaa);
  EXPECT_EQ(ProtectedPlayerPrefs(dir.Path(), key).GetInt("coins"), 120);

  ::setenv(ProtectedPlayerPrefs::kKeyVariable, std::string(64, 'b').c_str(), 1);
  // 64 times 'b' is a valid setting but a different key, so the value reads as missing and the
  // default comes back.
  EXPECT_EQ(ProtectedPlayerPrefs(dir.Path()).GetInt("coins", -1), -1);
}

TEST_F(ProtectedPrefsTest, MalformedKeySettingFallsBackToTheKeyFile) {
  // "abc" is too short, "zz" has no hexadecimal digits either, and the last one consists of valid
  // digits, so only its length can rule it out.
  for (const char* bad : {"abc", "zz", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}) {
    SCOPED_TRACE(bad);
    ::setenv(ProtectedPlayerPrefs::kKeyVariable, bad, 1);
    log.Clear();
    ProtectedPlayerPrefs store(dir.Path());
    EXPECT_TRUE(store.HasUsableKey());
    EXPECT_TRUE(log.Contains(LogType::Error, "is not 64 hexadecimal digits"));
    // The first round makes this file; the later rounds find it and fall back to the same key.
    EXPECT_TRUE(fs::exists(KeyFile()));
  }
}

TEST_F(ProtectedPrefsTest, DamagedKeyFileIsKeptAsideAndReplaced) {
  WriteFile(KeyFile(), "short");
  ProtectedPlayerPrefs store(dir.Path());
  EXPECT_TRUE(store.HasUsableKey());
  EXPECT_TRUE(log.Contains(LogType::Error, "is damaged"));
  // The five bytes cannot be a 32-byte key, but they are kept in case they help to recover the old
  // one.
  EXPECT_EQ(ReadFile(KeyFile().string() + ".corrupt"), "short");
  EXPECT_EQ(ReadFile(KeyFile()).size(), 32u);
}

TEST_F(ProtectedPrefsTest, WithoutAKeyNothingStoredIsOverwritten) {
  {
    ProtectedPlayerPrefs store(dir.Path());
    store.SetInt("coins", 120);
    ASSERT_TRUE(store.Save());
  }
  const std::string before = ReadFile(StoreFile());
  // A key path that cannot be a file: the key cannot be read or made.
  fs::remove(KeyFile());
  // A folder at this path can be neither read as a key file nor replaced by a new one, which
  // leaves the store with no key at all.
  fs::create_directory(KeyFile());
  log.Clear();
  ProtectedPlayerPrefs store(dir.Path());
  EXPECT_FALSE(store.HasUsableKey());
  EXPECT_TRUE(log.Contains(LogType::Error, "No key"));
  store.SetInt("coins", 1);
  EXPECT_EQ(store.GetInt("coins"), 1) << "works in memory for this run";
  EXPECT_FALSE(store.Save());
  // The file must match byte for byte: the 120 sealed earlier can still be read once its key is
  // back.
  EXPECT_EQ(ReadFile(StoreFile()), before);
}

}  // namespace
}  // namespace engine::prefs

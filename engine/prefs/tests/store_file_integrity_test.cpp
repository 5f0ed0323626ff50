#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <random>

#include "engine/prefs/atomic_file.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/world_fixture.h"

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;
using engine::testing::LogCapture;
using engine::testing::ReadFile;
using engine::testing::TempDir;
using engine::testing::WriteFile;

PrefsEntries Progress() {
  return {{"UserData", std::string(R"({"coins":1200,"level":7,"name":"Zoë"})")},
          {"TutorialLocalData", std::string(R"({"done":[1,2,3]})")},
          {"Volume", 0.75f},
          {"Launches", 42}};
}

fs::path Backup(const fs::path& file, int n) { return BackupName(file.string() + ".corrupt", n); }

// Any single damaged byte leaves every entry as it was or is caught: what it touched is dropped
// (the rest still load) and the file is copied aside. Never a changed value or a renamed entry.
TEST(StoreFileIntegrityTest, EverySingleByteFlipLoadsTheSameEntriesOrIsCaught) {
  TempDir dir;
  LogCapture log;
  const fs::path file = dir.Path() / PlayerPrefs::kFileName;
  const std::string good = PrefsFile::Serialize(Progress());
  std::mt19937 rng(11);
  int caught = 0;
  int partly = 0;
  for (std::size_t pos = 0; pos < good.size(); ++pos) {
    std::string bad = good;
    bad[pos] = static_cast<char>(bad[pos] ^ std::uniform_int_distribution<int>(1, 255)(rng));
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    WriteFile(file, bad);
    PlayerPrefs store(dir.Path());
    const PrefsFile reread(file, "check");  // the same reading, for its entries
    for (const auto& [key, value] : reread.Entries()) {
      ASSERT_TRUE(Progress().contains(key)) << "byte " << pos << ": " << key;
      EXPECT_EQ(value, Progress().at(key)) << "byte " << pos << ": " << key;
    }
    if (reread.Entries() != Progress()) {
      ++caught;
      partly += !reread.Entries().empty();
      EXPECT_EQ(ReadFile(Backup(file, 0)), bad) << "byte " << pos;
    }
  }
  EXPECT_GT(caught, static_cast<int>(good.size()) / 2);
  EXPECT_GT(partly, caught / 2) << "most damage costs only the entry it touched";
}

TEST(StoreFileIntegrityTest, FilesWrittenBeforeTheChecksumStillLoad) {
  TempDir dir;
  LogCapture log;
  WriteFile(dir.Path() / PlayerPrefs::kFileName,
            R"({"version":1,"entries":{"TutorialLocalData":{"string":"{\"done\":[4]}"},"n":{"int":3},)"
            R"("f":{"float":"NaN"}}})");
  PlayerPrefs store(dir.Path());
  EXPECT_EQ(store.GetString("TutorialLocalData"), R"({"done":[4]})");
  EXPECT_EQ(store.GetInt("n"), 3);
  EXPECT_EQ(log.Count(LogType::Error), 0);
  store.SetInt("n", 4);
  ASSERT_TRUE(store.Save());
  auto doc = nlohmann::json::parse(ReadFile(store.FilePath()));
  EXPECT_EQ(doc["version"], 1) << "earlier builds of the game still read what this one writes";
  EXPECT_TRUE(doc["checksum"].is_string()) << "saved again with the checksum earlier builds check";
  EXPECT_EQ(doc["checks"].size(), 3u) << "and one checksum per entry";
}

// One changed byte in one entry costs that entry only, whether the JSON still reads or not:
// the tutorial progress beside it loads, and the file is copied aside first.
TEST(StoreFileIntegrityTest, AnEntryFailingItsChecksumIsDroppedAndTheOthersLoad) {
  const std::string good = PrefsFile::Serialize(Progress());
  const std::string coins = R"(coins\":1200)";
  ASSERT_NE(good.find(coins), std::string::npos);
  const std::size_t at = good.find(coins) + coins.size() - 4;  // the "1" of 1200
  struct Case {
    const char* name;
    char byte;
  };
  for (const Case& c : {Case{"a digit changed", '9'}, Case{"a byte that is not UTF-8", '\xff'},
                        Case{"a control character", '\x01'}, Case{"a quote", '"'}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    LogCapture log;
    const fs::path file = dir.Path() / PlayerPrefs::kFileName;
    std::string text = good;
    text[at] = c.byte;
    WriteFile(file, text);
    {
      PlayerPrefs store(dir.Path());
      EXPECT_FALSE(store.HasKey("UserData"));
      EXPECT_EQ(store.GetString("TutorialLocalData"), R"({"done":[1,2,3]})");
      EXPECT_EQ(store.GetInt("Launches"), 42);
      EXPECT_FLOAT_EQ(store.GetFloat("Volume"), 0.75f);
      EXPECT_TRUE(log.Contains(LogType::Error, "the other 3 entries loaded"));
      store.SetInt("Launches", 43);
      ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(ReadFile(Backup(file, 0)), text) << "the progress is kept before anything is saved over it";
    EXPECT_EQ(PlayerPrefs(dir.Path()).GetString("TutorialLocalData"), R"({"done":[1,2,3]})");
  }

  // Cut short after its entries, a file still gives every one of them.
  TempDir dir;
  LogCapture log;
  WriteFile(dir.Path() / PlayerPrefs::kFileName, good.substr(0, good.size() - 3));
  PlayerPrefs store(dir.Path());
  EXPECT_EQ(PrefsFile(dir.Path() / PlayerPrefs::kFileName, "check").Entries(), Progress());
  EXPECT_TRUE(log.Contains(LogType::Error, "not JSON; read entry by entry"));
}

// A file from before the entries' checksums has one checksum for all of them: damage it finds
// cannot be pinned to an entry, so none load (the copy keeps them).
TEST(StoreFileIntegrityTest, AnEarlierFileFailingItsOneChecksumIsHandledLikeAnUnreadableFile) {
  TempDir dir;
  LogCapture log;
  const fs::path file = dir.Path() / PlayerPrefs::kFileName;
  auto doc = nlohmann::json::parse(PrefsFile::Serialize(Progress()));
  doc.erase("checks");
  const std::string earlier = doc.dump(1, '\t');
  WriteFile(file, earlier);
  EXPECT_EQ(PlayerPrefs(dir.Path()).GetInt("Launches"), 42) << "a sound earlier file loads whole";
  EXPECT_EQ(log.Count(LogType::Error), 0);

  doc["entries"]["Launches"]["int"] = 43;
  const std::string damaged = doc.dump(1, '\t');
  WriteFile(file, damaged);
  {
    PlayerPrefs store(dir.Path());
    EXPECT_FALSE(store.HasKey("Launches"));
    EXPECT_FALSE(store.HasKey("TutorialLocalData"));
    EXPECT_TRUE(log.Contains(LogType::Error, "checksum does not match"));
    store.SetInt("Launches", 1);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(ReadFile(Backup(file, 0)), damaged);
}

// One bad entry costs only itself: the others load, and a copy of the whole file is kept first.
TEST(StoreFileIntegrityTest, OneBadEntryKeepsTheOthersReadable) {
  TempDir dir;
  LogCapture log;
  const fs::path file = dir.Path() / PlayerPrefs::kFileName;
  const std::string text =
      R"({"version":1,"entries":{"UserData":{"string":"{\"coins\":5}"},"broken":{"int":"seven"},"n":{"int":3}}})";
  WriteFile(file, text);
  {
    PlayerPrefs store(dir.Path());
    EXPECT_EQ(store.GetString("UserData"), R"({"coins":5})");
    EXPECT_EQ(store.GetInt("n"), 3);
    EXPECT_FALSE(store.HasKey("broken"));
    EXPECT_TRUE(log.Contains(LogType::Error, "unreadable entries \"broken\""));
    store.SetInt("n", 4);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(ReadFile(Backup(file, 0)), text);
  EXPECT_EQ(PlayerPrefs(dir.Path()).GetInt("n"), 4);
}

// Real processes on one data folder, all starting for the first time at once, each saving both
// stores again and again and opening them in between: no store file is ever seen damaged, and
// every sealed value opens with the key file's key.
TEST(StoreFileIntegrityTest, ProcessesSavingAtOnceLeaveWholeStoresAndOneKey) {
  ::unsetenv(ProtectedPlayerPrefs::kKeyVariable);
  constexpr int kRounds = 6;
  constexpr int kProcesses = 6;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    TempDir dir;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(gate[1]);
        char c;
        (void)::read(gate[0], &c, 1);  // everyone starts when the gate opens
        int errors = 0;
        Debug::SetConsoleEnabled(false);
        Debug::AddSink([&](const LogEntry& e) {
          if (e.type != LogType::Error) return;
          ++errors;
          std::fprintf(stderr, "process %d: %s\n", p, e.message.c_str());  // shown when the test fails
        });
        ProtectedPlayerPrefs secret(dir.Path());
        PlayerPrefs plain(dir.Path());
        for (int i = 0; i < 20; ++i) {
          const std::string key = "p" + std::to_string(p);
          secret.SetInt(key, i);
          plain.SetString(key, std::string(4000, static_cast<char>('a' + i % 26)));
          if (!secret.Save() || !plain.Save()) ++errors;
          PlayerPrefs look(dir.Path());  // reading while others write
          ProtectedPlayerPrefs lookSecret(dir.Path());
        }
        ::_exit(errors == 0 ? 0 : 1);
      }
      children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process logged an error";
    }
    LogCapture log;
    ProtectedPlayerPrefs secret(dir.Path());
    PlayerPrefs plain(dir.Path());
    ASSERT_FALSE(secret.FilePath().empty());
    const PrefsFile raw(secret.FilePath(), "check");
    ASSERT_FALSE(raw.Entries().empty());
    // A process saves what it read at its start too, so values may be older than 19.
    for (const auto& [key, value] : raw.Entries()) EXPECT_GE(secret.GetInt(key, -1), 0) << key;
    const PrefsFile rawPlain(plain.FilePath(), "check");
    for (const auto& [key, value] : rawPlain.Entries()) {
      const std::string text = plain.GetString(key);
      EXPECT_EQ(text, std::string(4000, text.empty() ? '?' : text[0])) << key;
    }
    EXPECT_EQ(log.Count(LogType::Error), 0);
    for (const auto& e : fs::directory_iterator(dir.Path()))
      EXPECT_EQ(e.path().string().find(".corrupt"), std::string::npos) << e.path();
  }
}

}  // namespace
}  // namespace engine::prefs

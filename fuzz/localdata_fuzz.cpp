// Random bytes as a saved record's text and as a whole preferences file: loading must never
// crash, an unreadable record must be kept under its backup key, and whatever loads must save
// and load again unchanged.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_file.h"
#include "foundation/localdata/storage.h"

namespace fuzzing {

enum class Controller { Arrows = 0, Swerve = 1, Tilt = 2 };

struct OwnedCar {
  std::string id;
  int paint = 0;
  std::vector<float> upgrades;
  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("paint", paint);
    v("upgrades", upgrades);
  }
};

// Fields of every kind a record may hold.
class FuzzRecord : public foundation::localdata::LocalDataBase<FuzzRecord> {
 public:
  std::string name = "driver";
  int coins = 0;
  std::int64_t createdAt = 0;
  unsigned char level = 1;
  float volume = 0.5f;
  double ratio = 0.25;
  bool vibrate = true;
  Controller controller = Controller::Swerve;
  std::optional<int> selected;
  std::vector<int> owned{1};
  std::vector<std::string> tags;
  std::vector<OwnedCar> cars;
  OwnedCar current;

  std::string PrefsKey() const override { return "FuzzRecord"; }
  void SetDefaultData(FuzzRecord& data) override { data.coins = 100; }
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("coins", coins);
    v("createdAt", createdAt);
    v("level", level);
    v("volume", volume);
    v("ratio", ratio);
    v("vibrate", vibrate);
    v("controller", controller);
    v("selected", selected);
    v("owned", owned);
    v("tags", tags);
    v("cars", cars);
    v("current", current);
  }
};

class PlainFuzzRecord : public foundation::localdata::LocalDataBase<PlainFuzzRecord> {
 public:
  std::vector<int> done;
  bool Encrypt() const override { return false; }
  template <class V>
  void VisitFields(V& v) {
    v("done", done);
  }
};

}  // namespace fuzzing

ENGINE_TYPE_NAME(fuzzing::FuzzRecord, "Fuzzing.FuzzRecord");
ENGINE_TYPE_NAME(fuzzing::PlainFuzzRecord, "Fuzzing.PlainFuzzRecord");

namespace fuzzing {
namespace {

namespace fs = std::filesystem;
using engine::prefs::PlayerPrefs;
using engine::prefs::PrefsEntries;
using engine::prefs::PrefsFile;
using engine::prefs::PrefsValue;
using foundation::localdata::Storage;
namespace detail = foundation::localdata::detail;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

const fs::path& DataDir() {
  static const fs::path dir = [] {
    // tmpfs keeps the saves' fsyncs cheap.
    std::string tmpl = (fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/localdata-fuzz-XXXXXX");
    if (!mkdtemp(tmpl.data())) Fail("mkdtemp");
    unsetenv(engine::prefs::ProtectedPlayerPrefs::kKeyVariable);
    engine::Application::SetPersistentDataPath(tmpl);
    engine::Debug::SetConsoleEnabled(false);
    return fs::path(tmpl);
  }();
  return dir;
}

bool SameValue(const PrefsValue& a, const PrefsValue& b) {
  if (a.index() != b.index()) return false;
  if (auto* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    return (std::isnan(*fa) && std::isnan(fb)) || std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

// The text as a record: a read that succeeds must save and read back to the same text.
void RecordText(std::string_view text) {
  FuzzRecord record;
  std::string why;
  if (!detail::ReadRecord(text, record, &why)) {
    Check(!why.empty(), "a failed read gives a reason");
    return;
  }
  const std::string saved = detail::WriteRecord(record);
  FuzzRecord again;
  Check(detail::ReadRecord(saved, again, &why), "a saved record reads back");
  Check(detail::WriteRecord(again) == saved, "a saved record reads back unchanged");
}

// The bytes as a store file: a file that parses must write and parse back to the same entries.
void StoreFileText(std::string_view text) {
  std::string why;
  auto entries = PrefsFile::Parse(text, &why);
  if (!entries) {
    Check(!why.empty(), "a failed parse gives a reason");
    return;
  }
  auto again = PrefsFile::Parse(PrefsFile::Serialize(*entries), &why);
  Check(again.has_value(), "a written store file parses");
  Check(again->size() == entries->size(), "a written store file keeps every entry");
  for (const auto& [key, value] : *entries) {
    auto it = again->find(key);
    Check(it != again->end() && SameValue(it->second, value), "a written store file keeps every value");
  }
}

void WriteFile(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A new run: a new world, whose stores read the files again and which has nothing loaded.
std::unique_ptr<engine::World>& RunWorld() {
  static std::unique_ptr<engine::World> world;
  return world;
}

void NewRun() {
  RunWorld().reset();
  RunWorld() = std::make_unique<engine::World>();
}

// The whole path on disk: the bytes as the stored record text, then as the store files.
void ThroughStorage(std::string_view bytes) {
  const fs::path& dir = DataDir();
  fs::create_directories(dir);  // removed after each input: libFuzzer's exit runs no clean-up

  {
    PlayerPrefs plain(dir);
    plain.SetString("PlainFuzzRecord_AuthenticationKey", std::string(bytes));
    Check(plain.Save(), "save of the plain store");
  }
  NewRun();
  auto& record = Storage::GetData<PlainFuzzRecord>();
  {
    PlayerPrefs disk(dir);
    std::string why;
    PlainFuzzRecord fromDisk;
    Check(detail::ReadRecord(disk.GetString("PlainFuzzRecord_AuthenticationKey"), fromDisk, &why),
          "the store holds a readable record after a load");
    Check(detail::WriteRecord(fromDisk) == detail::WriteRecord(record), "the store holds the loaded record");
    if (!bytes.empty() && disk.HasKey("PlainFuzzRecord_AuthenticationKey.corrupt"))
      Check(disk.GetString("PlainFuzzRecord_AuthenticationKey.corrupt") == bytes, "the backup is the unreadable text");
  }

  // Now as both store files.
  WriteFile(dir / PlayerPrefs::kFileName, bytes);
  WriteFile(dir / engine::prefs::ProtectedPlayerPrefs::kFileName, bytes);
  NewRun();
  (void)Storage::GetData<PlainFuzzRecord>();
  (void)Storage::GetData<FuzzRecord>();
  RunWorld().reset();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzzing::DataDir();
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte picks the path; the quick in-memory checks run on every input.
  fuzzing::RecordText(bytes);
  fuzzing::StoreFileText(bytes);
  if (data[0] % 16 == 0) fuzzing::ThroughStorage(bytes);
  return 0;
}

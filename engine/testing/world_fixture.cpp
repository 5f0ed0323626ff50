/*
 * Gives each engine test its surroundings: a temporary data folder, a log sink and a started
 * world, with helpers to read and write whole files. The fixture first sets the static application
 * state, layers and project settings, and only then creates and starts the world.
 */
#include "engine/testing/world_fixture.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/core/application.h"
#include "engine/core/layers.h"
#include "engine/serialization/content_file.h"
#include "engine/serialization/project_settings.h"
#include "engine/startup/start_engine.h"

namespace engine::testing {

LogCapture::LogCapture() {
  // The sink keeps a pointer to this object, so it has to be removed before the object goes, and
  // the object must not be copied.
  _sink = Debug::AddSink([this](const LogEntry& e) { _entries.push_back(e); });
}

LogCapture::~LogCapture() { Debug::RemoveSink(_sink); }

bool LogCapture::Contains(std::string_view text) const {
  for (auto& e : _entries)
    if (e.message.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
  for (auto& e : _entries)
    if (e.type == type && e.message.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogType type) const {
  int n = 0;
  for (auto& e : _entries) n += e.type == type;
  return n;
}

int LogCapture::CountContaining(std::string_view text) const {
  int n = 0;
  for (auto& e : _entries) n += e.message.find(text) != std::string::npos;
  return n;
}

TempDir::TempDir() {
  // The counter tells apart the folders of one process even if the random number repeats; the
  // random number tells apart processes running at the same time.
  static std::atomic<int> counter{0};
  std::random_device rd;
  _path =
      std::filesystem::temp_directory_path() / ("game-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
  // With an error code the removal does not throw on a file system error, which in a destructor
  // would end the program. What cannot be removed is left behind.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

WorldFixture::WorldFixture() {
  Application::SetPersistentDataPath(dataDir.Str());
  Application::SetContentPath(SourceDir() + "/content");
  Application::ClearQuitRequest();
  Application::SetPlaying(true);  // a test that stopped the game leaves the next one playing
  // Reset before loading, so that layers changed by an earlier test do not mix with the settings
  // read next.
  Layers::ResetToDefaults();
  serialization::LoadProjectSettings(SourceDir() + "/content/project_settings.json");
  world = std::make_unique<World>();
  // Seeded before the start, so that random numbers drawn from the world during startup repeat
  // too.
  world->SetRandomSeed(12345);
  StartEngine(*world);  // headless, as the game starts without a window
}

// The world goes first, while log and dataDir still exist for anything its teardown logs or
// writes.
WorldFixture::~WorldFixture() { world.reset(); }

std::string SourceDir() {
  // An empty variable counts as unset. The tests must then run from the repository's folder.
  if (const char* s = std::getenv("GAME_SOURCE_DIR"); s && *s) return s;
  return std::filesystem::current_path().string();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::string text;
  serialization::ReadTextFile(path.string(), text);
  return text;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  // Binary mode keeps line ends as given, and trunc drops any earlier content.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace engine::testing

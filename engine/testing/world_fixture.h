#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine::testing {

// Collects log entries while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] const std::vector<LogEntry>& Entries() const { return _entries; }
  [[nodiscard]] bool Contains(std::string_view text) const;
  [[nodiscard]] bool Contains(LogType type, std::string_view text) const;
  [[nodiscard]] int Count(LogType type) const;
  [[nodiscard]] int CountContaining(std::string_view text) const;
  void Clear() { _entries.clear(); }

 private:
  std::vector<LogEntry> _entries;
  int _sink;
};

// A temporary folder removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
  [[nodiscard]] std::string Str() const { return _path.string(); }

 private:
  std::filesystem::path _path;
};

// A fresh world per test, started headless as the game starts one (engine::StartEngine), with
// a driven clock, a fixed random seed, a temporary data folder and captured log: "given this
// scene, after N frames, expect".
class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture();
  ~WorldFixture() override;

  void Frames(int n, float dt = 1.0f / 60.0f) { world->StepFrames(n, dt); }
  void Seconds(double s, float dt = 1.0f / 60.0f) { world->StepSeconds(s, dt); }
  bool FramesUntil(const std::function<bool()>& pred, int maxFrames = 600, float dt = 1.0f / 60.0f) {
    return world->StepUntil(pred, maxFrames, dt);
  }

  TempDir dataDir;
  LogCapture log;
  std::unique_ptr<World> world;
};

// The repository's folder (for tests that read committed content).
std::string SourceDir();

// Whole files as bytes, for tests that inspect or damage what was written.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine::testing

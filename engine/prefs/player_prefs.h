#pragma once
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/prefs/i_player_prefs.h"
#include "engine/prefs/prefs_file.h"

namespace engine::prefs {

// The plain preferences store: one file in a folder, read once when the store is made.
// Safe to call from any thread.
class PlayerPrefs final : public IPlayerPrefs {
 public:
  static constexpr const char* kFileName = "playerprefs.json";

  // Opens the store file `fileName` in `folder` (the folder is made on the first save).
  explicit PlayerPrefs(const std::filesystem::path& folder, std::string_view fileName = kFileName);

  // The current world's store (see PrefsStores); get it on the main thread.
  static PlayerPrefs& Shared();

  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetString(std::string_view key, std::string_view value) override;
  [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  [[nodiscard]] bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Save() override;

  [[nodiscard]] std::filesystem::path FilePath() const { return _file.Path(); }

 private:
  mutable std::mutex _mutex;
  PrefsFile _file;
};

}  // namespace engine::prefs

/*
 * Each call takes the store's one mutex and hands the work to the PrefsFile, which does no locking
 * of its own. Getters look the key up in memory and give the default when it is absent or holds
 * another type. Setters and deletes change memory alone, and Save is what writes the file.
 */
#include "engine/prefs/player_prefs.h"

namespace engine::prefs {

PlayerPrefs::PlayerPrefs(const std::filesystem::path& folder, std::string_view fileName)
    : _file(folder / fileName, "PlayerPrefs") {}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(_mutex);
  // The value is copied out while the lock is held, because the pointer from Find goes stale once
  // another thread erases the entry.
  return ValueOr<std::string>(_file.Find(key), std::string(defaultValue));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(_mutex);
  _file.Set(key, std::string(value));
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(_mutex);
  return ValueOr<std::int32_t>(_file.Find(key), defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  std::lock_guard lock(_mutex);
  _file.Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(_mutex);
  return ValueOr<float>(_file.Find(key), defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(_mutex);
  _file.Set(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) const {
  std::lock_guard lock(_mutex);
  return _file.Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  _file.Erase(key);
}

void PlayerPrefs::DeleteAll() {
  std::lock_guard lock(_mutex);
  _file.Clear();
}

bool PlayerPrefs::Save() {
  std::lock_guard lock(_mutex);
  return _file.Save();
}

}  // namespace engine::prefs

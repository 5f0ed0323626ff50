#pragma once
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/prefs/player_prefs.h"
#include "engine/prefs/protected_player_prefs.h"

namespace engine::prefs {

// A world's two preferences stores (world.GetExtension<PrefsStores>()): opened on first use in
// the data folder the application names when the world first asks, and gone with the world, so
// each world (each test) reads and writes its own folder.
class PrefsStores {
 public:
  PrefsStores();
  PrefsStores(const PrefsStores&) = delete;
  PrefsStores& operator=(const PrefsStores&) = delete;

  [[nodiscard]] PlayerPrefs& Plain();
  [[nodiscard]] ProtectedPlayerPrefs& Protected();
  // The folder both stores live in.
  [[nodiscard]] const std::filesystem::path& Folder() const { return _folder; }

 private:
  std::mutex _mutex;
  std::filesystem::path _folder;
  std::unique_ptr<PlayerPrefs> _plain;
  std::unique_ptr<ProtectedPlayerPrefs> _protected;
};

}  // namespace engine::prefs

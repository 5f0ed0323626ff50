#include <memory>
#include <mutex>

#include "engine/core/application.h"
#include "engine/prefs/prefs.h"

namespace engine::prefs {
namespace {

// The process's two stores, opened on first use in the data folder.
struct SharedStores {
  std::mutex mutex;
  std::string folder;
  std::unique_ptr<PlayerPrefs> plain;
  std::unique_ptr<ProtectedPlayerPrefs> protectedStore;

  // Drops stores opened in another folder than the current data folder.
  void Follow() {
    const std::string& current = Application::PersistentDataPath();
    if (current != folder) {
      plain.reset();
      protectedStore.reset();
      folder = current;
    }
  }
};

SharedStores& Stores() {
  static SharedStores s;
  return s;
}

}  // namespace

PlayerPrefs& PlayerPrefs::Shared() {
  auto& s = Stores();
  std::lock_guard lock(s.mutex);
  s.Follow();
  if (!s.plain) s.plain = std::make_unique<PlayerPrefs>(s.folder);
  return *s.plain;
}

ProtectedPlayerPrefs& ProtectedPlayerPrefs::Shared() {
  auto& s = Stores();
  std::lock_guard lock(s.mutex);
  s.Follow();
  if (!s.protectedStore) s.protectedStore = std::make_unique<ProtectedPlayerPrefs>(s.folder);
  return *s.protectedStore;
}

void ResetSharedStores() {
  auto& s = Stores();
  std::lock_guard lock(s.mutex);
  s.plain.reset();
  s.protectedStore.reset();
  s.folder.clear();
}

}  // namespace engine::prefs

/*
 * Opens each of a world's two stores on first request and hands out references that live as long
 * as the PrefsStores object; the static Shared calls reach it through the current world.
 */
#include "engine/prefs/prefs_stores.h"

#include "engine/core/application.h"
#include "engine/core/world.h"

namespace engine::prefs {

PrefsStores::PrefsStores() : _folder(Application::PersistentDataPath()) {}

PlayerPrefs& PrefsStores::Plain() {
  std::lock_guard lock(_mutex);
  // Checked under the lock, so two threads asking first cannot both open the file.
  if (!_plain) _plain = std::make_unique<PlayerPrefs>(_folder);
  return *_plain;
}

ProtectedPlayerPrefs& PrefsStores::Protected() {
  std::lock_guard lock(_mutex);
  if (!_protected) _protected = std::make_unique<ProtectedPlayerPrefs>(_folder);
  return *_protected;
}

PlayerPrefs& PlayerPrefs::Shared() { return World::Current().GetExtension<PrefsStores>().Plain(); }

ProtectedPlayerPrefs& ProtectedPlayerPrefs::Shared() {
  return World::Current().GetExtension<PrefsStores>().Protected();
}

}  // namespace engine::prefs

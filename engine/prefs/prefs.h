#pragma once
// One include for game code that reads or writes preferences:
//   engine::prefs::PlayerPrefs::Shared().SetInt("DynamicQualityChecked", 1);
//   engine::prefs::ProtectedPlayerPrefs::Shared().GetString("UserData");
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/protected_player_prefs.h"

namespace engine::prefs {

// Drops the process's stores without saving; the next Shared() reads them again from the data
// folder. For tests that check what a new run would see; references to the old stores dangle.
void ResetSharedStores();

}  // namespace engine::prefs

#pragma once
// One include for game code that reads or writes preferences:
//   engine::prefs::PlayerPrefs::Shared().SetInt("DynamicQualityChecked", 1);
//   engine::prefs::ProtectedPlayerPrefs::Shared().GetString("UserData");
// Both reach the current world's stores (PrefsStores); a new world reads them again from disk.
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_stores.h"
#include "engine/prefs/protected_player_prefs.h"

#pragma once
#include <vector>

#include "services/native/app_shortcut_info.h"

namespace services::native {

// The package's entry: creates the "NativeCallbacks" receiver. Its state belongs to the world.
class NativePlugins {
 public:
  NativePlugins() = delete;
  static void Initialize();
  static void SetAppShortcuts(const std::vector<AppShortcutInfo>& shortcuts);
  [[nodiscard]] static bool IsInitialized();
};

// The Android side of shortcuts; Android has no implementation of them.
class AndroidPlugins {
 public:
  AndroidPlugins() = delete;
  static void SetAppShortcuts(const std::vector<AppShortcutInfo>& shortcuts);
};

}  // namespace services::native

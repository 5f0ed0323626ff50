#pragma once
#include <string>

#include "engine/core/event.h"

namespace engine {

enum class RuntimePlatform : std::uint8_t { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, Headless };

// Process-wide facts and callbacks: data folder, version, platform, pause and focus.
class Application {
 public:
  // The product's name, handed over by the executable at start-up; names the data folder and
  // the HTTP user agent. The engine carries no name of its own ("Game" until one is set).
  static const std::string& ProductName();
  static void SetProductName(std::string name);
  // The folder saved data goes to: GAME_DATA_DIR, else $XDG_DATA_HOME/<product>, else
  // ~/.local/share/<product>. Tests point it at a temporary folder.
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // Folder of the game's content (catalog, data assets, scenes).
  static const std::string& ContentPath();
  static void SetContentPath(std::string path);

  static const std::string& Version();
  static void SetVersion(std::string version);
  static RuntimePlatform Platform();
  static void SetPlatform(RuntimePlatform platform);
  // The game is running (the headless game and the window both play); tests may stop it.
  static bool IsPlaying();
  static void SetPlaying(bool v);
  static bool IsEditor() { return false; }
  static bool IsDebugBuild();
  static void SetDebugBuild(bool v);
  // A build with the developer tools (the build option GAME_DEV_TOOLS): the debug console and
  // the forced-crash test exist only here. Tests may switch it.
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool v);
  static bool IsHeadless();
  static void SetHeadless(bool v);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool IsFocused();

  static void Quit();
  static bool QuitRequested();
  static void ClearQuitRequest();

  // Raised by the window backend (or tests) when the app is paused or loses focus.
  static void NotifyPause(bool paused);
  static void NotifyFocus(bool focused);
  static Event<bool>& OnApplicationPause();
  static Event<bool>& OnApplicationFocus();
  static Event<>& OnQuitting();
};

}  // namespace engine

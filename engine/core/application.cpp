/*
 * Holds the process-wide application state in one static object that the accessors read and
 * change. The two folder paths are worked out on first read and then kept, so a product name or
 * environment variable has to be in place before that read. Quit, pause and focus reach the rest
 * of the program through events, while quitting itself is only a flag for others to poll.
 */
#include "engine/core/application.h"

#include <cstdlib>

namespace engine {
namespace {
struct AppState {
  std::string productName = "Game";
  std::string dataPath;
  std::string contentPath;
  std::string version = "1.0.0";
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
#ifdef NDEBUG
  bool debugBuild = false;
#else
  bool debugBuild = true;
#endif
#if defined(GAME_DEV_TOOLS) && GAME_DEV_TOOLS
  bool developmentBuild = true;
#else
  bool developmentBuild = false;
#endif
  bool headless = false;
  bool playing = true;
  bool focused = true;
  bool quit = false;
  int targetFrameRate = -1;
  Event<bool> pause;
  Event<bool> focus;
  Event<> quitting;
};
// Built on the first call, so it is ready even when another static initializer asks for it.
AppState& S() {
  static AppState s;
  return s;
}

std::string DefaultDataPath() {
  const std::string& product = S().productName;
  // A variable set to an empty string counts as unset here and below. With XDG_DATA_HOME=/data and
  // the product "Game", the result is /data/Game; GAME_DATA_DIR is used as it stands, without the
  // product name.
  if (const char* d = std::getenv("GAME_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/" + product;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/" + product;
  return "./savedata";
}
std::string DefaultContentPath() {
  if (const char* d = std::getenv("GAME_CONTENT_DIR"); d && *d) return d;
  if (const char* s = std::getenv("GAME_SOURCE_DIR"); s && *s) return std::string(s) + "/content";
  return "content";
}
}  // namespace

const std::string& Application::ProductName() { return S().productName; }
void Application::SetProductName(std::string name) { S().productName = std::move(name); }
const std::string& Application::PersistentDataPath() {
  auto& s = S();
  // Empty means not resolved yet. Renaming the product later leaves a resolved path alone, but
  // setting an empty path makes the next read resolve it again.
  if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
  return s.dataPath;
}
void Application::SetPersistentDataPath(std::string path) { S().dataPath = std::move(path); }
const std::string& Application::ContentPath() {
  auto& s = S();
  if (s.contentPath.empty()) s.contentPath = DefaultContentPath();
  return s.contentPath;
}
void Application::SetContentPath(std::string path) { S().contentPath = std::move(path); }
const std::string& Application::Version() { return S().version; }
void Application::SetVersion(std::string v) { S().version = std::move(v); }
RuntimePlatform Application::Platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform p) { S().platform = p; }
bool Application::IsDebugBuild() { return S().debugBuild; }
void Application::SetDebugBuild(bool v) { S().debugBuild = v; }
bool Application::IsDevelopmentBuild() { return S().developmentBuild; }
void Application::SetDevelopmentBuild(bool v) { S().developmentBuild = v; }
bool Application::IsPlaying() { return S().playing; }
void Application::SetPlaying(bool v) { S().playing = v; }
bool Application::IsHeadless() { return S().headless; }
void Application::SetHeadless(bool v) { S().headless = v; }
int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Application::IsFocused() { return S().focused; }
void Application::Quit() {
  if (!S().quit) {
    // Set before the event, so handlers already see QuitRequested() as true and one that calls
    // Quit again does not raise it a second time.
    S().quit = true;
    S().quitting.Invoke();
  }
}
bool Application::QuitRequested() { return S().quit; }
// Also re-arms the event: the next Quit raises quitting again.
void Application::ClearQuitRequest() { S().quit = false; }
void Application::NotifyPause(bool paused) { S().pause.Invoke(paused); }
void Application::NotifyFocus(bool focused) {
  // Stored first, so a handler that reads IsFocused gets the new value. Pause has no stored
  // counterpart and is only passed on.
  S().focused = focused;
  S().focus.Invoke(focused);
}
Event<bool>& Application::OnApplicationPause() { return S().pause; }
Event<bool>& Application::OnApplicationFocus() { return S().focus; }
Event<>& Application::OnQuitting() { return S().quitting; }

}  // namespace engine

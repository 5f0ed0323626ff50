/*
 * Takes messages from the Java side by method name and forwards them to the static handlers of
 * GooglePlayGamesManager, which complete the pending tasks. The first component created registers
 * itself in the world's BridgeState and survives scene loads; a later one destroys its own object.
 */
#include "services/native/google_play_games_manager_bridge.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "services/native/google_play_games_manager.h"

namespace services::native {

namespace {
struct BridgeState {
  engine::Ref<GooglePlayGamesManagerBridge> instance;
};
BridgeState& Bridge() { return engine::World::Current().GetExtension<BridgeState>(); }
}  // namespace

GooglePlayGamesManagerBridge* GooglePlayGamesManagerBridge::Instance() { return Bridge().instance.Get(); }

void GooglePlayGamesManagerBridge::OnCreated() {
  engine::Component::OnCreated();
  BridgeState& s = Bridge();
  if (s.instance && s.instance.Get() != this) {
    engine::Object::Destroy(GetGameObject());
    return;
  }
  s.instance = this;
  engine::World::Current().Scenes().DontDestroyOnLoad(GetGameObject());
}

void GooglePlayGamesManagerBridge::OnDestroyed() {
  engine::Component::OnDestroyed();
  // The duplicate destroyed in OnCreated also passes here, so the pointer is cleared by its owner
  // alone. The world is checked first because Bridge() needs a current one.
  if (engine::World::HasCurrent() && Bridge().instance.Get() == this) Bridge().instance = nullptr;
}

void GooglePlayGamesManagerBridge::OnAuthenticationSuccess(const std::string& signInToken) {
  GooglePlayGamesManager::HandleAuthenticationSuccess(signInToken);
}
void GooglePlayGamesManagerBridge::OnAuthenticationFailed(const std::string& error) {
  GooglePlayGamesManager::HandleAuthenticationFailed(error);
}
void GooglePlayGamesManagerBridge::OnAvatarUrlRetrieved(const std::string& avatarUrl) {
  GooglePlayGamesManager::HandleAvatarUrlRetrieved(avatarUrl);
}

// Returns false for a method name it does not handle, with nothing called.
bool GooglePlayGamesManagerBridge::ReceiveNativeMessage(std::string_view method, std::string_view message) {
  const std::string text(message);
  if (method == "OnAuthenticationSuccess") OnAuthenticationSuccess(text);
  else if (method == "OnAuthenticationFailed") OnAuthenticationFailed(text);
  else if (method == "OnAvatarUrlRetrieved") OnAvatarUrlRetrieved(text);
  else return false;
  return true;
}

}  // namespace services::native

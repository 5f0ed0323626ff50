/*
 * Turns two calls into the Java game-service manager, sign-in and avatar URL, into tasks. Begin
 * parks a completion source in the world's ManagerState, runs the one-time set-up if it is still
 * due, calls the Java method and returns the task. The answer arrives later through the Handle
 * functions, which complete whatever source the slot then holds. Sign-in and avatar have separate
 * slots, so one kind of request does not replace the other.
 */
#include "services/native/google_play_games_manager.h"

#include <optional>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/native/country_info.h"
#include "services/native/google_play_games_config.h"

namespace services::native {

namespace bridge = engine::sdk::native;

namespace {

struct ManagerState {
  bool setUp = false;
  std::unique_ptr<bridge::AndroidJavaObject> manager;
  std::optional<engine::TaskCompletionSource<std::string>> signIn;
  std::optional<engine::TaskCompletionSource<std::string>> avatarUrl;

  // Requests still pending when the world ends are cancelled, not left waiting.
  ~ManagerState() {
    if (signIn) signIn->TrySetCanceled();
    if (avatarUrl) avatarUrl->TrySetCanceled();
  }
};

ManagerState& Manager() { return engine::World::Current().GetExtension<ManagerState>(); }

bool OnAndroid() { return engine::Application::Platform() == engine::RuntimePlatform::Android; }

// A coroutine, so the error ends up in the returned task instead of being thrown at the caller.
// The co_return is never reached but is what makes the function a coroutine.
engine::Task<std::string> Failed(std::exception_ptr error) {
  std::rethrow_exception(error);
  co_return std::string();
}

// Once per world: the Java manager with the current activity, then the client id.
void SetUpOnce() {
  ManagerState& s = Manager();
  if (s.setUp) return;
  // Set before the Java calls: if one of them throws, set-up is not tried again in this world. The
  // first request carries that exception, and later ones find no manager and fail in Begin.
  s.setUp = true;
  bridge::AndroidJavaClass player(kJavaPlayerClass);
  const bridge::JavaObjectRef activity = player.GetStatic<bridge::JavaObjectRef>(kCurrentActivityField);
  player.Dispose();
  s.manager = std::make_unique<bridge::AndroidJavaObject>(GooglePlayGamesManager::kJavaClass, activity);

  auto* config = engine::assets::Resources::TryLoad(GooglePlayGamesConfig::kResourceName);
  // A null pointer casts to null, so a missing asset and one of another type take the same branch.
  auto* games = dynamic_cast<GooglePlayGamesConfig*>(config);
  if (!games) {
    engine::Debug::LogError("Google Play Games Manager requires a Google Play Games Config asset.");
    return;
  }
  if (games->clientId.empty()) {
    // An empty id would only make every later sign-in fail on the Java side.
    engine::Debug::LogError("Google Play Games Manager requires a clientId.");
    return;
  }
  s.manager->Call("setClientId", games->clientId);
}

// A new pending request replaces the old one; the old awaiter learns it was replaced.
engine::Task<std::string> Begin(std::optional<engine::TaskCompletionSource<std::string>>& slot, const char* method) {
  if (slot && !slot->IsCompleted()) {
    slot->TrySetException(std::make_exception_ptr(
        engine::OperationCanceledError("A newer Google Play Games request replaced this one.")));
  }
  slot.emplace();
  // Taken before the Java call, so a failure there still reaches the caller through this task.
  engine::Task<std::string> task = slot->GetTask();
  try {
    SetUpOnce();
    if (!Manager().manager) throw bridge::AndroidJavaException("the Google Play Games manager could not be made");
    Manager().manager->Call(method);
  } catch (...) {
    slot->TrySetException(std::current_exception());
  }
  return task;
}

}  // namespace

engine::Task<std::string> GooglePlayGamesManager::AuthenticateUser() {
  if (!OnAndroid()) {
    return Failed(std::make_exception_ptr(
        PlatformNotSupportedError("Google Play Games can only be authenticated on Android devices.")));
  }
  return Begin(Manager().signIn, "signIn");
}

engine::Task<std::string> GooglePlayGamesManager::GetUserAvatarUrlAsync() {
  if (!OnAndroid()) {
    return Failed(
        std::make_exception_ptr(PlatformNotSupportedError("Google Play Games can only be used on Android devices.")));
  }
  return Begin(Manager().avatarUrl, "getAvatarUrl");
}

void GooglePlayGamesManager::HandleAuthenticationSuccess(const std::string& signInToken) {
  // Answers carry no request id: the one that comes goes to the newest request. An empty slot is
  // skipped.
  if (auto& pending = Manager().signIn) pending->TrySetResult(signInToken);
}

void GooglePlayGamesManager::HandleAuthenticationFailed(const std::string& error) {
  if (auto& pending = Manager().signIn) {
    pending->TrySetException(
        std::make_exception_ptr(std::runtime_error("Google Play Games Manager encountered an error: " + error)));
  }
}

void GooglePlayGamesManager::HandleAvatarUrlRetrieved(const std::string& avatarUrl) {
  auto& pending = Manager().avatarUrl;
  if (!pending) return;
  // There is no separate failure message for avatars; an empty text is the failure.
  if (avatarUrl.empty()) {
    pending->TrySetException(
        std::make_exception_ptr(std::runtime_error("Failed to retrieve avatar URL or URL is null.")));
    return;
  }
  pending->TrySetResult(avatarUrl);
}

bridge::AndroidJavaObject* GooglePlayGamesManager::ManagerJavaObject() { return Manager().manager.get(); }

}  // namespace services::native

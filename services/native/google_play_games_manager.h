#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/sdk/native/java_bridge.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"

namespace services::native {

// The platform has no such service.
class PlatformNotSupportedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sign-in to the platform's game service and the player's avatar URL, through the Java manager.
// Answers come back through GooglePlayGamesManagerBridge. State belongs to the world; main thread.
class GooglePlayGamesManager {
 public:
  GooglePlayGamesManager() = delete;
  static constexpr const char* kJavaClass =
      "com.tovanigames.nativeplugins.googleplaygamesmanager.GooglePlayGamesManager";

  // The sign-in token. A request made while another is pending fails the older one, so no
  // awaiter is left waiting for an answer that will never come.
  [[nodiscard]] static engine::Task<std::string> AuthenticateUser();
  [[nodiscard]] static engine::Task<std::string> GetUserAvatarUrlAsync();

  static void HandleAuthenticationSuccess(const std::string& signInToken);
  static void HandleAuthenticationFailed(const std::string& error);
  static void HandleAvatarUrlRetrieved(const std::string& avatarUrl);

  // The Java manager, made on first use; null when the set-up could not finish.
  [[nodiscard]] static engine::sdk::native::AndroidJavaObject* ManagerJavaObject();
};

}  // namespace services::native

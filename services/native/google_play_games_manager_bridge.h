#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/sdk/native/java_bridge.h"

namespace services::native {

// The scene object the Java side answers sign-in and avatar requests to; one for the whole run.
class GooglePlayGamesManagerBridge : public engine::Component, public engine::sdk::native::INativeMessageReceiver {
 public:
  void OnAuthenticationSuccess(const std::string& signInToken);
  void OnAuthenticationFailed(const std::string& error);
  void OnAvatarUrlRetrieved(const std::string& avatarUrl);
  bool ReceiveNativeMessage(std::string_view method, std::string_view message) override;

  // The receiver of this world, or null.
  [[nodiscard]] static GooglePlayGamesManagerBridge* Instance();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace services::native

ENGINE_TYPE_NAME(services::native::GooglePlayGamesManagerBridge, "Services.Native.GooglePlayGamesManagerBridge");

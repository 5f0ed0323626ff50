#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "engine/sdk/native/java_bridge.h"

namespace services::native {

// Receives what the Java side sends to the scene object "NativeCallbacks".
class NativeCallbacks : public engine::Component, public engine::sdk::native::INativeMessageReceiver {
 public:
  static constexpr const char* kObjectName = "NativeCallbacks";
  // A home-screen shortcut was used; the argument is its action type.
  static engine::Event<std::string>& OnShortcutClicked();

  void OnQuickActionMessage(const std::string& actionType);
  bool ReceiveNativeMessage(std::string_view method, std::string_view message) override;
};

}  // namespace services::native

ENGINE_TYPE_NAME(services::native::NativeCallbacks, "Services.Native.NativeCallbacks");

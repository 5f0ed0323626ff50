/*
 * Creates the scene object that Java sends quick-action messages to and re-raises them as the
 * OnShortcutClicked event. NativePlugins::Initialize must run before SetAppShortcuts, which
 * otherwise logs an error and does nothing else.
 */
#include "services/native/native_plugins.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/native/native_callbacks.h"

namespace services::native {

namespace {
struct NativePluginsState {
  bool initialized = false;
};
NativePluginsState& Plugins() { return engine::World::Current().GetExtension<NativePluginsState>(); }
}  // namespace

engine::Event<std::string>& NativeCallbacks::OnShortcutClicked() {
  // One event for the whole process, while the initialized flag belongs to a world: subscribers
  // stay subscribed when the world changes.
  static engine::Event<std::string> event;
  return event;
}

void NativeCallbacks::OnQuickActionMessage(const std::string& actionType) {
  if (!OnShortcutClicked().Empty()) OnShortcutClicked().Invoke(actionType);
}

bool NativeCallbacks::ReceiveNativeMessage(std::string_view method, std::string_view message) {
  if (method != "OnQuickActionMessage") return false;
  OnQuickActionMessage(std::string(message));
  return true;
}

void NativePlugins::Initialize() {
  engine::GameObject* go = engine::GameObject::Create(NativeCallbacks::kObjectName);
  go->AddComponent<NativeCallbacks>();
  // Kept across scene loads, or messages would find no receiver after the first scene change.
  engine::World::Current().Scenes().DontDestroyOnLoad(go);
  Plugins().initialized = true;
}

bool NativePlugins::IsInitialized() { return Plugins().initialized; }

void NativePlugins::SetAppShortcuts(const std::vector<AppShortcutInfo>& shortcuts) {
  if (!IsInitialized()) {
    engine::Debug::LogError("NativePlugins not yet initialized");
    return;
  }
  AndroidPlugins::SetAppShortcuts(shortcuts);
}

void AndroidPlugins::SetAppShortcuts(const std::vector<AppShortcutInfo>&) {}

}  // namespace services::native

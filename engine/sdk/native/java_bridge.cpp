/*
 * Lets game code call Java classes that are registered as tables of C++ functions in the current
 * World's bridge. A handle looks its class up by name again on each call, and unknown names raise
 * AndroidJavaException with a Java-style message. Open handles are counted in an integer that the
 * bridge owns and the handles watch through weak pointers. In the other direction, SendMessage
 * passes text to the components of a named scene object.
 */
#include "engine/sdk/native/java_bridge.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine::sdk::native {

JavaBridge& JavaBridge::Current() { return World::Current().GetExtension<JavaBridge>(); }

void JavaBridge::DefineClass(std::string name, JavaClassDefinition definition) {
  // Defining a name again replaces the earlier definition, and existing handles use the new one
  // from their next call.
  _classes[std::move(name)] = std::move(definition);
}

// The reference stays valid while other classes are added, because map entries do not move.
const JavaClassDefinition& JavaBridge::Find(std::string_view name) const {
  const auto it = _classes.find(name);
  if (it == _classes.end()) throw AndroidJavaException("java.lang.ClassNotFoundException: " + std::string(name));
  return it->second;
}

bool JavaBridge::SendMessage(std::string_view objectName, std::string_view method, std::string_view message) {
  GameObject* target = GameObject::Find(objectName);
  if (!target) return false;
  std::vector<Component*> components;
  target->GetComponents<Component>(components);
  for (Component* c : components) {
    if (auto* receiver = dynamic_cast<INativeMessageReceiver*>(c)) {
      // Receivers are asked in component order until one returns true; a false lets the next one
      // try.
      if (receiver->ReceiveNativeMessage(method, message)) return true;
    }
  }
  return false;
}

AndroidJavaObject::AndroidJavaObject(std::string className, JavaArgs args, int) {
  JavaBridge& bridge = JavaBridge::Current();
  const JavaClassDefinition& definition = bridge.Find(className);
  _instance = std::make_shared<JavaInstance>();
  _instance->className = std::move(className);
  // Runs before the handle is counted, so a constructor that throws leaves the count unchanged. A
  // definition may also have no constructor.
  if (definition.constructor) definition.constructor(*_instance, args);
  _count = bridge._openHandles;
  ++*bridge._openHandles;
}

AndroidJavaObject::AndroidJavaObject(JavaObjectRef instance) : _instance(std::move(instance)) {
  if (!_instance) throw AndroidJavaException("java.lang.NullPointerException");
  JavaBridge& bridge = JavaBridge::Current();
  _count = bridge._openHandles;
  ++*bridge._openHandles;
}

namespace {
// The reset makes a second call do nothing, so Dispose followed by the destructor subtracts only
// once. If the bridge is already gone, lock yields null and there is nothing to update.
void Release(std::weak_ptr<int>& count) {
  if (auto c = count.lock()) --*c;
  count.reset();
}
}  // namespace

void AndroidJavaObject::Dispose() { Release(_count); }

JavaValue AndroidJavaObject::Invoke(std::string_view method, const JavaArgs& args) {
  // True after Dispose, and also once the bridge that owned the counter has been destroyed.
  if (_count.expired()) throw AndroidJavaException("java.lang.IllegalStateException: the handle was released");
  const JavaClassDefinition& definition = JavaBridge::Current().Find(_instance->className);
  const auto it = definition.methods.find(std::string(method));
  if (it == definition.methods.end()) {
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + _instance->className + "." + std::string(method));
  }
  return it->second(*_instance, args);
}

// The lookup result is dropped on purpose: Find is called so that an unknown name throws here,
// before the handle is counted.
AndroidJavaClass::AndroidJavaClass(std::string className) : _className(std::move(className)) {
  JavaBridge& bridge = JavaBridge::Current();
  (void)bridge.Find(_className);
  _count = bridge._openHandles;
  ++*bridge._openHandles;
}

void AndroidJavaClass::Dispose() { Release(_count); }

JavaValue AndroidJavaClass::InvokeStatic(std::string_view method, const JavaArgs& args) {
  const JavaClassDefinition& definition = JavaBridge::Current().Find(_className);
  const auto it = definition.staticMethods.find(std::string(method));
  if (it == definition.staticMethods.end()) {
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + _className + "." + std::string(method));
  }
  return it->second(args);
}

JavaValue AndroidJavaClass::ReadStatic(std::string_view field) {
  const JavaClassDefinition& definition = JavaBridge::Current().Find(_className);
  const auto it = definition.staticFields.find(std::string(field));
  if (it == definition.staticFields.end()) {
    throw AndroidJavaException("java.lang.NoSuchFieldError: " + _className + "." + std::string(field));
  }
  // A static field is a function run at each read, so its value may differ from one read to the
  // next.
  return it->second();
}

}  // namespace engine::sdk::native

#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::sdk::native {

struct JavaInstance;
using JavaObjectRef = std::shared_ptr<JavaInstance>;
// What crosses the bridge: nothing (void or null), a boolean, a whole number, a number, a
// string, or an object.
using JavaValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, JavaObjectRef>;
using JavaArgs = std::vector<JavaValue>;

// A Java failure, passed on to the caller as the platform's bridge does.
class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object living on the Java side.
struct JavaInstance {
  std::string className;
  std::map<std::string, JavaValue> fields;  // whatever the class keeps
};

// A Java class as the bridge can reach it. On a desktop there is no Java VM: classes exist only
// where the game (or a test) defines them, and every other name is a ClassNotFoundException.
struct JavaClassDefinition {
  std::function<void(JavaInstance& self, const JavaArgs&)> constructor;
  std::map<std::string, std::function<JavaValue(JavaInstance& self, const JavaArgs&)>> methods;
  std::map<std::string, std::function<JavaValue(const JavaArgs&)>> staticMethods;
  std::map<std::string, std::function<JavaValue()>> staticFields;
};

// The Java side of one world: its classes, the handles still open, and the messages it sends
// back to named scene objects. Reached as World::GetExtension<JavaBridge>().
class JavaBridge {
 public:
  static JavaBridge& Current();

  void DefineClass(std::string name, JavaClassDefinition definition);
  [[nodiscard]] const JavaClassDefinition& Find(std::string_view name) const;  // throws AndroidJavaException
  [[nodiscard]] int OpenHandles() const { return *_openHandles; }

  // The native message mechanism: calls `method` with `message` on the receiver of the active
  // scene object named `objectName`, on the main thread. False when no such receiver answers.
  static bool SendMessage(std::string_view objectName, std::string_view method, std::string_view message);

 private:
  friend class AndroidJavaObject;
  friend class AndroidJavaClass;
  std::map<std::string, JavaClassDefinition, std::less<>> _classes;
  // Shared with the handles, which may outlive the bridge when a world ends.
  std::shared_ptr<int> _openHandles = std::make_shared<int>(0);
};

// Something the Java side can message by scene-object name.
class INativeMessageReceiver {
 public:
  virtual ~INativeMessageReceiver() = default;
  // True when the method is one this receiver has.
  virtual bool ReceiveNativeMessage(std::string_view method, std::string_view message) = 0;
};

namespace detail {
template <class T>
T As(const JavaValue& value) {
  if constexpr (std::is_same_v<T, void>) {
    return;
  } else {
    if (const T* v = std::get_if<T>(&value)) return *v;
    if constexpr (std::is_same_v<T, std::string>) {
      if (std::holds_alternative<std::monostate>(value)) return std::string();
    }
    if constexpr (std::is_same_v<T, JavaObjectRef>) {
      if (std::holds_alternative<std::monostate>(value)) return nullptr;
    }
    throw AndroidJavaException("java.lang.ClassCastException: the result is of another type");
  }
}
}  // namespace detail

// A handle to a Java object; released by Dispose or when it goes.
class AndroidJavaObject {
 public:
  template <class... A>
  explicit AndroidJavaObject(std::string className, A&&... args)
      : AndroidJavaObject(std::move(className), JavaArgs{JavaValue(std::forward<A>(args))...}, 0) {}
  explicit AndroidJavaObject(JavaObjectRef instance);
  AndroidJavaObject(const AndroidJavaObject&) = delete;
  AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;
  ~AndroidJavaObject() { Dispose(); }

  template <class T = void, class... A>
  T Call(std::string_view method, A&&... args) {
    return detail::As<T>(Invoke(method, JavaArgs{JavaValue(std::forward<A>(args))...}));
  }
  [[nodiscard]] const JavaObjectRef& Instance() const { return _instance; }
  void Dispose();

 private:
  AndroidJavaObject(std::string className, JavaArgs args, int);
  JavaValue Invoke(std::string_view method, const JavaArgs& args);
  JavaObjectRef _instance;
  std::weak_ptr<int> _count;  // set while the handle is open
};

// A handle to a Java class, for its static members.
class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className);
  AndroidJavaClass(const AndroidJavaClass&) = delete;
  AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;
  ~AndroidJavaClass() { Dispose(); }

  template <class T = void, class... A>
  T CallStatic(std::string_view method, A&&... args) {
    return detail::As<T>(InvokeStatic(method, JavaArgs{JavaValue(std::forward<A>(args))...}));
  }
  template <class T>
  T GetStatic(std::string_view field) {
    return detail::As<T>(ReadStatic(field));
  }
  void Dispose();

 private:
  JavaValue InvokeStatic(std::string_view method, const JavaArgs& args);
  JavaValue ReadStatic(std::string_view field);
  std::string _className;
  std::weak_ptr<int> _count;  // set while the handle is open
};

}  // namespace engine::sdk::native

#pragma once
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct ObjectLife {
  Object* object = nullptr;
};
}  // namespace detail

// Base of everything the engine can destroy: game objects, components and assets.
class Object {
 public:
  explicit Object(std::string name = {});
  Object(const Object& other);  // a copy is a new object with the same name
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  [[nodiscard]] const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  [[nodiscard]] int GetInstanceID() const { return _instanceId; }
  // False once the object is destroyed (destruction happens at the end of the frame).
  [[nodiscard]] bool IsAlive() const { return _life->object != nullptr; }
  [[nodiscard]] bool IsDestroyPending() const { return _destroyPending; }
  [[nodiscard]] const std::shared_ptr<detail::ObjectLife>& Life() const { return _life; }

  // Destroys at the end of the frame (game objects and components) or at once (other objects).
  static void Destroy(Object* object);
  static void DestroyImmediate(Object* object);

 protected:
  friend class World;
  // Hooks for the engine's own destruction paths.
  virtual void ScheduleDestroy();
  virtual void DestroyNow();
  void MarkDestroyPending() { _destroyPending = true; }
  void MarkDead() { _life->object = nullptr; }

 private:
  std::string _name;
  std::shared_ptr<detail::ObjectLife> _life;
  int _instanceId;
  bool _destroyPending = false;
};

// A checked non-owning handle: reads as null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr) {  // NOLINT: implicit like a pointer
    if (ptr) {
      _life = static_cast<const Object*>(ptr)->Life();
      _ptr = ptr;
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.GetUnchecked()) {
    if (!other) *this = Ref();
  }

  // Stays valid until the end of the frame in which the target was destroyed.
  [[nodiscard]] T* Get() const { return (_life && _life->object) ? _ptr : nullptr; }
  [[nodiscard]] T* GetUnchecked() const { return Get(); }
  T* operator->() const;
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  void Reset() {
    _life.reset();
    _ptr = nullptr;
  }

 private:
  std::shared_ptr<detail::ObjectLife> _life;
  T* _ptr = nullptr;
};

[[noreturn]] void ThrowDestroyedRef();

template <class T>
T* Ref<T>::operator->() const {
  T* p = GetUnchecked();
  if (!p) ThrowDestroyedRef();
  return p;
}

// True when the pointer names a live object, as a destroyed engine object compares to none.
inline bool IsAlive(const Object* o) { return o && o->IsAlive(); }

}  // namespace engine

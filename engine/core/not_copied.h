#pragma once
#include <type_traits>

namespace engine {

// A member that belongs to one instance and is not part of its value: a cache built from the
// other fields (often pointing into them), or state of a running object. A copy starts with T{},
// so does a move (the value may point into the object moved from), and an assigned owner goes
// back to T{} (what it held described the old value). The owner keeps the compiler's copy and
// its fields stay listed once. It always starts as T{}: a field that needs another first value
// is not one of these.
template <class T>
class NotCopied {
 public:
  NotCopied() = default;
  NotCopied(const NotCopied&) noexcept(std::is_nothrow_default_constructible_v<T>) {}
  NotCopied& operator=(const NotCopied& other) {
    if (this != &other) _value = T{};
    return *this;
  }
  ~NotCopied() = default;

  T& operator*() { return _value; }
  const T& operator*() const { return _value; }
  T* operator->() { return &_value; }
  const T* operator->() const { return &_value; }

 private:
  T _value{};
};

}  // namespace engine

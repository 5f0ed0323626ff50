#pragma once
#include <memory>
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

// Lives exactly as long as its owner, for work that may outlast it: a coroutine keeps `Watch()`
// and, after each wait, goes on only while the watch has not expired. A copy of the owner gets a
// token of its own (its own work must not be cut short by the original going).
class LifeToken {
 public:
  LifeToken() = default;
  LifeToken(const LifeToken&) {}
  LifeToken& operator=(const LifeToken&) { return *this; }
  ~LifeToken() = default;

  [[nodiscard]] std::weak_ptr<bool> Watch() const { return _flag; }

 private:
  std::shared_ptr<bool> _flag = std::make_shared<bool>(true);
};

}  // namespace engine

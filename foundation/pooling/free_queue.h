#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace foundation::pooling {

// A first-in first-out queue over one vector. A pool takes and returns items every spawn pass;
// a deque would allocate a block now and then as its items cycle, this keeps its storage once
// it has grown.
template <class T>
class FreeQueue {
 public:
  [[nodiscard]] bool empty() const { return _head == _items.size(); }
  [[nodiscard]] std::size_t size() const { return _items.size() - _head; }
  auto begin() { return _items.begin() + static_cast<std::ptrdiff_t>(_head); }
  auto end() { return _items.end(); }
  auto begin() const { return _items.begin() + static_cast<std::ptrdiff_t>(_head); }
  auto end() const { return _items.end(); }
  T& front() { return _items[_head]; }
  void clear() {
    _items.clear();
    _head = 0;
  }
  template <class... Args>
  void emplace_back(Args&&... args) {
    // Reuse the room of taken items before growing.
    if (_head > 0 && _items.size() == _items.capacity()) {
      _items.erase(_items.begin(), begin());
      _head = 0;
    }
    _items.emplace_back(std::forward<Args>(args)...);
  }
  void pop_front() {
    _items[_head] = T{};
    if (++_head == _items.size()) clear();
  }
  // Removes the items the predicate holds for (called once per item, in order).
  template <class Pred>
  void EraseIf(Pred pred) {
    _items.erase(std::remove_if(begin(), end(), pred), _items.end());
    if (empty()) clear();
  }

 private:
  std::vector<T> _items;
  std::size_t _head = 0;
};

}  // namespace foundation::pooling

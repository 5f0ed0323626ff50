#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/core/errors.h"

namespace foundation::scriptable {

// A hash map that enumerates its pairs in insertion order (a removed key that is added again
// goes to the end). Lookups are hashed; iteration yields std::pair<const Key, Value>& as the
// standard maps do. Shaped after the C#-style dictionary the game code was written against:
// Add refuses a repeated key, At throws for a missing key, Set adds or overwrites.
template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
class OrderedDictionary {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<const Key, Value>;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;

  OrderedDictionary() = default;
  OrderedDictionary(std::initializer_list<value_type> pairs) {
    for (const auto& p : pairs) Add(p.first, p.second);
  }
  OrderedDictionary(const OrderedDictionary& other) : _entries(other._entries) { Reindex(); }
  OrderedDictionary& operator=(const OrderedDictionary& other) {
    if (this != &other) {
      _entries = other._entries;
      Reindex();
    }
    return *this;
  }
  // A moved list keeps its nodes, so the index stays valid.
  OrderedDictionary(OrderedDictionary&&) noexcept = default;
  OrderedDictionary& operator=(OrderedDictionary&&) noexcept = default;
  virtual ~OrderedDictionary() = default;

  // Adds a new pair; a key already present is an argument error.
  void Add(const Key& key, Value value) {
    if (_index.contains(key)) throw engine::ArgumentError("An item with the same key has already been added.");
    Append(key, std::move(value));
  }
  // Adds the pair unless the key is present; true when added.
  bool TryAdd(const Key& key, Value value) {
    if (_index.contains(key)) return false;
    Append(key, std::move(value));
    return true;
  }
  // Indexer assignment: overwrites the value of a present key, else adds the pair at the end.
  void Set(const Key& key, Value value) {
    auto it = _index.find(key);
    if (it != _index.end()) it->second->second = std::move(value);
    else Append(key, std::move(value));
  }
  // The value of a present key; a missing key is a key-not-found error.
  Value& At(const Key& key) {
    auto it = _index.find(key);
    if (it == _index.end()) throw engine::KeyNotFoundError("The given key was not present in the dictionary.");
    return it->second->second;
  }
  const Value& At(const Key& key) const { return const_cast<OrderedDictionary*>(this)->At(key); }
  // The value of the key, added as a default value when missing (the standard map's indexer).
  Value& operator[](const Key& key) {
    auto it = _index.find(key);
    if (it != _index.end()) return it->second->second;
    return Append(key, Value{})->second;
  }

  // The value's address, or null when the key is missing.
  Value* Find(const Key& key) {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &it->second->second;
  }
  const Value* Find(const Key& key) const { return const_cast<OrderedDictionary*>(this)->Find(key); }
  bool TryGetValue(const Key& key, Value& value) const {
    const Value* found = Find(key);
    if (!found) return false;
    value = *found;
    return true;
  }
  [[nodiscard]] bool ContainsKey(const Key& key) const { return _index.contains(key); }
  // With a transparent hash and equality, a key-like value (a string_view for string keys)
  // finds its pair without building a Key.
  template <class K>
  requires(
      !std::is_convertible_v<const K&, const Key&> && requires { typename Hash::is_transparent; } &&
      requires { typename KeyEqual::is_transparent; }) const Value* Find(const K& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &it->second->second;
  }
  template <class K>
  requires(
      !std::is_convertible_v<const K&, const Key&> && requires { typename Hash::is_transparent; } &&
      requires { typename KeyEqual::is_transparent; }) [[nodiscard]] bool ContainsKey(const K& key) const {
    return _index.contains(key);
  }
  [[nodiscard]] bool contains(const Key& key) const { return ContainsKey(key); }
  template <class V>
  [[nodiscard]] bool ContainsValue(const V& value) const {
    for (const auto& p : _entries)
      if (p.second == value) return true;
    return false;
  }

  // Removes the key; false when it was missing.
  bool Remove(const Key& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return false;
    _entries.erase(it->second);
    _index.erase(it);
    return true;
  }
  void Clear() {
    _index.clear();
    _entries.clear();
  }

  [[nodiscard]] int Count() const { return static_cast<int>(_entries.size()); }
  [[nodiscard]] std::size_t size() const { return _entries.size(); }
  [[nodiscard]] bool empty() const { return _entries.empty(); }

  iterator begin() { return _entries.begin(); }
  iterator end() { return _entries.end(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }

 private:
  iterator Append(const Key& key, Value value) {
    _entries.emplace_back(key, std::move(value));
    auto it = std::prev(_entries.end());
    _index.emplace(key, it);
    return it;
  }
  void Reindex() {
    _index.clear();
    for (auto it = _entries.begin(); it != _entries.end(); ++it) _index.emplace(it->first, it);
  }

  std::list<value_type> _entries;
  std::unordered_map<Key, iterator, Hash, KeyEqual> _index;
};

}  // namespace foundation::scriptable

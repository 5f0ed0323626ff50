#pragma once
#include <concepts>
#include <cstddef>
#include <functional>
#include <ranges>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/errors.h"

namespace foundation::utilities {

// True for a missing list or one without elements.
template <class List>
[[nodiscard]] bool IsNullOrEmpty(const List* list) {
  return !list || std::ranges::empty(*list);
}
template <class List>
[[nodiscard]] bool IsNullOrEmpty(const List& list) {
  return std::ranges::empty(list);
}

// True only when the container exists, is not empty and 0 <= index < its size.
template <class Container>
[[nodiscard]] bool HaveIndex(const Container* container, int index) {
  if (!container || index < 0) return false;
  return static_cast<std::size_t>(index) < std::ranges::size(*container);
}
template <class Container>
[[nodiscard]] bool HaveIndex(const Container& container, int index) {
  return HaveIndex(&container, index);
}

// The first key, in the dictionary's enumeration order, whose value equals the given one.
// False (and a default key) when none does or the dictionary is missing.
template <class Dictionary, class Value, class Key>
bool TryGetKeyByValue(const Dictionary* dictionary, const Value& value, Key& key) {
  if (dictionary) {
    for (const auto& [k, v] : *dictionary) {
      if (v == value) {
        key = k;
        return true;
      }
    }
  }
  key = Key{};
  return false;
}
template <class Dictionary, class Value, class Key>
bool TryGetKeyByValue(const Dictionary& dictionary, const Value& value, Key& key) {
  return TryGetKeyByValue(&dictionary, value, key);
}

// The elements in source order, each the first of its key. An empty selector or comparer is
// an argument error naming it.
template <class T, class KeySelector, class KeyEqual>
[[nodiscard]] std::vector<T> DistinctBy(const std::vector<T>& source, const KeySelector& keySelector,
                                        const KeyEqual& comparer) {
  if constexpr (std::is_constructible_v<bool, const KeySelector&>) {
    if (!static_cast<bool>(keySelector)) throw engine::ArgumentError("Value cannot be null. (Parameter 'keySelector')");
  }
  if constexpr (std::is_constructible_v<bool, const KeyEqual&>) {
    if (!static_cast<bool>(comparer)) throw engine::ArgumentError("Value cannot be null. (Parameter 'comparer')");
  }
  using Key = std::remove_cvref_t<std::invoke_result_t<const KeySelector&, const T&>>;
  std::vector<Key> seen;
  std::vector<T> out;
  for (const T& item : source) {
    Key key = std::invoke(keySelector, item);
    bool repeated = false;
    for (const Key& s : seen)
      if (std::invoke(comparer, s, key)) {
        repeated = true;
        break;
      }
    if (repeated) continue;
    seen.push_back(std::move(key));
    out.push_back(item);
  }
  return out;
}

// Without a comparer the key type's own equality (and hash) is used.
template <class T, class KeySelector>
[[nodiscard]] std::vector<T> DistinctBy(const std::vector<T>& source, const KeySelector& keySelector) {
  if constexpr (std::is_constructible_v<bool, const KeySelector&>) {
    if (!static_cast<bool>(keySelector)) throw engine::ArgumentError("Value cannot be null. (Parameter 'keySelector')");
  }
  using Key = std::remove_cvref_t<std::invoke_result_t<const KeySelector&, const T&>>;
  if constexpr (requires(const Key& k) { std::hash<Key>{}(k); }) {
    std::unordered_set<Key> seen;
    std::vector<T> out;
    for (const T& item : source)
      if (seen.insert(std::invoke(keySelector, item)).second) out.push_back(item);
    return out;
  } else {
    return DistinctBy(source, keySelector, std::equal_to<Key>{});
  }
}

template <class T, class KeySelector, class... Rest>
[[nodiscard]] std::vector<T> DistinctBy(const std::vector<T>* source, const KeySelector& keySelector,
                                        const Rest&... comparer) {
  if (!source) throw engine::ArgumentError("Value cannot be null. (Parameter 'source')");
  return DistinctBy(*source, keySelector, comparer...);
}

}  // namespace foundation::utilities

#pragma once
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/errors.h"

namespace foundation::utilities {

// An element that can be picked by weight; the weights of a list need not add up to 100.
class IWeightedItem {
 public:
  virtual ~IWeightedItem() = default;
  [[nodiscard]] virtual float Percentage() const = 0;
};

// A float drawn uniformly from min to max, both ends included, from the current world's random
// source (a process-wide one when no world exists).
[[nodiscard]] float RandomRangeInclusive(float min, float max);

// Weighted random choice over a list of weighted items (values or pointers to them).
class WeightedRandomPicker {
 public:
  // Draws r in [0, total weight] and returns the first element whose running weight sum exceeds
  // r, the last one when none does. A missing or empty list is an argument error, a total
  // weight that is not positive an invalid-operation error.
  template <class T>
  static const T& PickWithIndex(const std::vector<T>& list, int& index) {
    if (list.empty()) throw engine::ArgumentError("The list cannot be null or empty.");
    float total = 0;
    for (const T& item : list) total += WeightOf(item);
    if (!(total > 0)) throw engine::InvalidOperationError("Total percentage must be greater than zero.");
    const float r = RandomRangeInclusive(0.0f, total);
    float running = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      running += WeightOf(list[i]);
      if (r < running) {
        index = static_cast<int>(i);
        return list[i];
      }
    }
    index = static_cast<int>(list.size()) - 1;
    return list.back();
  }
  template <class T>
  static const T& PickWithIndex(const std::vector<T>* list, int& index) {
    if (!list) throw engine::ArgumentError("The list cannot be null or empty.");
    return PickWithIndex(*list, index);
  }

  template <class T>
  static const T& Pick(const std::vector<T>& list) {
    int index = 0;
    return PickWithIndex(list, index);
  }
  template <class T>
  static const T& Pick(const std::vector<T>* list) {
    int index = 0;
    return PickWithIndex(list, index);
  }

 private:
  template <class T>
  static float WeightOf(const T& item) {
    if constexpr (std::is_base_of_v<IWeightedItem, T>) {
      return item.Percentage();
    } else {
      // A pointer of some kind to a weighted item.
      if (!item) throw engine::NullReferenceError("WeightedRandomPicker: a list element is missing");
      return item->Percentage();
    }
  }
};

}  // namespace foundation::utilities

#pragma once
#include <string>

#include "engine/serialization/json.h"

namespace foundation::utilities {

// The value's JSON text (compact, or indented by two spaces when asked).
template <class T>
[[nodiscard]] std::string SerializeObject(const T& value, bool indentedFormatting = false) {
  engine::serialization::Json j;
  engine::serialization::WriteValue(j, value);
  return j.dump(indentedFormatting ? 2 : -1);
}

// An independent copy: the value written to JSON and read back into a new T, so the copy
// shares nothing with the original.
template <class T>
[[nodiscard]] T DeepCopyObjectWithJson(const T& value) {
  engine::serialization::Json j;
  engine::serialization::WriteValue(j, value);
  T copy{};
  engine::serialization::ReadValue(j, copy);
  return copy;
}

}  // namespace foundation::utilities

#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

#include "engine/core/errors.h"

namespace engine::jobs {

// A persistent, zero-filled contiguous buffer of plain values that jobs read and write without
// touching scene objects. Created once with a length, disposed explicitly or when it goes away.
// Not resizable: a job's slots are fixed for its owner's life.
template <class T>
class NativeArray {
  static_assert(std::is_trivially_copyable_v<T>, "NativeArray holds plain values only");

 public:
  NativeArray() = default;
  explicit NativeArray(std::size_t length) { Allocate(length); }
  NativeArray(NativeArray&&) noexcept = default;
  NativeArray& operator=(NativeArray&&) noexcept = default;
  NativeArray(const NativeArray&) = delete;
  NativeArray& operator=(const NativeArray&) = delete;
  ~NativeArray() = default;

  // Allocates zero-filled storage; allocating twice without Dispose is a programming error.
  void Allocate(std::size_t length) {
    if (_data) throw InvalidOperationError("NativeArray is already allocated");
    _data = std::make_unique<T[]>(length);
    if (length > 0) std::memset(static_cast<void*>(_data.get()), 0, length * sizeof(T));
    _length = length;
  }
  void Dispose() {
    _data.reset();
    _length = 0;
  }

  [[nodiscard]] bool IsCreated() const { return _data != nullptr; }
  [[nodiscard]] std::size_t Length() const { return _length; }
  [[nodiscard]] T* Data() { return _data.get(); }
  [[nodiscard]] const T* Data() const { return _data.get(); }
  [[nodiscard]] std::span<T> AsSpan() { return {_data.get(), _length}; }
  [[nodiscard]] std::span<const T> AsSpan() const { return {_data.get(), _length}; }

  // Checked access: an index outside the array is a programming error.
  T& operator[](std::size_t i) {
    if (i >= _length) throw ArgumentError("NativeArray index out of range");
    return _data[i];
  }
  const T& operator[](std::size_t i) const {
    if (i >= _length) throw ArgumentError("NativeArray index out of range");
    return _data[i];
  }
  void Fill(const T& value) {
    for (std::size_t i = 0; i < _length; ++i) _data[i] = value;
  }

 private:
  std::unique_ptr<T[]> _data;
  std::size_t _length = 0;
};

}  // namespace engine::jobs
